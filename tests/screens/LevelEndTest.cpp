// The end of a level on the simulated clock: the win's timeline to the result screen, what it
// stores before its routine (and for a Daily level, under the day), the loss with one revive and
// then the retry, and where Next leads.
#include "ScreensFixture.h"
#include "app/Events.h"
#include "app/meta/DailyChallengesController.h"
#include "app/meta/HardModeController.h"
#include "foundation/kvt/Level.h"

namespace screens_test {
namespace {

using Sticker::Events;
using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::UserData;

// A Normal win's routine to the result screen: the start delays, the finished camera, then the
// picture's reveal. The reveal steps by frames: it ends on the frame after its summed frame
// times pass its duration, and the routines waiting on it resume a frame later each, so the
// screen comes up to three frames late.
constexpr double kNormalWinSeconds = 3.9 + GameController::kWinRevealDuration;
// The three frames the screen may be late, plus half a frame so that rounding in the summed times
// cannot fail the check.
constexpr double kRevealFrames = 3.5 / 60;

class LevelEnd : public ScreensRun {
protected:
    // Made on first use and then kept. A test that destroys the screen between cases must also set
    // `result` to null, or the next call would return the destroyed object.
    FakeResult& Result() {
        if (!result) result = &engine::GameObject::Create("Result").AddComponent<FakeResult>();
        return *result;
    }
    FakeResult* result = nullptr;
};

// Runs both modes from OnWin to the result screen. The Normal win also raises GAMEOVER(true,
// false) once, while the Daily win is faster and raises nothing.
TEST_F(LevelEnd, TheResultScreenIsAskedForAfterTheWinRoutineDailyFaster) {
    struct Case {
        const LevelMode* mode;
        double seconds, tolerance;
        bool gameOverRaised;
    };
    for (const Case c : {Case{&LevelMode::Normal, kNormalWinSeconds, kRevealFrames, true},
                         Case{&LevelMode::Daily, 1.8, 1.5 / 60, false}}) {
        SCOPED_TRACE(c.mode->id);
        FakeResult& screen = Result();
        GameController& gc = Play(*c.mode, 1);
        std::vector<std::pair<bool, bool>> gameOvers;
        Events::GAMEOVER().Add([&](bool win, bool death) { gameOvers.emplace_back(win, death); }, this);
        gc.OnWin();
        // Read before a frame has run: the level must count as over from the call itself, not from
        // when its routine starts.
        EXPECT_TRUE(gc.HasSimulationCompleted);
        // The wait gives up after 10 s, so a screen that never comes fails the check below instead
        // of hanging the run.
        const double took = SecondsUntil([&] { return !screen.shownAt.empty(); }, 10);
        EXPECT_NEAR(took, c.seconds, c.tolerance);
        const std::vector<std::pair<bool, bool>> expected =
            c.gameOverRaised ? std::vector<std::pair<bool, bool>>{{true, false}} : std::vector<std::pair<bool, bool>>{};
        EXPECT_EQ(gameOvers, expected);
        Events::GAMEOVER().RemoveAll(this);
        // The scene and the fake screen both go before the next mode, and the frames after that
        // let the removal finish. Otherwise the next case could see the old screen's shownAt.
        engine::SceneManager::UnloadScene("Game");
        engine::Engine::Current().Destroy(screen.gameObject());
        result = nullptr;
        app.Frames(2);
    }
}

// The win is called while an ad break is up. The result screen must stay away for as long as the
// break shows, however far the clock goes.
TEST_F(LevelEnd, AnAdBreakHoldsTheWinRoutineBeforeAndAfterItsStartDelay) {
    FakeResult& screen = Result();
    auto& adBreak = engine::GameObject::Create("AdBreak").AddComponent<FakeAdBreak>();
    adBreak.showing = true;
    GameController& gc = Play(LevelMode::Normal, 1);
    gc.OnWin();
    app.Seconds(5);
    EXPECT_TRUE(screen.shownAt.empty());
    adBreak.showing = false;
    // The full routine time is measured from the end of the ad break, so none of the 5 s spent
    // under it counted towards the start delay.
    EXPECT_NEAR(SecondsUntil([&] { return !screen.shownAt.empty(); }, 10), kNormalWinSeconds, kRevealFrames);
}

TEST_F(LevelEnd, TheWinIsStoredBeforeItsRoutineRuns) {
    GameController& gc = Play(LevelMode::Normal, 1);
    // Filled in by hand, as no sticker is dragged here. The same five indices must come back from
    // LoadLevel at the end.
    gc.placedStickersIndex = {0, 1, 3, 4, 5};
    gc.OnWin();
    // No frame has run: a game closed now keeps the win.
    const auto state = nlohmann::json::parse(Stored("Glimmerfold_UserSecondServer"));
    const auto main = nlohmann::json::parse(Stored("Glimmerfold_UserMainServer"));
    const auto local = nlohmann::json::parse(Stored("UserLocal"));
    // The win has to reach three separate stores: the level's state, the count of completed levels
    // and the local record of placed stickers. Each is read back as stored text or through its own
    // accessor.
    EXPECT_EQ(state.dump().find("level_main_1") != std::string::npos, true) << state.dump();
    EXPECT_NE(main.dump().find("level_main_completed"), std::string::npos) << main.dump();
    EXPECT_EQ(Kvt::Level::GetScore("main", 1), 1);
    EXPECT_EQ(Kvt::Level::GetCompletedLevels("main"), 1);
    ASSERT_NE(local.dump().find("world_info_1"), std::string::npos) << local.dump();
    EXPECT_EQ(UserData::LoadLevel(LevelMode::Normal, 1).placedStickers, (std::vector<int>{0, 1, 3, 4, 5}));
}

TEST_F(LevelEnd, ADailyLevelStoresNothingBeforeItsWinThenUnderTheDayNumber) {
    auto& daily = engine::GameObject::Create("Daily").AddComponent<Sticker::DailyChallengesController>();
    // The day is far from the level number 1, so a record written under the wrong one of the two
    // is caught.
    const int day = 20456;
    daily.SetSelectedUnixDays(day);
    GameController& gc = Play(LevelMode::Daily, 1);
    // An explicit save in the middle of a Daily level must leave no record. Only the win may
    // create one.
    kvt->SaveProgress();
    EXPECT_FALSE(UserData::HasLevelInfo(LevelMode::Daily, day));
    gc.OnWin();
    // The score and the level record both go under the day. The checks on 1 make sure that the
    // same win did not also land under the level number.
    EXPECT_EQ(Kvt::Level::GetScore("daily", day), 1);
    EXPECT_EQ(Kvt::Level::GetScore("daily", 1), 0);
    EXPECT_TRUE(UserData::HasLevelInfo(LevelMode::Daily, day));
    EXPECT_FALSE(UserData::HasLevelInfo(LevelMode::Daily, 1));
}

// Plays four wins in a row on the same stores. The second Hard case relies on the first one's win
// still being stored, so the order of the cases matters and nothing is cleared between them.
TEST_F(LevelEnd, AHardLevelRewardsItsFirstWinOnlyADailyLevelEveryWin) {
    LevelMode::Hard.AssignChapter(Kvt::Chapter::Load("Chapters/Hard"));
    RegisterPage("Items/Hard_1");
    auto keys = [](int amount) {
        auto reward = std::make_shared<Sticker::RewardKeySO>();
        reward->amount = amount;
        return reward;
    };
    auto& hard = engine::GameObject::Create("Hard").AddComponent<Sticker::HardModeController>();
    // The rewards are listed by position and level 1 takes the first, while the Daily table below
    // pairs its reward with metadata that carries the level number.
    hard.rewards = {keys(5)};
    auto& daily = engine::GameObject::Create("Daily").AddComponent<Sticker::DailyChallengesController>();
    auto dailyOne = std::make_shared<Sticker::LevelMetadata>();
    dailyOne->levelNumber = 1;
    daily.dailyChallengesData = {{dailyOne, keys(3)}};
    daily.SetSelectedUnixDays(20456);

    struct Case {
        const LevelMode* mode;
        std::int64_t keysGained;
        bool shown;
    };
    // Hard gives 5 keys, then 0 with no reward on the screen. Daily gives 3 both times, although
    // the second win falls on a day that is already completed.
    for (const Case c : {Case{&LevelMode::Hard, 5, true}, Case{&LevelMode::Hard, 0, false}, Case{&LevelMode::Daily, 3, true},
                         Case{&LevelMode::Daily, 3, true}}) {
        SCOPED_TRACE(c.mode->id);
        FakeResult& screen = Result();
        GameController& gc = Play(*c.mode, 1);
        // Read for each case after the level has loaded, so the difference holds only what this
        // win paid.
        const std::int64_t before = UserData::Keys();
        gc.OnWin();
        // 0.6 s more than the Normal routine, well past its latest frame, so the screen has had
        // time to appear twice if it were going to. A Daily win is through long before.
        app.Seconds(kNormalWinSeconds + 0.6);
        ASSERT_EQ(screen.shownAt.size(), 1u);
        EXPECT_EQ(UserData::Keys() - before, c.keysGained);
        EXPECT_EQ(screen.reward != nullptr, c.shown);
        engine::SceneManager::UnloadScene("Game");
        engine::Engine::Current().Destroy(screen.gameObject());
        result = nullptr;
        app.Frames(2);
    }
}

// Two losses in one level: the first leads to the revive popup and play goes on, the second goes
// straight to the retry popup.
TEST_F(LevelEnd, ALossOffersTheReviveOnceThenTheRetry) {
    auto& revive = engine::GameObject::Create("Revive").AddComponent<FakeRevive>();
    auto& retry = engine::GameObject::Create("Retry").AddComponent<FakeRetry>();
    engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
    UserData::AddNoAds(5, true, false);  // each advertisement is granted at once
    GameController& gc = Play(LevelMode::Daily, 1);
    int revived = 0;
    gc.onRevived.Add([&] { ++revived; }, this);

    gc.OnLose();
    EXPECT_TRUE(gc.HasSimulationCompleted);
    // The popup is due between 0.45 s and 0.55 s after the loss, so the first check must still
    // find nothing.
    app.Seconds(0.45);
    EXPECT_EQ(revive.shown, 0);
    app.Seconds(0.1);
    ASSERT_EQ(revive.shown, 1);
    // The one revive is used up as soon as it is offered, not when it is accepted.
    EXPECT_FALSE(gc.isAllowedToRevive);
    // Runs the popup's accept callback directly. With a no-ad card at hand the revive comes
    // through in the same call, so no frame is needed before the checks.
    revive.accept();
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(revive.hidden, 1);
    EXPECT_FALSE(gc.HasSimulationCompleted);
    EXPECT_TRUE(gc.isTouchStickerInputEnabled);

    // The same call as before, but the revive count has to stay at 1 while the retry count goes
    // up.
    gc.OnLose();
    app.Seconds(0.6);
    EXPECT_EQ(revive.shown, 1);
    ASSERT_EQ(retry.shown, 1);
    // Read just before accepting, so the drop by one is the price of the retry alone.
    const std::int64_t noAds = UserData::NoAds();
    retry.accept();
    EXPECT_EQ(retry.hidden, 1);
    EXPECT_EQ(UserData::NoAds(), noAds - 1);
    // A retry starts the level over and must not be announced as a revive.
    EXPECT_EQ(revived, 1);
}

TEST_F(LevelEnd, NextLeadsToTheFrontierUnlessItWasReachedBySkippingALevel) {
    // A chapter of 30 levels that does not repeat, which leaves room past level 12 for the
    // expected answers.
    engine::Resources::RegisterText("Chapters/NormalLong",
                                    R"({"levelType": "main", "levelPrefix": "level_", "levelPostfix": ".txt", "levelCount": 30, "repeatable": false, "next": null})");
    LevelMode::Normal.AssignChapter(Kvt::Chapter::Load("Chapters/NormalLong"));
    auto& unlocker = engine::GameObject::Create("Unlocker").AddComponent<Sticker::NormalLevelsUnlocker>();
    auto eleven = std::make_shared<Sticker::LevelMetadata>();
    eleven->levelNumber = 11;
    // The one entry stands for level 11. The cases below switch its advertisement unlock through
    // index 0.
    unlocker.normalLevelsUnlockableData.push_back({eleven});
    GameController& gc = Play(LevelMode::Normal, 1);

    struct Case {
        const char* name;
        std::vector<int> completed;
        bool elevenBySkip;
        std::int64_t replayed, expected;
    };
    std::vector<int> oneToTwelve, skipTen, all;
    for (int i = 1; i <= 12; ++i) oneToTwelve.push_back(i);
    for (int i = 1; i <= 11; ++i)
        if (i != 10) skipTen.push_back(i);
    for (int i = 1; i <= 11; ++i) all.push_back(i);
    // With 1 to 12 done, a replay of 3 leads to 13, the first level not yet done. With 11 done but
    // 10 still open, a replay of 4 leads only to 5. Once 10 is done as well, the same replay leads
    // to 12 even though the unlock mark remains.
    for (const Case& c : {Case{"replay 3 of 1-12", oneToTwelve, false, 3, 13},
                          Case{"11 by an advertisement, 10 open", skipTen, true, 4, 5},
                          Case{"11 by an advertisement, 10 done", all, true, 4, 12}}) {
        SCOPED_TRACE(c.name);
        // The cases share one running level, so both the general store and the level states are
        // emptied. Otherwise the twelve completions of the first case would count in the second.
        Vemo::SecurePrefs::Clear();
        Vemo::SecurePrefs::ClearForLevelState("main");
        for (int level : c.completed) Kvt::Level::Complete("main", level, 1, 0);
        unlocker.normalLevelsUnlockableData[0].SetIsUnlockedViaRV(c.elevenBySkip);
        // The replayed level is set in the store and on the controller, as no scene is loaded for
        // the case.
        Kvt::Level::Select("main", c.replayed);
        gc.CurrentLevel = c.replayed;
        gc.GoToNextLevel();
        EXPECT_EQ(Kvt::Level::GetSelected("main"), c.expected);
    }
}

}  // namespace
}  // namespace screens_test
