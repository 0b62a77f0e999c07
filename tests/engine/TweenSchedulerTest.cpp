/*
 * Drives a tween scheduler directly, without an engine, to pin down timing, loops, callbacks,
 * handles and the ways to stop a tween. Each frame hands the scheduler a scaled and a real time
 * step, and the tweens write through setters into the fixture's x or into locals of the test,
 * while callbacks append to a list whose order is compared at the end. Those captures are by
 * reference, so a variable has to last for as long as the scheduler is updated with its tween
 * still playing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/tween/TweenScheduler.h"

using namespace engine;

namespace {

// A simulated clock: frames of dt, scaled time following the time scale.
class TweenSchedulerTest : public ::testing::Test {
protected:
    TweenScheduler tweens;
    float timeScale = 1;
    float x = 0;
    std::vector<std::string> events;

    // Update gets the scaled step first and the real one second; timeScale acts only on the first,
    // which is what parts scaled from unscaled tweens. The frame count is rounded so that an
    // inexact division does not lose a frame.
    void Run(float seconds, float dt = 0.125f) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) tweens.Update(dt * timeScale, dt);
    }
    Tween MoveX(float to, float duration) {
        return tweens.To([this] { return x; }, [this](float v) { x = v; }, to, duration).SetEase(Ease::Linear);
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

TEST_F(TweenSchedulerTest, ValueTweenStartsWhereTheValueIsAndEndsExactlyOnTarget) {
    x = 2;
    int updates = 0;
    // From 2 to 10 in 1 s gives 2 + 8 * 0.25 = 4 and later 2 + 8 * 0.75 = 8. The 8 updates are one
    // for each 0.125 s frame, the last one included.
    Tween t = MoveX(10, 1).OnStart(Note("start")).OnComplete(Note("complete")).OnUpdate([&] { ++updates; });
    EXPECT_EQ(x, 2);  // nothing happens before the first update
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 4);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 8);
    EXPECT_TRUE(t.IsPlaying());
    Run(0.25f);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(updates, 8);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
    EXPECT_FALSE(t.IsActive());
    Run(1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenSchedulerTest, EveryValueTypeInterpolates) {
    Vector2 v2{0, 0};
    Vector3 v3{1, 1, 1};
    Color c{0, 0, 0, 0};
    tweens.To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(4, -2), 1).SetEase(Ease::Linear);
    tweens.To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(3, 5, -1), 1).SetEase(Ease::Linear);
    tweens.To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 1), 1).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(v2, Vector2(2, -1));
    EXPECT_EQ(v3, Vector3(2, 3, 0));
    EXPECT_EQ(c, Color(0.5f, 0.25f, 0, 0.5f));
}

TEST_F(TweenSchedulerTest, DefaultEaseIsOutQuadAndCustomCurvesAreUsedAsGiven) {
    float y = 0, z = 0;
    // With no ease set, half time gives 1 - (1 - 0.5)^2 = 0.75.
    tweens.To([&] { return y; }, [&](float v) { y = v; }, 1, 1);
    // A designer's curve may leave [0, 1]; it is not clipped.
    tweens.To([&] { return z; }, [&](float v) { z = v; }, 1, 1).SetEase([](float t) { return 2 * t * t; });
    Run(0.5f);
    EXPECT_FLOAT_EQ(y, 0.75f);
    EXPECT_FLOAT_EQ(z, 0.5f);
    Run(0.5f);
    // The curve's last value decides where the tween ends, not the target alone: 0 + (1 - 0) * 2 =
    // 2.
    EXPECT_FLOAT_EQ(z, 2);
}

TEST_F(TweenSchedulerTest, DelayWaitsAndReadsTheStartValueWhenItEnds) {
    MoveX(10, 1).SetDelay(0.5f).OnStart(Note("start"));
    Run(0.25f);
    x = 6;  // changed while the tween waits
    Run(0.25f);
    // The start comes in the frame that ends the delay, where x is read as 6 and has not moved
    // yet. Half way it is then 6 + (10 - 6) * 0.5 = 8.
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    EXPECT_EQ(x, 6);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 8);
}

TEST_F(TweenSchedulerTest, FiniteLoops) {
    struct Case {
        LoopType type;
        float at1_25, at2;
    };
    // At 1.25 s the second loop is a quarter through: Restart is at 0.25 again, Yoyo at 1 - 0.25,
    // and Incremental goes on from the first end to 1 + 0.25.
    for (Case c : {Case{LoopType::Restart, 0.25f, 1}, Case{LoopType::Yoyo, 0.75f, 0}, Case{LoopType::Incremental, 1.25f, 2}}) {
        // Each tween reads its start from x, which the case before may have left at 1, so it has
        // to go back to 0.
        x = 0;
        int completions = 0;
        Tween t = MoveX(1, 1).SetLoops(2, c.type).OnComplete([&] { ++completions; });
        Run(1.25f);
        EXPECT_FLOAT_EQ(x, c.at1_25) << static_cast<int>(c.type);
        EXPECT_EQ(completions, 0);
        Run(0.75f);
        EXPECT_FLOAT_EQ(x, c.at2) << static_cast<int>(c.type);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenSchedulerTest, EndlessLoopsNeverCompleteUntilCompletedByHand) {
    Tween t = MoveX(1, 1).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
    Run(10.5f);
    // Loop 10, counted from 0, plays forwards. Half way the value is 0.5 in either direction, so
    // it is the completion below, ending at 0 and not at 1, that shows which way the loop ran.
    EXPECT_FLOAT_EQ(x, 0.5f);
    Run(1);
    EXPECT_FLOAT_EQ(x, 0.5f);  // loop 11 plays backwards
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_TRUE(events.empty());
    // Completing ends the current (backward) loop.
    t.Complete();
    EXPECT_EQ(x, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenSchedulerTest, KillWithCompleteJumpsToTheEndAndRunsTheCompletion) {
    Tween t = MoveX(10, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
    Run(0.25f);
    // Works between updates: the end value, the completion and the kill callback all come during
    // the call, in that order.
    t.Kill(true);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenSchedulerTest, KillWithoutCompleteStopsWhereItIs) {
    Tween t = MoveX(10, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
    Run(0.25f);
    t.Kill();
    Run(1);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
    // The handle stays safe to use and does nothing.
    t.Kill(true);
    t.Restart();
    t.Complete();
    t.Play();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenSchedulerTest, KillingATweenThatHasNotStartedRunsItsStartAndEndOnComplete) {
    MoveX(10, 1).SetDelay(5).OnStart(Note("start")).OnComplete(Note("complete"));
    // The tween is still in its 5 s delay. The rest of the delay is skipped, and the start
    // callback still comes before the completion.
    EXPECT_EQ(tweens.KillEverything(true), 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenSchedulerTest, WithoutAutoKillACompleteTweenStaysAndRestarts) {
    x = 1;
    Tween t = MoveX(5, 1).SetAutoKill(false).OnStart(Note("start")).OnComplete(Note("complete"));
    Run(1.5f);
    EXPECT_EQ(x, 5);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    // Rewinds x during the call, with no update needed. OnStart is not called a second time, so
    // the list ends up with one start and two completions.
    t.Restart();
    EXPECT_EQ(x, 1);  // back at the start value read the first time
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 3);
    Run(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete", "complete"}));
}

TEST_F(TweenSchedulerTest, PauseHoldsAndPlayResumes) {
    Tween t = MoveX(1, 1);
    Run(0.25f);
    t.Pause();
    // Time spent paused is not made up later: 0.25 s before and 0.25 s after give 0.5.
    Run(1);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    t.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenSchedulerTest, UnscaledTweensPlayWhileTheTimeScaleIsZero) {
    float scaled = 0;
    tweens.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1);
    Tween unscaled = MoveX(1, 1).SetUpdate(true).OnComplete(Note("complete"));
    timeScale = 0;
    Run(1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(scaled, 0);
    timeScale = 0.5f;
    Run(1);
    // 1 s at half speed is 0.5 s of scaled time, where the default ease gives 0.75. The second
    // spent at scale 0 added nothing.
    EXPECT_FLOAT_EQ(scaled, 0.75f);
}

TEST_F(TweenSchedulerTest, FromValuesAreShownAtOnce) {
    x = 3;
    MoveX(7, 1).From();  // from 7 back to 3
    EXPECT_EQ(x, 7);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
    float y = 1;
    // With a value, From moves the start and keeps the end: y jumps to 0 and climbs to 1.
    tweens.To([&] { return y; }, [&](float v) { y = v; }, 1, 1).SetEase(Ease::Linear).From(0.0f);
    EXPECT_EQ(y, 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    // A value of another type is refused.
    LogCapture log;
    MoveX(1, 1).From(Vector3(1, 1, 1));
    EXPECT_TRUE(log.Contains("another type"));
}

TEST_F(TweenSchedulerTest, RelativeEndsAreAddedToTheStart) {
    x = 4;
    MoveX(2, 1).SetRelative();
    Run(1);
    EXPECT_EQ(x, 6);
}

TEST_F(TweenSchedulerTest, TweensOfADeadTargetStopWithoutCallingBack) {
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> life = owner;
    // Holds a weak pointer, as a shared one would keep the target alive.
    auto alive = [life] { return !life.expired(); };
    Tween a = MoveX(10, 1).SetTarget(owner.get(), alive).OnUpdate(Note("update")).OnComplete(Note("complete")).OnKill(Note("kill"));
    float y = 0;
    Tween b = tweens.To([&] { return y; }, [&](float v) { y = v; }, 1, 1).SetEase(Ease::Linear).SetTarget(owner.get(), alive).OnKill(Note("kill"));
    Run(0.5f);
    events.clear();
    // Taken before the reset and used only as a key for the lookup; what it pointed to is gone by
    // then.
    const void* key = owner.get();
    owner.reset();
    b.Kill(true);  // no completion, no kill callback: the target is gone
    Run(1);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(tweens.IsTweening(key));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenSchedulerTest, KillAllTouchesOnlyThatTarget) {
    int first = 0, second = 0;
    float y = 0;
    MoveX(10, 1).SetTarget(&first).OnComplete(Note("x"));
    tweens.To([&] { return y; }, [&](float v) { y = v; }, 10, 1).SetTarget(&first).OnComplete(Note("y"));
    Tween other = MoveX(3, 1).SetDelay(10).SetTarget(&second);
    Run(0.5f);
    EXPECT_TRUE(tweens.IsTweening(&first));
    EXPECT_EQ(tweens.KillAll(&first, true), 2);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"x", "y"}));
    EXPECT_FALSE(tweens.IsTweening(&first));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(tweens.KillAll(&first), 0);
}

TEST_F(TweenSchedulerTest, CompleteAllEndsATargetsTweensAndKeepsTheOnesThatDoNotAutoKill) {
    int first = 0, second = 0;
    float y = 0, z = 0;
    Tween kept = MoveX(10, 1).SetTarget(&first).SetAutoKill(false).OnComplete(Note("x")).OnKill(Note("killed"));
    tweens.To([&] { return y; }, [&](float v) { y = v; }, 4, 1).SetTarget(&first).OnComplete(Note("y"));
    Tween other = tweens.To([&] { return z; }, [&](float v) { z = v; }, 4, 1).SetTarget(&second);
    Run(0.25f);
    // Counts the tweens it ends, so the one kept by SetAutoKill(false) counts now but not in the
    // second call. It is completed and not killed, so no killed note appears.
    EXPECT_EQ(tweens.CompleteAll(&first), 2);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(events, (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(kept.IsActive());  // complete, waiting to be restarted
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_EQ(tweens.CompleteAll(&first), 0);  // nothing left to end
    kept.Restart();
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 5);
    // z ran 0.75 s in all and stands at 4 * (1 - 0.25^2) = 3.75; neither CompleteAll nor the
    // restart touched it.
    EXPECT_LT(z, 4);
    EXPECT_TRUE(other.IsPlaying());
}

TEST_F(TweenSchedulerTest, ById) {
    float y = 0;
    Tween shake = MoveX(10, 1).SetId("shake");
    Tween plain = tweens.To([&] { return y; }, [&](float v) { y = v; }, 10, 1).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_EQ(tweens.Pause("shake"), 1);
    EXPECT_EQ(tweens.Pause("shake"), 0);  // paused already
    EXPECT_EQ(tweens.Pause(""), 0);       // no id reaches nothing, not every tween without one
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FLOAT_EQ(y, 5);
    EXPECT_EQ(tweens.Play("shake"), 1);
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_EQ(tweens.Kill("nothing"), 0);
    EXPECT_EQ(tweens.Kill("shake", true), 1);
    EXPECT_EQ(x, 10);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_TRUE(plain.IsPlaying());
    EXPECT_EQ(tweens.Kill(""), 0);
}

TEST_F(TweenSchedulerTest, CallbacksMayMakeAndKillTweens) {
    float y = 0, z = 0;
    Tween zTween = tweens.To([&] { return z; }, [&](float v) { z = v; }, 1, 1).SetEase(Ease::Linear);
    Tween made;
    MoveX(1, 0.5f).OnUpdate([&] {
        // x gets to 0.5 at 0.25 s. The z tween was made first and has had its step in that pass,
        // so z stops at 0.25 and not at 0.125. In later frames Kill meets a dead handle and does
        // nothing.
        if (x >= 0.5f) zTween.Kill();
    }).OnComplete([&] {
        // Made during the pass: it waits for the next one.
        made = tweens.To([&] { return y; }, [&](float v) { y = v; }, 1, 0.5f).SetEase(Ease::Linear);
    });
    Run(0.25f);
    EXPECT_FLOAT_EQ(z, 0.25f);
    EXPECT_FALSE(zTween.IsActive());
    Run(0.25f);
    EXPECT_FLOAT_EQ(z, 0.25f);
    EXPECT_TRUE(made.IsActive());
    EXPECT_EQ(y, 0);
    Run(0.25f);
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenSchedulerTest, ATweenMayKillOrCompleteItselfFromItsOwnCallbacks) {
    Tween self;
    // self is captured by reference while still empty. That works because the callback first runs
    // in an update, and by then the assignment is done.
    self = MoveX(10, 1).OnUpdate([&] {
        if (x >= 2.5f) self.Kill(true);
    }).OnComplete(Note("complete")).OnKill(Note("kill"));
    Run(0.25f);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));

    events.clear();
    float y = 0;
    Tween stopper;
    stopper = tweens.To([&] { return y; }, [&](float v) { y = v; }, 1, 1).OnUpdate([&] { stopper.Kill(); }).OnComplete(Note("complete"));
    Run(1);
    EXPECT_FALSE(stopper.IsActive());
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenSchedulerTest, RestartFromTheCompletionLoopsByHand) {
    int rounds = 0;
    Tween t;
    // A restart from the completion keeps the tween from being removed, although it auto-kills.
    // Rounds end at 0.5, 1 and 1.5 s; the third does not restart, and the tween goes.
    t = MoveX(1, 0.5f).OnComplete([&] {
        if (++rounds < 3) t.Restart();
    });
    Run(0.75f);
    EXPECT_EQ(rounds, 1);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Run(1);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenSchedulerTest, AFailingCallbackIsLoggedAndTheOthersPlayOn) {
    LogCapture log;
    MoveX(1, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    float y = 0;
    // Made after the failing tween and ending in the same frame, so y gets to 1 only if the
    // exception does not break off the pass.
    tweens.To([&] { return y; }, [&](float v) { y = v; }, 1, 0.25f);
    Run(0.25f);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(y, 1);
    tweens.Update(0.125f, 0.125f);  // the next pass runs normally
}

TEST_F(TweenSchedulerTest, HandlesOutliveTheirTweensAndTheScheduler) {
    Tween dangling;
    {
        auto local = std::make_unique<TweenScheduler>();
        dangling = local->To([&] { return x; }, [&](float v) { x = v; }, 1, 1);
        local->Update(0.5f, 0.5f);
        EXPECT_TRUE(dangling.IsActive());
    }
    EXPECT_FALSE(dangling.IsActive());
    dangling.Kill(true);
    // Setters on a dead handle still return one that can be chained.
    dangling.SetDelay(1).OnComplete(Note("never"));
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenSchedulerTest, PunchSwingsAroundTheStartAndReturnsToIt) {
    Vector3 p{1, 1, 0};
    float least = 1, most = 1;
    tweens.Punch([&] { return p; }, [&](Vector3 v) {
        p = v;
        least = std::min(least, v.x);
        most = std::max(most, v.x);
    }, Vector3(1, 0, 0), 1, 4, 0);
    Run(0.125f);
    EXPECT_GT(p.x, 1);  // the first swing goes the punch's way
    EXPECT_EQ(p.y, 1);
    // Finer steps than before, so that the extremes seen by the setter come close to the true
    // peaks of the swings.
    Run(0.875f, 1.0f / 64);
    EXPECT_EQ(p, Vector3(1, 1, 0));
    EXPECT_GT(most, 1.5f);
    EXPECT_GE(least, 1);  // no elasticity: never past the start
}

TEST_F(TweenSchedulerTest, ShakeStaysWithinItsStrengthEndsAtTheStartAndFollowsTheSeed) {
    auto path = [&](std::uint32_t seed) {
        // Set before the shake is made, so that two calls with one seed draw the same random
        // numbers.
        tweens.SetRandomSeed(seed);
        Vector3 p{5, 5, 0};
        std::vector<Vector3> seen;
        tweens.Shake([&] { return p; }, [&](Vector3 v) {
            p = v;
            seen.push_back(v);
        }, 1, Vector3(2, 1, 0), 10, 90);
        // Plays the shake to its end before returning: its accessors refer to p and seen, which
        // are gone after the call.
        Run(1, 1.0f / 32);
        EXPECT_EQ(p, Vector3(5, 5, 0));
        for (Vector3 v : seen) {
            EXPECT_LE(std::abs(v.x - 5), 2.0f + 1e-4f);
            EXPECT_LE(std::abs(v.y - 5), 1.0f + 1e-4f);
            EXPECT_EQ(v.z, 0);
        }
        return seen;
    };
    auto first = path(7);
    EXPECT_EQ(first, path(7));
    EXPECT_NE(first, path(8));
}

}  // namespace
