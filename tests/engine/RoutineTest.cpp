/*
 * Runs coroutines on a simulated engine and checks in which frame they start, resume and end. A
 * test starts a routine on a Host, steps the engine by frames or seconds, and then looks at what
 * the body wrote through references or at the routine's handle. The body runs inside StartRoutine
 * up to its first real suspension, so counts include work done before any frame.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

struct Host : Behaviour {};

// Members are built in this order and destroyed in reverse: the engine exists before the host is
// created, and the log outlives the engine whose routines write to it.
struct RoutineTest : ::testing::Test {
    std::vector<std::string> log;
    testing_support::TestEngine t;
    Host& host = GameObject::Create("host").AddComponent<Host>();
};

// Both references are used after StartRoutine has returned, so the caller's variables must outlive
// the routine.
Routine Steps(std::vector<std::string>& log, bool& flag) {
    log.push_back("begin");
    co_await Until([&] { return true; });  // holds already: no suspension
    log.push_back("after-until");
    co_await NextFrame();
    log.push_back("next-frame");
    co_await Until([&] { return flag; });
    log.push_back("flag");
}

TEST_F(RoutineTest, StartsEagerlyAndDoesNotSuspendOnAWaitThatHolds) {
    bool flag = false;
    host.StartRoutine(Steps(log, flag));
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "after-until"}));
    t.Frames(1);
    EXPECT_EQ(log.back(), "next-frame");
    // The unmet condition holds the routine for three frames; setting the flag takes effect only
    // in the next frame.
    t.Frames(3);
    EXPECT_EQ(log.size(), 3u);
    flag = true;
    t.Frames(1);
    EXPECT_EQ(log.back(), "flag");
}

Routine Timed(double& resumedAt, float seconds, bool real) {
    if (real) co_await WaitForSeconds{seconds, true};
    else co_await WaitForSeconds{seconds};
    // Records unscaled time, so that waits on either clock can be compared.
    resumedAt = Engine::Current().time().unscaledTime;
}

struct TimeCase { float scale; bool real; double expect; };

TEST_F(RoutineTest, ScaledAndRealWaitsUnderTimeScale) {
    // 1 s of waiting at 60 frames per second of real time.
    for (TimeCase c : {TimeCase{1, false, 1.0}, TimeCase{2, false, 0.5}, TimeCase{0, true, 1.0}, TimeCase{2, true, 1.0}}) {
        // An engine of its own for each case, so the time read on resuming is the length of the
        // wait: 1 s at scale 2 passes in 0.5 s. The result may be one frame off, as routines
        // resume on frames.
        testing_support::TestEngine e;
        Host& h = GameObject::Create("h").AddComponent<Host>();
        Time::SetTimeScale(c.scale);
        double at = -1;
        h.StartRoutine(Timed(at, 1.0f, c.real));
        e.Seconds(3);
        EXPECT_NEAR(at, c.expect, 1.0 / 60 + 1e-6) << "scale " << c.scale << " real " << c.real;
    }
}

TEST_F(RoutineTest, ScaledWaitNeverEndsWhileTimeScaleIsZero) {
    Time::SetTimeScale(0);
    double at = -1;
    host.StartRoutine(Timed(at, 0.5f, false));
    t.Seconds(10);
    EXPECT_EQ(at, -1);
    Time::SetTimeScale(1);
    // The 10 frozen seconds count for nothing, so the whole 0.5 s still has to pass.
    t.Seconds(0.6);
    EXPECT_GT(at, 10);
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child-start");
    co_await NextFrame();
    co_await NextFrame();
    log.push_back("child-end");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent-start");
    co_await Child(log);
    log.push_back("parent-after-child");
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItsEnd) {
    host.StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
    t.Frames(1);
    EXPECT_EQ(log.size(), 2u);
    // The child ends in its second frame and the parent goes on in that same frame, without losing
    // another.
    t.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-after-child"}));
}

Routine Forever(int& ticks) {
    while (true) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, StopsWithItsOwnerAndWhenStopped) {
    int a = 0, b = 0, c = 0;
    host.StartRoutine(Forever(a));
    Host& other = GameObject::Create("other").AddComponent<Host>();
    other.StartRoutine(Forever(b));
    auto handle = host.StartRoutine(Forever(c));
    t.Frames(2);
    // One tick at the start and one for each of the two frames.
    EXPECT_EQ(a, 3);
    host.StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    host.gameObject().SetActive(false);  // deactivation stops the owner's routines
    Destroy(other.gameObject());
    t.Frames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(b, 4);  // ran in the frame it was destroyed in
    host.gameObject().SetActive(true);
    t.Frames(2);
    EXPECT_EQ(a, 3);  // a stopped routine does not come back
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("broken step");
}

TEST_F(RoutineTest, ARoutineThatThrowsEndsAndIsLogged) {
    auto h = host.StartRoutine(Throws());
    // The exception comes in the first frame and must not escape from Frames; the second frame
    // shows the engine still runs.
    t.Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(t.log().Contains("broken step"));
}

}  // namespace
