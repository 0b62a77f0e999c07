// The HUD's power-up buttons in the shipped "Game" scene: a tap with stock uses the power-up, an
// empty button offers its advertisement once, pauses the level before it and reports the grant,
// the number stays at the old count until the grant has flown in, the bundle offer before every
// fourth advertisement, the greyed-out state, and the windows that hold play.
#include "ScreensFixture.h"
#include "app/DataUpLoading.h"
#include "app/Events.h"
#include "engine/Log.h"
#include "engine/ui/UiSystem.h"
#include "foundation/kvt/CurrencyEffectController.h"
#include "screens/PopupOfferBundle.h"
#include "screens/PowerupUI.h"
#include "screens/RewardPopupController.h"
#include "screens/WelcomeGiftUI.h"

namespace screens_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::PowerupType;
using Sticker::UserData;
using Sticker::UI::PowerupUI;
using Sticker::UI::RewardPopupController;

// Each test starts in Normal 1 with the three stocks at zero, so the buttons are in their empty
// state and a test that needs stock sets it itself. After a change to the stock, frames have to
// run before the buttons are read.
class PowerupButtons : public ScreensRun {
protected:
    void SetUp() override {
        ScreensRun::SetUp();
        engine::UiSystem::Install(std::nullopt);
        Kvt::CurrencyEffectController::RegisterTypes();  // the fly-in's icons
        engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
        for (PowerupType t : {PowerupType::Hint, PowerupType::Compass, PowerupType::Clock}) SetStock(t, 0);
        level = &Play(LevelMode::Normal, 1);
    }
    // AddPowerup takes a difference, not a total, so the helper adds what is missing: with 3 in
    // stock and n = 0 it adds -3.
    static void SetStock(PowerupType t, int n) { UserData::AddPowerup(t, n - UserData::Powerup(t)); }
    PowerupUI& Button(PowerupType t) {
        PowerupUI* b = Hud().PowerUp(t);
        EXPECT_NE(b, nullptr);
        return *b;
    }
    // A tap with a no-ad card standing in for the video.
    void TapWithCard(PowerupUI& b) {
        // The card has to be there before the click, which spends it and grants the power-up
        // inside Invoke, so a test can check the stock on the next line. When the bundle offer
        // comes first, the card stays until that offer is closed.
        UserData::AddNoAds(1, true, false);
        b.button->onClick.Invoke();
    }
    // Leaves the reward popup without multiplying, so the one power-up granted by the tap stays
    // the whole gain.
    void Decline() {
        app.Seconds(2);  // past the decline's delay
        RewardPopupController::Instance()->Hide();
    }

    GameController* level = nullptr;
};

TEST_F(PowerupButtons, WithStockATapUsesThePowerUpOfItsButton) {
    int added = 0;
    // The handler holds a reference to the local sum, so it has to be removed under the same key
    // before the test returns.
    Sticker::Events::ADDGAMETIME().Add([&](int s) { added += s; }, this);
    // Two of each leave one after a tap, which tells a use (2 - 1 = 1) from a grant, which would
    // make 3.
    for (PowerupType t : {PowerupType::Hint, PowerupType::Compass, PowerupType::Clock}) SetStock(t, 2);
    app.Frames(2);
    Button(PowerupType::Hint).button->onClick.Invoke();
    EXPECT_TRUE(level->isPowerupHintActive);
    Button(PowerupType::Compass).button->onClick.Invoke();
    EXPECT_EQ(level->powerupCompassTimer, 15);
    Button(PowerupType::Clock).button->onClick.Invoke();
    EXPECT_EQ(added, 300);
    for (PowerupType t : {PowerupType::Hint, PowerupType::Compass, PowerupType::Clock}) EXPECT_EQ(UserData::Powerup(t), 1);
    Sticker::Events::ADDGAMETIME().RemoveAll(this);
}

