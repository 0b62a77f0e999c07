// The secret gift of the shipped "Game" scene over Normal 1 (its first sticker's slot is flagged):
// when the box comes and goes with the placed count, the window's timing and what it holds, the
// claim through the advertisement gate with the reward popup's decline and triple, the draw, and
// the box after the win.
#include <vector>

#include "ScreensFixture.h"
#include "Taps.h"
#include "app/leveltime/GameTime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "foundation/kvt/AdManager.h"
#include "foundation/helpers/CameraUtils.h"
#include "play/items/StickerSlot.h"
#include "screens/BlimpController.h"
#include "screens/RewardPopupController.h"
#include "screens/SecretGiftUIController.h"

namespace screens_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::PowerupType;
using Sticker::UserData;
using Sticker::UI::RewardPopupController;
using Sticker::UI::SecretGiftUIController;

// Counts the window's holds of the ad break's countdown.
struct CountingAdBreak : FakeAdBreak {
    int pauses = 0, unpauses = 0;
    void Pause() override { ++pauses; }
    void Unpause() override { ++unpauses; }
};

class SecretGift : public ScreensRun {
protected:
    void SetUp() override {
        ScreensRun::SetUp();
        engine::UiSystem::Install(std::nullopt);  // taps reach the buttons and the box
        Sticker::GameTime::RegisterTypes();
        app_ = &engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
        adBreak = &engine::GameObject::Create("AdBreak").AddComponent<CountingAdBreak>();
        level = &Play(LevelMode::Normal, 1);
        gift = SecretGiftUIController::Instance();
        ASSERT_NE(gift, nullptr);
        ASSERT_NE(gift->secretGiftBox.Get(), nullptr);
        Hud().powerupFlyIn = [this](PowerupType type, engine::Vector2 from, int amount, std::function<void()>) {
            flights.push_back({type, amount, from});
        };
    }
    // The placement routine's check after placing sticker i with `count` stickers placed.
    void Placed(int i, int count) {
        level->PlacedStickersCount = count;
        level->HandleSecretGift(i);
    }
    bool BoxShown() const { return gift->secretGiftBox->activeSelf(); }
    engine::Vector3 SlotAt(int i) { return Slot(i)->transform().position(); }
    // A tap on the box where the board camera shows it.
    void TapBox() {
        const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(gift->secretGiftBox->transform().position());
        engine::Input::InjectPress({at.x, at.y});
        app.Frames(1);
        engine::Input::InjectRelease({at.x, at.y});
        app.Frames(1);
    }
    int AllPowerups() const {
        return UserData::Powerup(PowerupType::Hint) + UserData::Powerup(PowerupType::Compass) + UserData::Powerup(PowerupType::Clock);
    }
    // The box comes at the flagged slot and the window is opened by a tap.
    void OpenWindow() {
        Placed(0, 1);
        app.Seconds(1.2);
        ASSERT_TRUE(BoxShown());
        TapBox();
        ASSERT_TRUE(gift->IsWindowOpen());
        app.Seconds(0.5);
    }
    bool Tap(const engine::Ref<engine::Button>& button) { return screens_test::Tap(app, button); }

    struct Flight {
        PowerupType type;
        int amount;
        engine::Vector2 from;
    };
    Sticker::AppController* app_ = nullptr;
    CountingAdBreak* adBreak = nullptr;
    GameController* level = nullptr;
    SecretGiftUIController* gift = nullptr;
    std::vector<Flight> flights;
};

