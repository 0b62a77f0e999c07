// The level countdown on the simulated clock: the tick order, game time only between the start and
// stop events, the saved remainder, additions and the clamp at 0, and the level-time table from the
// development server with the shipped table as fallback.
#include <string>
#include <vector>

#include "MetaFixture.h"
#include "app/BootScene.h"
#include "app/Events.h"
#include "app/LevelMode.h"
#include "app/LevelSession.h"
#include "app/Tuning.h"
#include "app/leveltime/GameTime.h"
#include "engine/Time.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/kvt/Level.h"
#include "support/DevServer.h"

namespace {

using Sticker::Events;
using Sticker::GameTime;
using Sticker::Glimmerfold_GameTime;
using Sticker::LevelMode;
using Sticker::UserData;

struct ClockSound : Sticker::LevelSounds {
    int clocks = 0;
    void RePlayMusic() override {}
    void PlayClockSFX() override { ++clocks; }
};

class LevelTimeTest : public meta_test::MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        savedDataUrl_ = TiravoFramework::FrameworkConfig::DataUrl;
        TiravoFramework::FrameworkConfig::DataUrl = "";
        Sticker::RegisterBootTypes();
        Kvt::Level::SetSelectedType(LevelMode::Normal.id);
        Kvt::Level::Select(LevelMode::Normal.id, 1);
        sound = &engine::GameObject::Create("SoundController").AddComponent<ClockSound>();
        Events::GAMETIMEREFLASH().Add([this](int t) { seen += "T" + std::to_string(t) + " "; }, this);
        Events::GAMETIMEACTION().Add([this](bool on) { seen += on ? "A+ " : "A- "; }, this);
        Events::GAMETIPTIME().Add([this](int i) { seen += "tip" + std::to_string(i) + " "; }, this);
        Events::OVERGAMETIPTIME().Add([this] { seen += "over "; }, this);
        Events::GAMEOVER().Add([this](bool win, bool death) { seen += std::string("over(") + (win ? "W" : "L") + (death ? "D" : "") + ") "; }, this);
    }
    void TearDown() override {
        TiravoFramework::FrameworkConfig::DataUrl = savedDataUrl_;
        engine::Time::SetTimeScale(1);
        MetaTest::TearDown();
    }
    GameTime& Start() {
        GameTime& time = engine::GameObject::Create("GameTime").AddComponent<GameTime>();
        app.Frames(1);
        return time;
    }
    // One second of game time in whole frames.
    void Second() { app.Frames(4, 0.25f); }

    ClockSound* sound = nullptr;
    std::string seen;

private:
    std::string savedDataUrl_;
};

TEST_F(LevelTimeTest, EachTickRefreshesThenActsThenEndsOrTips) {
    struct Case {
        int to;
        const char* events;
        int clocks;
    };
    const Case cases[] = {
        {301, "T301 A- over ", 0}, {300, "T300 A- tip0 ", 0}, {299, "T299 A- ", 0},  {240, "T240 A- over ", 0},
        {180, "T180 A- tip1 ", 0}, {120, "T120 A- over ", 0}, {60, "T60 A- tip2 ", 0},  {20, "T20 A- tip3 ", 0},
        {11, "T11 A- ", 0},        {10, "T10 A+ ", 1},        {1, "T1 A+ ", 1},         {0, "T0 A+ A- over(L) ", 1},
    };
    for (const Case& c : cases) {
        UserData::SaveLevelTime(LevelMode::Normal, 1, c.to + 1);
        GameTime& time = Start();
        Events::STARTGAMETIME().Invoke(true);
        seen.clear();
        sound->clocks = 0;
        Second();
        EXPECT_EQ(seen, c.events) << "tick to " << c.to;
        EXPECT_EQ(sound->clocks, c.clocks) << "tick to " << c.to;
        EXPECT_EQ(time.IsRunning(), c.to > 0) << "tick to " << c.to;
        engine::DestroyImmediate(time.gameObject());
    }
}

TEST_F(LevelTimeTest, TheCountdownRunsOnGameTimeOnlyBetweenStartAndStop) {
    GameTime& time = Start();
    ASSERT_TRUE(time.IsGetTime());
    EXPECT_EQ(time.CurrentGameTime(), 600);  // the shipped table's Normal level 1
    app.Seconds(3);
    EXPECT_EQ(time.CurrentGameTime(), 600);  // not started
    Events::STARTGAMETIME().Invoke(true);
    for (int i = 0; i < 3; ++i) Second();
    EXPECT_EQ(time.CurrentGameTime(), 597);
    engine::Time::SetTimeScale(0);
    app.Seconds(5);
    EXPECT_EQ(time.CurrentGameTime(), 597);
    engine::Time::SetTimeScale(1);
    Events::STARTGAMETIME().Invoke(false);
    app.Seconds(3);
    EXPECT_EQ(time.CurrentGameTime(), 597);
    // The game time past a whole second is dropped at each tick: 1.2 s make one tick, and the
    // 0.9 s after it none.
    Events::STARTGAMETIME().Invoke(true);
    app.Frames(4, 0.3f);
    EXPECT_EQ(time.CurrentGameTime(), 596);
    app.Frames(3, 0.3f);
    EXPECT_EQ(time.CurrentGameTime(), 596);
}

