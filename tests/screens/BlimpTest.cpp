// The gift blimp of the shipped "Game" scene: the levels that have one, the first visit after
// three minutes of unpaused play, no tap while paused, and a tripled hint through the reward popup.
#include <vector>

#include "ScreensFixture.h"
#include "Taps.h"
#include "app/leveltime/GameTime.h"
#include "engine/ui/UiSystem.h"
#include "screens/BlimpController.h"
#include "screens/RewardPopupController.h"

namespace screens_test {
namespace {

using Sticker::BlimpController;
using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::PowerupType;
using Sticker::UserData;
using Sticker::UI::RewardPopupController;

class Blimp : public ScreensRun {
protected:
    void SetUp() override {
        ScreensRun::SetUp();
        engine::UiSystem::Install(std::nullopt);
        Sticker::GameTime::RegisterTypes();
        appController = &engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
        // The second level, because the first normal one has no blimp.
        level = &Play(LevelMode::Normal, 2);
        blimp = BlimpController::Instance();
        ASSERT_NE(blimp, nullptr);
        ASSERT_NE(blimp->blimp.Get(), nullptr);
        // Stands in for the display's flight and notes only the type and amount. The finishing
        // callback is not run, so nothing in these tests may depend on it.
        Hud().powerupFlyIn = [this](PowerupType type, engine::Vector2, int amount, std::function<void()>) {
            flights.push_back({type, amount});
        };
    }
    // True during the flight off as well, when the state already reads OffStage. Tests that need
    // to know where the blimp is must look at the state too.
    bool Flying() const { return blimp->blimp->gameObject().activeSelf(); }
    // Play on the simulated clock in quarter seconds.
    void Run(double seconds) { app.Seconds(seconds, 0.25f); }

    Sticker::AppController* appController = nullptr;
    GameController* level = nullptr;
    BlimpController* blimp = nullptr;
    std::vector<std::pair<PowerupType, int>> flights;
};

TEST_F(Blimp, NormalLevelsFromTheSecondHardPremiumAndVipHaveOneDailyCollectionAndAHiddenOneNot) {
    struct Case {
        const LevelMode* mode;
        int level;
        bool hidden, enabled;
    };
    const Case cases[] = {
        {&LevelMode::Normal, 1, false, false}, {&LevelMode::Normal, 2, false, true}, {&LevelMode::Normal, 5, false, true},
        {&LevelMode::Hard, 1, false, true},    {&LevelMode::Premium, 1, false, true}, {&LevelMode::Vip, 1, false, true},
        {&LevelMode::Daily, 1, false, false},  {&LevelMode::Collection, 1, false, false}, {&LevelMode::Hard, 2, true, false},
        {&LevelMode::Normal, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode->id + " " + std::to_string(c.level) + (c.hidden ? " hidden" : ""));
        // The scene is loaded once, yet the answer has to follow each row, so it is worked out
        // from the current selection and switch on every call.
        Select(*c.mode, c.level);
        appController->hideBlimp = c.hidden;
        EXPECT_EQ(blimp->IsEnabled(), c.enabled);
    }
}

TEST_F(Blimp, TheFirstVisitComesAfterThreeMinutesOfUnpausedPlayAndAVisitEndsOffStage) {
    ASSERT_TRUE(blimp->isEnabled);
    EXPECT_EQ(blimp->state, Sticker::BlimpState::OffStage);
    Run(100);
    level->PauseGame();
    Run(60);
    EXPECT_FALSE(Flying());
    level->UnpauseGame();
    // 100 and 79.5 seconds of play make 179.5, just short of 180. The 60 paused seconds do not
    // count, or the blimp would be here by now. One more second brings it.
    Run(79.5);
    EXPECT_FALSE(Flying());
    Run(1);
    EXPECT_TRUE(Flying());
    EXPECT_EQ(blimp->state, Sticker::BlimpState::InStage);
    EXPECT_TRUE(blimp->isMoving);
    // Thirty seconds on stage, then it flies off and is gone; the next wait is a full one, and it
    // does not run down while the flight off is still under way.
    Run(31);
    EXPECT_EQ(blimp->state, Sticker::BlimpState::OffStage);
    ASSERT_TRUE(blimp->isMoving);
    Run(0.5);
    ASSERT_TRUE(blimp->isMoving);
    // The wait was set to its full length when the visit ended, and half a second later it has not
    // moved because the blimp is still flying.
    EXPECT_FLOAT_EQ(blimp->durationOffStageCount, 180);
    Run(30);
    EXPECT_FALSE(Flying());
    EXPECT_FALSE(blimp->isMoving);
    // The count starts only once the flight is over, so less than 30 of the 180 seconds can have
    // gone.
    EXPECT_GT(blimp->durationOffStageCount, 150);
}

TEST_F(Blimp, APausedBlimpCannotBeTappedAndATripledHintFliesThreeToTheHintPanel) {
    Run(181);
    ASSERT_TRUE(Flying());
    // One ad-free pass to pay for the tap. It doubles as a probe: a pass still there after the
    // paused press shows that the press did nothing.
    UserData::AddNoAds(1, true, false);
    const int hints = UserData::Powerup(PowerupType::Hint);

    level->PauseGame();
    app.Frames(2);  // the frame's own write keeps it closed
    EXPECT_FALSE(blimp->Interactable());
    blimp->clickableBlimp->Press();
    EXPECT_EQ(UserData::NoAds(), 1);
    EXPECT_EQ(UserData::Powerup(PowerupType::Hint), hints);

    level->UnpauseGame();
    // Whether the blimp can be tapped is written once a frame, so ending the pause shows only
    // after the next one.
    app.Frames(1);
    ASSERT_TRUE(blimp->Interactable());
    blimp->clickableBlimp->Press();
    EXPECT_EQ(UserData::NoAds(), 0);
    // The single hint is credited at the tap, before the player answers the popup.
    EXPECT_EQ(UserData::Powerup(PowerupType::Hint), hints + 1);
    EXPECT_TRUE(app.log().Contains("source:game_giftblimp"));
    // The visit is over at once, the next a full wait away.
    EXPECT_FALSE(Flying());
    EXPECT_EQ(blimp->state, Sticker::BlimpState::OffStage);
    EXPECT_FLOAT_EQ(blimp->durationOffStageCount, 180);

    RewardPopupController* popup = RewardPopupController::Instance();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_EQ(popup->Placement(), "power_up_hint_floating");
    // The first pass was spent on the tap, and the multiplier needs one of its own.
    UserData::AddNoAds(1, true, false);
    app.Seconds(0.3);
    Sticker::UI::BlimpRewardPopupController::Instance()->ButtonMultiplier_OnClick();
    // Tripling adds the missing two to the one already given: 1 + 2 = 3.
    EXPECT_EQ(UserData::Powerup(PowerupType::Hint), hints + 3);
    app.Seconds(2.5);
    EXPECT_FALSE(popup->IsShowing());
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0], std::make_pair(PowerupType::Hint, 3));
    // The flight is for show. The hints were credited before it, so the count is the same after it
    // as before.
    EXPECT_EQ(UserData::Powerup(PowerupType::Hint), hints + 3);
}

