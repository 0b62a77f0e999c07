// The welcome gift in the "Game" scene on the simulated clock: 1500 s on the first read, counted
// on scaled time, kept on the game base's saves and when the scene goes, claimed once; its button
// and window follow the countdown, and the window claims for a rewarded video.
#include <cmath>
#include <limits>

#include "ScreensFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/vemo/SecurePrefs.h"
#include "screens/ButtonWelcomeGift.h"
#include "screens/WelcomeGiftController.h"
#include "screens/WelcomeGiftUI.h"

namespace screens_test {
namespace {

using Sticker::LevelMode;
using Sticker::PowerupType;
using Sticker::UserData;
using Sticker::UI::ButtonWelcomeGift;
using Sticker::UI::WelcomeGiftController;
using Sticker::UI::WelcomeGiftUI;
using Vemo::SecurePrefs;

class WelcomeGift : public ScreensRun {
protected:
    // The level with the gift offered to a new player (or not), `waited` seconds already stored.
    WelcomeGiftController& Start(bool eligible = true, float waited = -1) {
        UserData::SetIsWelcomeGiftEligible(eligible);
        if (waited >= 0) SecurePrefs::SetFloat(WelcomeGiftController::kWaitDurationKey, waited);
        Play(LevelMode::Normal, 1);
        auto* gift = WelcomeGiftController::Instance();
        EXPECT_NE(gift, nullptr);
        return *gift;
    }
    static float Stored() { return SecurePrefs::GetFloat(WelcomeGiftController::kWaitDurationKey); }
    static bool HasStored() { return SecurePrefs::HasKey(WelcomeGiftController::kWaitDurationKey); }
    ButtonWelcomeGift& Button() { return *Hud().buttonWelcomeGift->gameObject().GetComponent<ButtonWelcomeGift>(); }
    WelcomeGiftUI& Window() { return *WelcomeGiftUI::Instance(); }
    int Powerups() {
        return UserData::Powerup(PowerupType::Hint) + UserData::Powerup(PowerupType::Compass) + UserData::Powerup(PowerupType::Clock);
    }
};

TEST_F(WelcomeGift, TheFirstReadStores1500AndTheCountdownRunsOnScaledTime) {
    ASSERT_FALSE(HasStored());
    WelcomeGiftController& gift = Start();
    EXPECT_TRUE(HasStored());
    EXPECT_EQ(Stored(), 1500);
    EXPECT_TRUE(gift.CanClaim());
    // The level's first frames have counted already; float steps of a frame drift a little.
    const float started = gift.remainingTime;
    EXPECT_NEAR(started, 1500, 0.2);
    app.Seconds(10);
    EXPECT_NEAR(gift.remainingTime, started - 10, 0.1);
    EXPECT_EQ(Button().textRemainingTime->text, "24:49");
    EXPECT_EQ(Window().textRemaining->text, "00 : 24 : 49");
    engine::Time::SetTimeScale(0);
    app.Seconds(5);
    engine::Time::SetTimeScale(1);
    EXPECT_NEAR(gift.remainingTime, started - 10, 0.1);
    EXPECT_EQ(Stored(), 1500);  // nothing stored between saves
}

TEST_F(WelcomeGift, TheTimeLeftIsStoredOnTheGameBasesSaveAndWhenTheSceneGoes) {
    WelcomeGiftController& gift = Start();
    const float started = gift.remainingTime;
    app.Seconds(20);
    kvt->SaveProgress();
    EXPECT_NEAR(Stored(), started - 20, 0.2);
    app.Seconds(30);
    EXPECT_NEAR(Stored(), started - 20, 0.2);
    const float last = gift.remainingTime;
    engine::Engine::Current().Destroy(gift.gameObject());
    app.Frames(1);
    EXPECT_EQ(WelcomeGiftController::Instance(), nullptr);
    EXPECT_NEAR(Stored(), last, 0.02);
    EXPECT_NEAR(Stored(), started - 50, 0.4);
    kvt->SaveProgress();  // no longer listening
    EXPECT_NEAR(Stored(), last, 0.02);
}

TEST_F(WelcomeGift, ClaimingGrantsOnceStopsTheCountdownAndEndsTheOffer) {
    WelcomeGiftController& gift = Start();
    int stops = 0;
    gift.TimeStop.Add([&] { ++stops; });
    app.Seconds(1);
    const int before = Powerups();
    gift.Claim();
    EXPECT_EQ(Powerups(), before + 6);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Stored(), 0);
    EXPECT_FALSE(UserData::IsWelcomeGiftEligible());
    EXPECT_FALSE(gift.CanClaim());
    EXPECT_FALSE(gift.timer->gameObject().activeSelf());
    EXPECT_EQ(app.log().Count(WelcomeGiftController::kClaimedLog), 1);
    gift.Claim();
    EXPECT_EQ(Powerups(), before + 6);
    EXPECT_EQ(stops, 1);
    kvt->SaveProgress();
    EXPECT_EQ(Stored(), 0);
    // The button shrinks away.
    EXPECT_FALSE(Button().button->interactable());
    app.Seconds(0.3);
    EXPECT_FALSE(Button().gameObject().activeSelf());
}

TEST_F(WelcomeGift, RunningOutEndsTheOfferClosesTheWindowAndHidesTheButton) {
    WelcomeGiftController& gift = Start(true, 2);
    Window().Show();
    app.Seconds(1);
    EXPECT_TRUE(Window().IsShowing());
    app.Seconds(1.5);
    EXPECT_FALSE(Window().IsShowing());
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(UserData::IsWelcomeGiftEligible());
    EXPECT_FALSE(gift.CanClaim());
    app.Seconds(0.5);
    EXPECT_FALSE(Button().gameObject().activeSelf());
}

TEST_F(WelcomeGift, ForAPlayerWhoIsNotEligibleNothingCountsOrListensAndNothingIsStored) {
    WelcomeGiftController& gift = Start(false);
    EXPECT_FALSE(gift.timer->gameObject().activeSelf());
    EXPECT_FALSE(Hud().buttonWelcomeGift->gameObject().activeSelf());
    EXPECT_TRUE(gift.TimeTick.Empty());
    EXPECT_TRUE(gift.TimeStop.Empty());
    EXPECT_FALSE(Window().canClaimGift);
    engine::Engine::Current().Destroy(gift.gameObject());
    app.Frames(1);
    EXPECT_FALSE(HasStored());
}

// The scene's destruction before the countdown started would have stored the unticked 0 and lost
// the gift of an eligible player.
TEST_F(WelcomeGift, ControllerGoneBeforeItsStartKeepsTheStoredWait) {
    UserData::SetIsWelcomeGiftEligible(true);
    SecurePrefs::SetFloat(WelcomeGiftController::kWaitDurationKey, 700);
    auto& go = engine::GameObject::Create("Gift");
    go.AddComponent<WelcomeGiftController>();
    engine::Engine::Current().DestroyImmediate(go);
    EXPECT_EQ(Stored(), 700);
}

TEST_F(WelcomeGift, TheWindowOpensOnceClosesOnceAndAFailedVideoChangesNothing) {
    engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
    WelcomeGiftController& gift = Start();
    WelcomeGiftUI& window = Window();
    EXPECT_FALSE(window.IsShowing());
    EXPECT_EQ(window.canvasGroupPanel->alpha, 0);
    EXPECT_FALSE(window.imageOverlay->gameObject().activeSelf());
    window.Hide();  // closed: nothing
    EXPECT_FALSE(window.imageOverlay->gameObject().activeSelf());

    Button().button->onClick.Invoke();
    app.Seconds(0.1);
    window.Show();  // a second show does not restart the fade
    app.Seconds(0.2);
    EXPECT_NEAR(window.imageOverlay->color.a, 0.95, 1e-3);
    EXPECT_EQ(window.canvasGroupPanel->alpha, 1);
    EXPECT_TRUE(window.canvasGroupPanel->blocksRaycasts);

    // No video to watch (no host to play it): the window stays and nothing is granted.
    const int before = Powerups();
    window.buttonClaim->onClick.Invoke();
    app.Seconds(1);
    EXPECT_TRUE(window.IsShowing());
    EXPECT_EQ(Powerups(), before);
    EXPECT_TRUE(gift.CanClaim());

    // A no-ad card stands in for the video: granted, closed, the close button left inert.
    UserData::AddNoAds(1, true, false);
    window.buttonClaim->onClick.Invoke();
    EXPECT_EQ(Powerups(), before + 6);
    EXPECT_FALSE(window.IsShowing());
    EXPECT_FALSE(window.buttonClose->interactable());
    EXPECT_FALSE(gift.CanClaim());
    app.Seconds(0.3);
    EXPECT_FALSE(window.imageOverlay->gameObject().activeSelf());
    EXPECT_EQ(window.canvasGroupPanel->alpha, 0);
}

TEST(WelcomeGiftTime, TheTimeLeftReadsAsAClock) {
    struct Case {
        float seconds;
        const char* minutes;
        const char* hours;
    };
    const Case cases[] = {
        {1500, "25:00", "00 : 25 : 00"},
        {1499.9f, "24:59", "00 : 24 : 59"},
        {59.5f, "00:59", "00 : 00 : 59"},
        {3725, "02:05", "01 : 02 : 05"},
        {0, "00:00", "00 : 00 : 00"},
        {-3, "00:00", "00 : 00 : 00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00", "00 : 00 : 00"},
        {1e30f, "46:40", "01 : 46 : 40"},  // a stored value out of range is held at 1e9 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(WelcomeGiftController::TimeLeftText(c.seconds, false), c.minutes);
        EXPECT_EQ(WelcomeGiftController::TimeLeftText(c.seconds, true), c.hours);
    }
}

}  // namespace
}  // namespace screens_test