TEST_F(PowerupButtons, AnEmptyButtonShowsItsAdvertisementIconOnceAndStaysUsable) {
    PowerupUI& hint = Button(PowerupType::Hint);
    // SetUp left the stock at zero, so nothing needs emptying here; half a second is enough for
    // the icon's pop to end.
    app.Seconds(0.5);
    EXPECT_TRUE(hint.shouldDoOnEmptyAction);
    EXPECT_TRUE(hint.iconAds->gameObject().activeSelf());
    // Popped in once: had it started again each frame it would still be near 0.
    EXPECT_NEAR(hint.iconAds->transform().localScale().x, 1, 1e-3f);
    EXPECT_TRUE(hint.button->interactable());
    // Stock again: the icon goes and the badge shows the count.
    SetStock(PowerupType::Hint, 2);
    app.Seconds(0.5);
    EXPECT_FALSE(hint.shouldDoOnEmptyAction);
    EXPECT_FALSE(hint.iconAds->gameObject().activeSelf());
    EXPECT_EQ(hint.textAmount->text, "2");
}

TEST_F(PowerupButtons, AnEmptyButtonPausesTheLevelBeforeItsAdvertisementAndReportsTheGrantAsTheGamePanelsVideo) {
    struct Case {
        PowerupType type;
        const char* placement;
        const char* grant;
    } cases[] = {
        {PowerupType::Compass, "power_up_compass", "DataUpLoading.ConsumeOutputEvent:prop_compass  source:game_panel  type:output"},
        {PowerupType::Hint, "power_up_hint", "DataUpLoading.ConsumeOutputEvent:prop_magnifier  source:game_panel  type:output"},
        {PowerupType::Clock, "power_up_clock", "DataUpLoading.ConsumeOutputEvent:prop_addtime  source:game_panel  type:output"},
    };
    // The marker goes into the same log as the event reports, so the order of the two can be read
    // from their positions.
    Sticker::Events::STARTGAMETIME().Add(
        [](bool run) {
            if (!run) engine::Log::Info("countdown stopped");
        },
        this);
    // Gives the index of the first line holding the text, or -1 when there is none.
    auto lineOf = [&](std::string_view text) {
        const auto& lines = app.log().Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        app.Seconds(0.5);
        // The first match counts, so the lines of the case before must be gone or its marker would
        // be found instead of this tap's.
        app.log().Clear();
        TapWithCard(Button(c.type));
        // The countdown stops before the card stands in for the video.
        const int stopped = lineOf("countdown stopped"), video = lineOf("prop_noAd  source:noad_card");
        // A missing marker gives -1, and a video line at 0 would still pass the next check, so the
        // marker needs its own. A missing video or grant line fails by itself, since -1 is not
        // above the index before it.
        EXPECT_GE(stopped, 0);
        EXPECT_GT(video, stopped);
        EXPECT_GT(lineOf(c.grant), video);
        EXPECT_EQ(UserData::Powerup(c.type), 1);
        EXPECT_EQ(RewardPopupController::Instance()->Placement(), c.placement);
        EXPECT_FALSE(Sticker::DataUpLoading::GetInstance().IsSet());
        Decline();
        // The granted icon needs time to fly in before the stock is emptied and the next button is
        // tapped.
        app.Seconds(3);
        SetStock(c.type, 0);
    }
    Sticker::Events::STARTGAMETIME().RemoveAll(this);
}