TEST_F(Blimp, AnyRewardFliesToTheHintPanel) {
    // Swapped before the blimp comes, so the whole visit runs with a compass as its reward.
    blimp->reward = Sticker::RewardSO::Load("Rewards/Compass1");
    ASSERT_NE(blimp->reward, nullptr);
    Run(181);
    ASSERT_TRUE(Flying());
    UserData::AddNoAds(1, true, false);
    const int compasses = UserData::Powerup(PowerupType::Compass);
    app.Frames(1);
    blimp->clickableBlimp->Press();
    EXPECT_EQ(UserData::Powerup(PowerupType::Compass), compasses + 1);
    app.Seconds(2.5);
    // Turning the multiplier down leaves the amount at one and closes the popup, which sends the
    // reward flying.
    ASSERT_TRUE(Tap(app, RewardPopupController::Instance()->noThanksButton));
    app.Seconds(1);
    ASSERT_EQ(flights.size(), 1u);
    // The compass was credited as a compass, but the flight still names the hint: its target does
    // not follow the reward's type, only the amount does.
    EXPECT_EQ(flights[0], std::make_pair(PowerupType::Hint, 1));
}

TEST_F(Blimp, AfterTheWinThePausesEndDoesNotLetTheBlimpGo) {
    Run(181);
    ASSERT_TRUE(Flying());
    level->OnWin();
    app.Seconds(0.5);
    EXPECT_FALSE(Flying());
    // A popup over the result screen pauses the level and ends its pause.
    level->PauseGame();
    level->UnpauseGame();
    // The blimp keeps a pause of its own after the win, and the end of the level's pause must not
    // clear it.
    EXPECT_TRUE(blimp->isPaused);
    // Longer than a full wait of 180 seconds, so a count still running would have brought the
    // blimp back over the result screen.
    Run(200);
    EXPECT_FALSE(Flying());
}

}  // namespace
}  // namespace screens_test
