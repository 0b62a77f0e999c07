/*
 * Checks at which moment waiting routines resume and how the launcher reports the progress of its
 * modules. The routines record a time or a line as they resume, and the launcher's modules are
 * fakes whose progress is set by hand between frames. Nothing moves until the test runs frames, so
 * each test sets its conditions, advances the engine and then compares what was recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "foundation/vemo/Wait.h"
#include "foundation/vemo/module/EzLauncher.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Writes a line at each callback, so the order against a routine can be read off. The callbacks
// use lines unchecked, so it must be set before the first frame.
struct Journal : Behaviour {
    std::vector<std::string>* lines = nullptr;
    void OnFixedFrame() override { lines->push_back("fixed"); }
    void OnFrame() override { lines->push_back("frame"); }
    void OnLateFrame() override { lines->push_back("late"); }
};

// Stores unscaled time for both kinds of wait, which makes them comparable. The wait is taken by
// value and so lives in the coroutine, while resumedAt must outlive it.
Routine ResumeAfter(double& resumedAt, engine::WaitForSeconds wait) {
    co_await wait;
    resumedAt = Engine::Current().time().unscaledTime;
}

TEST(VemoWait, ForIsGameTimeAndForRealTimeIsRealTime) {
    testing_support::TestEngine t;
    Behaviour& host = GameObject::Create("host").AddComponent<Behaviour>();
    // -1 marks a routine that has not resumed.
    double game = -1, real = -1;
    Time::SetTimeScale(2);
    host.StartRoutine(ResumeAfter(game, Vemo::Wait::For(1)));
    host.StartRoutine(ResumeAfter(real, Vemo::Wait::ForRealTime(1)));
    t.Seconds(2);
    // At double speed one game second passes in 0.5 real seconds. A routine resumes on a frame,
    // hence the tolerance of one 60th.
    EXPECT_NEAR(game, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(real, 1.0, 1.0 / 60 + 1e-6);

    Time::SetTimeScale(0);
    game = real = -1;
    host.StartRoutine(ResumeAfter(game, Vemo::Wait::For(1)));
    host.StartRoutine(ResumeAfter(real, Vemo::Wait::ForRealTime(1)));
    t.Seconds(5);
    EXPECT_EQ(game, -1);  // game time stands still
    // The clock already stood at 2 s when this wait of 1 s began.
    EXPECT_NEAR(real, 3.0, 1.0 / 60 + 1e-6);
}

Routine AfterFixedAndEndOfFrame(std::vector<std::string>& lines) {
    co_await Vemo::Wait::ForFixedUpdate();
    lines.push_back("after-fixed");
    co_await Vemo::Wait::ForEndOfFrame();
    lines.push_back("end-of-frame");
}

TEST(VemoWait, FixedAndEndOfFrameWaitsResumeAtTheirPointsOfTheFrame) {
    testing_support::TestEngine t;
    std::vector<std::string> lines;
    Journal& journal = GameObject::Create("journal").AddComponent<Journal>();
    journal.lines = &lines;
    t.Frames(1, 0.001f);  // started, no fixed step yet
    // Drops the lines of the starting frame.
    lines.clear();
    journal.StartRoutine(AfterFixedAndEndOfFrame(lines));
    t.Frames(1, 0.02f);  // exactly one fixed step
    EXPECT_EQ(lines, (std::vector<std::string>{"fixed", "after-fixed", "frame", "late", "end-of-frame"}));
    EXPECT_EQ(&Vemo::Wait::ForFixedUpdate(), &Vemo::Wait::ForFixedUpdate());  // one shared object
}

// ---- launcher

struct FakeModule : Vemo::Module::Launcher::ILauncher {
    float progress = 0;
    GameObject* launchedWith = nullptr;
    float GetProgress() override { return progress; }
    void Launch(GameObject& go) override { launchedWith = &go; }
};

struct EzLauncherTest : ::testing::Test {
    testing_support::TestEngine t;
    std::vector<float> reports;
    void SetUp() override {
        // Added before any launch, so the first report is not missed.
        Vemo::Module::EzLauncher::onProgress().Add([this](float p) { reports.push_back(p); });
    }
};

TEST_F(EzLauncherTest, AnEmptyLaunchMakesThePersistentLauncherAndReportsNothing) {
    Vemo::Module::EzLauncher::Launch({});
    GameObject* go = GameObject::Find("EzLauncher");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->scene()->IsPersistentScene());
    t.Frames(3);
    EXPECT_TRUE(reports.empty());
    // With no modules the total is 0, so there is no mean to report.
    EXPECT_EQ(Vemo::Module::EzLauncher::TotalProgress(), 0);
}

TEST_F(EzLauncherTest, ReportsTheMeanProgressEachFrameUntilEveryModuleIsDone) {
    auto a = std::make_shared<FakeModule>();
    auto b = std::make_shared<FakeModule>();
    Vemo::Module::EzLauncher::Launch({a, b});
    GameObject* host = GameObject::Find("EzLauncher");
    EXPECT_EQ(a->launchedWith, host);
    EXPECT_EQ(b->launchedWith, host);
    // The total is the number of modules, each counting up to 1.
    EXPECT_EQ(Vemo::Module::EzLauncher::TotalProgress(), 2);

    a->progress = 0.5f;
    t.Frames(1);
    a->progress = 1;
    b->progress = 0.5f;
    t.Frames(1);
    // Current progress is the sum, 1 + 0.5, while the reports divide it by the total and give
    // 0.75.
    EXPECT_EQ(Vemo::Module::EzLauncher::CurrentProgress(), 1.5f);
    b->progress = 1;
    // Three frames add just one report, since reporting stops once the mean has reached 1.
    t.Frames(3);
    EXPECT_EQ(reports, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_EQ(Vemo::Module::EzLauncher::CurrentProgress(), 2.0f);

    // A new launch reuses the object and reports again.
    auto c = std::make_shared<FakeModule>();
    Vemo::Module::EzLauncher::Launch({c});
    t.Frames(1);
    // The new module stands at 0, so nothing of the finished launch carries over.
    EXPECT_EQ(reports.back(), 0.0f);
    EXPECT_EQ(GameObject::FindObjectsOfType<Vemo::Module::EzLauncher>().size(), 1u);
}

}  // namespace