TEST_F(SecretGift, TheBoxGoesWithTheTenthPlacementAfterItCameAndAnotherFlaggedSlotTakesItAndRestartsTheCount) {
    ASSERT_TRUE(Slot(0)->HasSecretGift());
    ASSERT_FALSE(Slot(1)->HasSecretGift());
    EXPECT_FALSE(BoxShown());
    Placed(2, 11);  // an unflagged slot shows nothing
    EXPECT_FALSE(BoxShown());

    Placed(0, 12);
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(gift->LastPlacedStickersCount(), 12);
    app.Seconds(0.6);  // the jump ends at the slot, at full size
    const engine::Vector3 box = gift->secretGiftBox->transform().position();
    EXPECT_NEAR(box.x, SlotAt(0).x, 1e-3);
    EXPECT_NEAR(box.y, SlotAt(0).y, 1e-3);
    EXPECT_FLOAT_EQ(box.z, 0);
    EXPECT_NEAR(gift->secretGiftBox->transform().localScale().x, 0.75f, 1e-3);
    for (int count = 13; count <= 21; ++count) {
        Placed(2, count);
        EXPECT_TRUE(BoxShown()) << "at " << count;
    }
    Placed(2, 22);
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(gift->IsSecretGiftShown());

    // A second flagged slot placed while the box is up moves it there and counts from its count.
    Slot(1)->SetHasSecretGift();
    Placed(0, 30);
    Placed(1, 35);
    app.Seconds(0.6);
    EXPECT_NEAR(gift->secretGiftBox->transform().position().x, SlotAt(1).x, 1e-3);
    Placed(2, 44);
    EXPECT_TRUE(BoxShown());
    Placed(2, 45);
    EXPECT_FALSE(BoxShown());

    // With the app's switch the placement neither shows nor checks a box.
    app_->hideSecretGift = true;
    Placed(0, 50);
    EXPECT_FALSE(BoxShown());
}

TEST_F(SecretGift, TheDrawGivesTheCompassBelowAThirdTheClockBelowTwoThirdsElseTheHint) {
    struct Case {
        double r;
        PowerupType type;
    };
    const Case cases[] = {{0, PowerupType::Compass}, {0.3299, PowerupType::Compass}, {0.33, PowerupType::Clock},
                          {0.6599, PowerupType::Clock}, {0.66, PowerupType::Hint}, {0.9999, PowerupType::Hint}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(SecretGiftUIController::GetRandomPowerupType(c.r), c.type);
        const auto reward = gift->GetRewardBasedOnPowerupType(c.type);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(dynamic_cast<const Sticker::RewardPowerUpSO&>(*reward).Type(), c.type);
    }
}

TEST_F(SecretGift, ATapOpensTheWindowWithTheClaimAtOnceAndTheDeclineAfterItsDelayAndClosingLosesTheGift) {
    auto* blimp = Sticker::BlimpController::Instance();
    ASSERT_NE(blimp, nullptr);
    Placed(0, 1);
    app.Seconds(1.2);
    TapBox();
    // The gift is in the window now: the box has gone, the blimp and the ad break's countdown hold.
    EXPECT_TRUE(gift->IsWindowOpen());
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(blimp->isPaused);
    EXPECT_EQ(adBreak->pauses, 1);
    EXPECT_EQ(adBreak->unpauses, 0);
    EXPECT_TRUE(gift->overlay->activeSelf());
    app.Seconds(0.3);
    EXPECT_TRUE(gift->secretGiftUICanvas->gameObject().activeSelf());
    EXPECT_TRUE(gift->buttonClaim->interactable());
    EXPECT_FALSE(gift->buttonNoThanks->gameObject().activeSelf());
    // The decline comes 0.25 s + 1.5 s after the tap and answers once its 0.25 s scale-in is over.
    app.Seconds(1.25);
    EXPECT_FALSE(gift->buttonNoThanks->gameObject().activeSelf());
    app.Seconds(0.3);
    EXPECT_TRUE(gift->buttonNoThanks->gameObject().activeSelf());
    EXPECT_FALSE(gift->buttonNoThanks->interactable());
    app.Seconds(0.3);
    EXPECT_TRUE(gift->buttonNoThanks->interactable());

    const int before = AllPowerups();
    EXPECT_TRUE(Tap(gift->buttonNoThanks));
    app.Seconds(0.5);
    EXPECT_FALSE(gift->IsWindowOpen());
    EXPECT_FALSE(gift->secretGiftUICanvas->gameObject().activeSelf());
    EXPECT_FALSE(blimp->isPaused);
    EXPECT_EQ(adBreak->unpauses, 1);
    EXPECT_FALSE(BoxShown());  // lost: it does not come back
    app.Seconds(2);
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(AllPowerups(), before);
    EXPECT_TRUE(flights.empty());
}

