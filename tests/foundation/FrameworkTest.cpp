/*
 * Checks how the framework comes up and what it keeps running: managers started by the first use
 * of the locator, one audio player, frame events raised by the loader, and routines on a host that
 * outlives scenes. Start-up order is read from the log by comparing the framework's own lines with
 * a fixed list. Each test gets a fresh engine, and the managers have to start anew with it.
 * Settings held in static configuration are put back by the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "foundation/framework/AudioManager.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/FrameworkEvent.h"
#include "foundation/framework/GI.h"
#include "foundation/framework/GameLoader.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/RoutineManager.h"
#include "foundation/framework/Utility.h"
#include "support/TestEngine.h"

using namespace engine;
using namespace TiravoFramework;

namespace {

using Lines = std::vector<std::string>;

// The framework channel's lines, in order.
Lines FrameworkLines(const LogCapture& log) {
    Lines out;
    for (const auto& text : log.Texts())
        if (text.starts_with("TQFM.")) out.push_back(text);
    return out;
}

// Tests below edit copies of this list by position: RoutineManager is at index 1 and HttpManager
// at 2. Adding or moving a manager means adjusting those offsets too.
const Lines kStartUp = {
    "TQFM.TQFramework Init Start Version: 1.0.4",
    "TQFM.RoutineManager init",
    "TQFM.HttpManager init",
    "TQFM.DialogManager init",
    "TQFM.AlertManager init",
    "TQFM.ObjectPoolManager init",
    "TQFM.SpriteManager init",
    "TQFM.ConfigReader init",
    "TQFM.AssetsManager init",
    "TQFM.TQFramework Init Completed",
};

// A null object or one without a scene gives false, so a failed lookup fails the expectation
// instead of crashing the test.
bool InPersistentScene(const GameObject* go) { return go && go->scene() && go->scene()->IsPersistentScene(); }

struct FrameworkTest : ::testing::Test {
    testing_support::TestEngine t;
    void SetUp() override { engine::SceneManager::Register("Next", [](Scene&) {}); }
    // The flag is static and outlives the engine, so leaving it on would add a camera line to the
    // start-up of later tests.
    void TearDown() override { FrameworkConfig::UseFMCamera = false; }
};

TEST_F(FrameworkTest, TheFirstUseStartsTheManagersInOrderAndALaterUseWritesNothing) {
    // No Init call comes first: asking for the routine host is enough to start everything.
    GI::Routines();
    EXPECT_EQ(FrameworkLines(t.log()), kStartUp);
    EXPECT_EQ(GameObject::Find("FMCamera"), nullptr);  // no framework camera unless asked for

    t.log().Clear();
    GI::Http();
    GI::Config();
    GI::Init();
    EXPECT_TRUE(FrameworkLines(t.log()).empty());

    GameObject* camera = GI::Camera();  // the first read still makes one
    EXPECT_EQ(FrameworkLines(t.log()), Lines{"TQFM.CameraManager init"});
    EXPECT_TRUE(InPersistentScene(camera));
    EXPECT_EQ(GI::Camera(), camera);
}

TEST_F(FrameworkTest, WithTheFrameworkCameraOnItIsMadeAfterHttp) {
    FrameworkConfig::UseFMCamera = true;
    GI::Init();
    Lines expect = kStartUp;
    // Index 3 is the place right after HttpManager.
    expect.insert(expect.begin() + 3, "TQFM.CameraManager init");
    EXPECT_EQ(FrameworkLines(t.log()), expect);
    EXPECT_NE(GameObject::Find("FMCamera"), nullptr);
}

TEST_F(FrameworkTest, AManagerTouchedBeforeTheLocatorIsNotStartedTwice) {
    HttpManager::Instance();
    GI::Init();
    Lines expect = kStartUp;
    // HttpManager starts alone here, so its line moves from index 2 to the very front, ahead of
    // the line that announces the start. Erasing before inserting keeps the index valid.
    expect.erase(expect.begin() + 2);
    expect.insert(expect.begin(), "TQFM.HttpManager init");
    EXPECT_EQ(FrameworkLines(t.log()), expect);
}

// A plain test rather than the fixture, because it needs two engines one after the other. Managers
// kept from the first run would leave the second log short of lines.
TEST(FrameworkRuns, EveryRunStartsTheFrameworkAfresh) {
    for (int run = 0; run < 2; ++run) {
        testing_support::TestEngine t;
        GI::Init();
        EXPECT_EQ(FrameworkLines(t.log()), kStartUp) << "run " << run;
        EXPECT_NE(GI::Audio(), nullptr) << "run " << run;
    }
}

TEST_F(FrameworkTest, InitCreatesOnePersistentAudioPlayer) {
    // Unlike Routines, asking for Audio does not start the framework; it gives null until Init has
    // run.
    EXPECT_EQ(GI::Audio(), nullptr);
    GI::Init();
    AudioManager* audio = GI::Audio();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->gameObject().name(), "AudioManager");
    EXPECT_TRUE(InPersistentScene(&audio->gameObject()));
    GI::Init();  // a second player stays unregistered
    EXPECT_EQ(GI::Audio(), audio);
}

// ---- loader and frame events

struct Counts {
    int update = 0, fixed = 0, late = 0, quit = 0;
    std::vector<bool> pauses;
    // Collects "u" and "l" as the events arrive, which shows how update and late update alternate
    // where counters alone could not.
    std::string order;
};

TEST_F(FrameworkTest, TheLoaderStartsTheFrameworkAndRaisesTheFrameEventsAcrossSceneLoads) {
    GameObject& go = GameObject::Create("GameLoader");
    go.AddComponent<GameLoader>();
    EXPECT_EQ(FrameworkLines(t.log()), kStartUp);  // during AddComponent
    EXPECT_NE(GI::Audio(), nullptr);
    EXPECT_TRUE(InPersistentScene(&go));

    t.Frames(1);  // the loader's first frame, before anything subscribes
    Counts n;
    FrameworkEvent::MonoUpdate().Add([&] { ++n.update, n.order += "u"; });
    FrameworkEvent::MonoLateUpdate().Add([&] { ++n.late, n.order += "l"; });
    FrameworkEvent::MonoFixedUpdate().Add([&] { ++n.fixed; });
    FrameworkEvent::MonoApplicationPause().Add([&](bool paused) { n.pauses.push_back(paused); });
    FrameworkEvent::MonoApplicationQuit().Add([&] { ++n.quit; });

    // At 0.02 s a frame there is one fixed update per frame, so the three counters all reach 60
    // over the two stretches. A loader lost in the scene load would stop them at 30.
    t.Frames(30, 0.02f);
    engine::SceneManager::LoadScene("Next");
    t.Frames(30, 0.02f);
    EXPECT_EQ(n.update, 60);
    EXPECT_EQ(n.late, 60);
    EXPECT_EQ(n.fixed, 60);
    EXPECT_EQ(n.order.substr(0, 4), "ulul");

    t.engine().SendAppPause(true);
    t.engine().SendAppPause(false);
    t.engine().SendAppQuit();  // pauses first, as a phone leaving the foreground does
    // The third entry comes from SendAppQuit; the first two are the explicit calls.
    EXPECT_EQ(n.pauses, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(n.quit, 1);
}

// ---- routine host

struct DelayCase {
    const char* name;
    float scale;
    bool stop;
    double runFor;
    bool called;
};

// The delay is 0.5 s of scaled time. At scale 2, 0.3 s of running makes 0.6 s of game time, so the
// callback is due; at scale 0 game time never advances, however long the run.
TEST(FrameworkRoutines, DelayCallsBackAfterScaledGameTime) {
    const DelayCase cases[] = {
        {"not yet", 1, false, 0.45, false},
        {"after half a second", 1, false, 0.55, true},
        {"twice as fast", 2, false, 0.3, true},
        {"time stands still", 0, false, 10, false},
        {"stopped", 1, true, 2, false},
    };
    for (const DelayCase& c : cases) {
        testing_support::TestEngine run;
        Time::SetTimeScale(c.scale);
        bool called = false;
        RoutineHandle handle = GI::Routines().Delay(0.5f, [&] { called = true; });
        // The handle returned by Delay cancels the wait, so the callback does not run even after 2
        // s.
        if (c.stop) RoutineManager::Instance().Stop(handle);
        run.Seconds(c.runFor);
        EXPECT_EQ(called, c.called) << c.name;
    }
}

TEST_F(FrameworkTest, RoutinesOnTheHostSurviveSceneChangesAndStopByHandleOrRoutine) {
    int delayed = 0;
    RoutineManager& routines = RoutineManager::Instance();
    routines.Delay(0.5f, [&] { ++delayed; });
    // A delay of zero still does not call back at once; the count is checked before any frame has
    // run.
    routines.Delay(0, [&] { ++delayed; });
    routines.Delay(0.1f, nullptr);  // an absent callback only waits
    EXPECT_EQ(delayed, 0);          // never inside the call that set it up

    int ticks = 0;
    // The counter is passed as a parameter, not captured. A coroutine keeps its parameters in its
    // own frame, while captures live in the lambda object and are lost with it.
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    Routine routine = counter(ticks);
    routines.StartRoutine(routine);
    engine::SceneManager::LoadScene("Next");
    t.Seconds(0.6);
    EXPECT_EQ(delayed, 2);
    // The loop adds one per frame, so a count above 30 over 0.6 s shows that it went on after the
    // scene load.
    EXPECT_GT(ticks, 30);

    // Stops by the routine itself, since the handle from StartRoutine was not kept.
    routines.Stop(routine);
    routines.Stop(RoutineHandle());  // empty: nothing happens
    const int stoppedAt = ticks;
    t.Frames(3);
    EXPECT_EQ(ticks, stoppedAt);
}

}  // namespace