TEST_F(PowerupButtons, AfterTheAdvertisementTheNumberKeepsTheOldCountUntilTheGrantHasFlownIn) {
    struct Case {
        const char* name;
        bool multiply;
        // The stock at the end: the tap grants 1, and a completed multiplier raises that to 3.
        int stock;
    } cases[] = {{"declined", false, 1}, {"tripled", true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStock(PowerupType::Hint, 0);
        PowerupUI& hint = Button(PowerupType::Hint);
        app.Seconds(0.5);
        TapWithCard(hint);
        EXPECT_EQ(UserData::Powerup(PowerupType::Hint), 1);  // granted first
        RewardPopupController& popup = *RewardPopupController::Instance();
        EXPECT_TRUE(popup.IsShowing());
        EXPECT_EQ(popup.Placement(), "power_up_hint");
        if (c.multiply) {
            app.Seconds(0.5);
            // Called directly in place of a second advertisement, so the multiplied case needs no
            // further card.
            popup.OnCompleteShowRewardedAd();
        } else {
            Decline();
        }
        // The stored stock is already 1 or 3 here; the label has to lag behind it until the icons
        // land.
        EXPECT_EQ(hint.textAmount->text, "0");
        // During the fly-in a second text stands in for the label: textFakeAmount is active while
        // textAmount is hidden, and they swap back at the end.
        const double flying = SecondsUntil([&] { return hint.textFakeAmount->gameObject().activeSelf(); }, 3);
        EXPECT_LT(flying, 3);
        EXPECT_EQ(hint.textAmount->text, "0");
        EXPECT_FALSE(hint.textAmount->gameObject().activeSelf());
        SecondsUntil([&] { return hint.textAmount->gameObject().activeSelf(); }, 5);
        app.Frames(1);
        EXPECT_FALSE(hint.textFakeAmount->gameObject().activeSelf());
        EXPECT_EQ(hint.textAmount->text, std::to_string(c.stock));
        EXPECT_EQ(UserData::Powerup(PowerupType::Hint), c.stock);
        // The flag has to be clear again, or the button would not follow later changes of the
        // stock.
        EXPECT_FALSE(hint.isPauseUIUpdate);
    }
}

TEST_F(PowerupButtons, TheBundleOfferComesBeforeEveryFourthAdvertisementAndClosingItShowsTheAdvertisement) {
    PopupOfferBundle* offer = PopupOfferBundle::Instance();
    ASSERT_NE(offer, nullptr);
    std::vector<int> adsPerTap;
    std::vector<int> offeredAt;
    // Eight taps make two rounds of four, so the test also sees the count begin again after an
    // offer.
    for (int tap = 0; tap < 8; ++tap) {
        SetStock(PowerupType::Clock, 0);
        app.Seconds(0.3);
        // The extra one is the card that TapWithCard is about to add. From 0 cards this gives 1:
        // the balance is still 1 while the offer shows and 0 after the advertisement, so the tap
        // records 1 - 0 = 1.
        const std::int64_t cards = UserData::NoAds() + 1;
        TapWithCard(Button(PowerupType::Clock));
        if (offer->IsShowing()) {
            offeredAt.push_back(tap + 1);
            EXPECT_EQ(UserData::NoAds(), cards);  // no advertisement before the offer closes
            offer->ButtonClose_OnClick();
        }
        adsPerTap.push_back(static_cast<int>(cards - UserData::NoAds()));
        Decline();
        app.Seconds(3);
    }
    // A tap whose offer swallowed the advertisement would record 0, and one that showed it twice
    // would record 2.
    EXPECT_EQ(adsPerTap, std::vector<int>(8, 1));
    EXPECT_EQ(offeredAt, (std::vector<int>{4, 8}));
    // Taps 4 and 8 came after the offer: not counted, and the offer started the count again.
    EXPECT_EQ(offer->CurrentWatchRVCount(), 0);
}

TEST_F(PowerupButtons, AForceDisabledButtonStaysGreyWithStockUntilRevoked) {
    // With stock in hand, the grey state can come from the forced disable alone.
    SetStock(PowerupType::Compass, 3);
    app.Frames(2);
    Hud().ForceDisablePowerUpCompass();
    app.Seconds(0.5);
    PowerupUI& compass = Button(PowerupType::Compass);
    EXPECT_FALSE(compass.button->interactable());
    // The grey look is a material put on the icon; a null material, checked below, is the normal
    // look.
    EXPECT_EQ(compass.iconPowerup->material, compass.materialGreyscale);
    Hud().RevokeForceDisablePowerUpCompass();
    app.Frames(1);
    EXPECT_TRUE(compass.button->interactable());
    EXPECT_EQ(compass.iconPowerup->material, nullptr);
}

TEST_F(PowerupButtons, TheWelcomeGiftWindowHoldsPlayWhileItShows) {
    auto* window = Sticker::UI::WelcomeGiftUI::Instance();
    ASSERT_NE(window, nullptr);
    // Checked before Show as well, so that the hold seen next is known to come from this window.
    EXPECT_FALSE(level->IsShowingInGameUI());
    window->Show();
    EXPECT_TRUE(level->IsShowingInGameUI());
    window->Hide();
    EXPECT_FALSE(level->IsShowingInGameUI());
}

}  // namespace
}  // namespace screens_test