TEST_F(LevelTimeTest, AdditionsAreClampedAtZeroAndTheNextTickEndsTheLevel) {
    GameTime& time = Start();
    Events::STARTGAMETIME().Invoke(true);
    Events::ADDGAMETIME().Invoke(300);
    EXPECT_EQ(time.CurrentGameTime(), 900);
    EXPECT_TRUE(app.log().Contains("Add GameTime time:300"));
    Events::ADDGAMETIME().Invoke(-2000);
    EXPECT_EQ(time.CurrentGameTime(), 0);
    seen.clear();
    Second();
    EXPECT_EQ(seen, "T0 A+ A- over(L) ");
    EXPECT_FALSE(time.IsRunning());
    // Nothing ever goes below zero, whatever is added.
    Events::ADDGAMETIME().Invoke(-2147483647 - 1);
    EXPECT_EQ(time.CurrentGameTime(), 0);
    Events::ADDGAMETIME().Invoke(2147483647);
    Events::ADDGAMETIME().Invoke(2147483647);
    EXPECT_EQ(time.CurrentGameTime(), 2147483647);
}

TEST_F(LevelTimeTest, ASavedTimeWinsOverTheTableAndLevelsWithoutARowOrTimerGetNone) {
    UserData::SaveLevelTime(LevelMode::Normal, 1, 120);
    EXPECT_EQ(Start().CurrentGameTime(), 120);

    // Premium level 9 has no row; a mode without rows ("daily" has no countdown at all).
    Kvt::Level::SetSelectedType(LevelMode::Premium.id);
    Kvt::Level::Select(LevelMode::Premium.id, 9);
    EXPECT_EQ(Start().CurrentGameTime(), 0);
    Kvt::Level::SetSelectedType(LevelMode::Daily.id);
    engine::GameObject::Create("GameTime").AddComponent<GameTime>();
    app.Frames(1);
    EXPECT_EQ(GameTime::Instance(), nullptr);
}

// The table at the data server's address, its faults, and the fetch again after a fallback.
TEST_F(LevelTimeTest, TheServerTableIsFetchedOnceAndAFailedOrUnreadableFetchFallsBackUntilTheNextStart) {
    test::DevServer server;
    TiravoFramework::FrameworkConfig::DataUrl = server.BaseUrl();
    const std::string path = "zorv/android2/Configs/levelTime.csv";
    EXPECT_EQ(Glimmerfold_GameTime::WebConfigUrl("levelTime"), server.BaseUrl() + path);
    auto putTable = [&](const std::string& text) {
        ASSERT_EQ(server.Call(engine::HttpMethod::Put, "__dev/files/" + path, text).status, 200);
    };
    auto fetches = [&] { return server.Log(path).size(); };
    auto startLevel = [&]() -> GameTime& {
        GameTime& time = engine::GameObject::Create("GameTime").AddComponent<GameTime>();
        EXPECT_TRUE(app.StepUntil([&] { return time.IsGetTime(); }));
        return time;
    };

    // No table there (404): three tries, then the shipped table.
    EXPECT_EQ(startLevel().CurrentGameTime(), 600);
    EXPECT_EQ(fetches(), 3u);
    EXPECT_TRUE(app.log().Contains("Server Load LevelTime.csv fail"));
    EXPECT_FALSE(Glimmerfold_GameTime::GetInstance().IsLoadSucc());

    // A table whose cells do not read counts as a failed download.
    putTable("levelIndex,levelMode,levelTime,tipTime\nint,string,int,int\n-,-,-,-\n1,main,ten,0\n");
    EXPECT_EQ(startLevel().CurrentGameTime(), 600);
    EXPECT_EQ(fetches(), 4u);
    EXPECT_FALSE(Glimmerfold_GameTime::GetInstance().IsLoadSucc());

    // A fault of the server: the shipped table again, and the next start asks again.
    putTable("\xEF\xBB\xBFlevelIndex,levelMode,levelTime,tipTime\r\nint,string,int,int\r\n-,-,-,-\r\n1,main,123,0\r\n");
    server.SetFault({{"mode", "status"}, {"status", 503}, {"path", "zorv/"}});
    EXPECT_EQ(startLevel().CurrentGameTime(), 600);
    server.ClearFault();
    EXPECT_EQ(startLevel().CurrentGameTime(), 123);
    EXPECT_TRUE(Glimmerfold_GameTime::GetInstance().IsLoadSucc());
    const std::size_t served = fetches();
    // Once it came from the server the table stays for the run.
    EXPECT_EQ(startLevel().CurrentGameTime(), 123);
    EXPECT_EQ(fetches(), served);
}

}  // namespace