TEST_F(SecretGift, TheClaimGrantsOnlyOnTheVideosRewardAndTheBoxFliesThePlainOrTripledAmount) {
    struct Case {
        const char* name;
        bool triple;
        int granted, flown;
    };
    const Case cases[] = {{"declined in the popup", false, 1, 1}, {"tripled", true, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flights.clear();
        OpenWindow();
        const engine::Vector3 boxAt = gift->secretGiftBox->transform().position();
        const int before = AllPowerups();
        // No card and no video: nothing is granted and the window stays.
        ASSERT_EQ(UserData::NoAds(), 0);
        EXPECT_TRUE(Tap(gift->buttonClaim));
        EXPECT_TRUE(gift->IsWindowOpen());
        EXPECT_EQ(AllPowerups(), before);

        // A no-ad card stands in for the video; the claim starts the ad break's countdown again.
        UserData::AddNoAds(c.triple ? 2 : 1, true, false);
        const float interval = static_cast<float>(Kvt::AdManager::InterstitialTimer);
        Sticker::AdBreakUIController::SetShowAdBreakTimer(interval + 7.5f);
        EXPECT_TRUE(Tap(gift->buttonClaim));
        EXPECT_EQ(AllPowerups(), before + 1);
        EXPECT_NEAR(Sticker::AdBreakUIController::ShowAdBreakTimer(), interval, 0.1f);  // a frame or two ran on
        EXPECT_TRUE(app.log().Contains("source:game_giftbox"));
        RewardPopupController* popup = RewardPopupController::Instance();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->IsShowing());
        EXPECT_EQ(popup->Placement(), "giftbox");
        ASSERT_EQ(popup->ShownRewards().size(), 1u);
        const auto& won = dynamic_cast<const Sticker::RewardPowerUpSO&>(*popup->ShownRewards()[0]);
        app.Seconds(0.5);
        EXPECT_FALSE(gift->IsWindowOpen());
        if (c.triple) {
            EXPECT_TRUE(Tap(popup->doubleClaimButton));
        } else {
            app.Seconds(1.5);
            EXPECT_TRUE(Tap(popup->noThanksButton));
        }
        app.Seconds(2.5);
        EXPECT_FALSE(popup->IsShowing());
        EXPECT_EQ(AllPowerups(), before + c.granted);
        ASSERT_EQ(flights.size(), 1u);
        EXPECT_EQ(flights[0].type, won.Type());
        EXPECT_EQ(flights[0].amount, c.flown);
        // From the box's place on the HUD's canvas.
        const engine::Vector2 expected =
            CameraUtils::ConvertToScreenPoint(*engine::Camera::main(), boxAt, Hud().Canvas());
        EXPECT_NEAR(flights[0].from.x, expected.x, 1e-2);
        EXPECT_NEAR(flights[0].from.y, expected.y, 1e-2);
    }
}

TEST_F(SecretGift, TheWinScalesTheBoxOutAndAfterItNoBoxComesAndNoTapOpensTheWindow) {
    Placed(0, 1);
    app.Seconds(1.2);
    level->OnWin();
    EXPECT_TRUE(BoxShown());  // scaling out
    app.Seconds(0.6);
    EXPECT_FALSE(BoxShown());

    // The last placement's sequence comes after the win: it shows nothing.
    gift->ShowSecretGift(SlotAt(0), {}, 6);
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(gift->IsSecretGiftShown());
    gift->SecretGiftBox_OnClick();
    EXPECT_FALSE(gift->IsWindowOpen());
}

TEST_F(SecretGift, AWindowClosingWhileAPopupHoldsTheLevelLeavesTheBlimpHeldUntilPlayResumes) {
    auto* blimp = Sticker::BlimpController::Instance();
    ASSERT_NE(blimp, nullptr);
    OpenWindow();
    UserData::AddNoAds(1, true, false);
    EXPECT_TRUE(Tap(gift->buttonClaim));  // the popup pauses the level as the window closes
    app.Seconds(0.5);
    EXPECT_FALSE(gift->IsWindowOpen());
    EXPECT_TRUE(level->IsGamePaused());
    EXPECT_TRUE(blimp->isPaused);
    EXPECT_FALSE(blimp->Interactable());
    app.Seconds(1.5);
    EXPECT_TRUE(Tap(RewardPopupController::Instance()->noThanksButton));
    app.Seconds(0.5);
    EXPECT_FALSE(level->IsGamePaused());
    EXPECT_FALSE(blimp->isPaused);
}

}  // namespace
}  // namespace screens_test
