/*
 * Builds sequences of tweens, intervals and callbacks and checks when each part runs on the shared
 * timeline, through loops, kills, dead targets and nesting. The fixture keeps a clock of its own
 * beside the scheduler, and notes carry its reading, so one comparison of the list covers both
 * order and time. A sequence is put together before its first update; after that it takes no more
 * parts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/tween/TweenScheduler.h"

using namespace engine;

namespace {

class TweenSequenceTest : public ::testing::Test {
protected:
    TweenScheduler tweens;
    float timeScale = 1, now = 0, x = 0, y = 0;
    std::vector<std::string> events;

    void Run(float seconds, float dt = 0.125f) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) {
            // Advanced before the update, so a note made during it carries the time of the frame's
            // end. It counts real time and ignores timeScale.
            now += dt;
            tweens.Update(dt * timeScale, dt);
        }
    }
    Tween Move(float& value, float to, float duration) {
        // The accessors refer to value itself, so it must outlive the tween's play.
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, to, duration).SetEase(Ease::Linear);
    }
    // Records what happened and when.
    std::function<void()> Note(std::string what) {
        // to_string writes six decimals and five characters are kept, so 1.5 becomes 1.500; this
        // suits times below 10.
        return [this, what] { events.push_back(what + "@" + std::to_string(now).substr(0, 5)); };
    }
    using Events = std::vector<std::string>;
};

TEST_F(TweenSequenceTest, ChildrenAndCallbacksRunAtTheirPlaceOnTheTimeline) {
    Sequence s = tweens.NewSequence();
    s.Append(Move(x, 1, 1).OnStart(Note("x start")).OnComplete(Note("x end")))
        .AppendCallback(Note("after x"))
        .Append(Move(y, 1, 0.5f).OnStart(Note("y start")))
        .InsertCallback(0.25f, Note("quarter"))
        .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0);
    Run(1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    // The quarter callback was added last but runs by its time. What falls together on 1 s keeps
    // the order of the timeline: the end of x, the callback, the start of y.
    EXPECT_EQ(events, (Events{"x start@0.125", "quarter@0.250", "x end@1.000", "after x@1.000", "y start@1.000",
                              "done@1.500"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, JoinInsertAndIntervalsPlaceChildren) {
    float z = 0;
    Sequence s = tweens.NewSequence();
    s.Append(Move(x, 1, 1))
        .Join(Move(y, 1, 0.5f))       // with x, from 0
        .AppendInterval(0.5f)         // 1.0 .. 1.5 nothing
        .Insert(0.5f, Move(z, 1, 0.5f))
        .PrependInterval(1);          // everything one second later
    // After the shift x runs from 1 to 2, y from 1 to 1.5, z from 1.5 to 2 and the interval from 2
    // to 2.5.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Run(1);
    EXPECT_EQ(x + y + z, 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(z, 0);
    Run(0.5f);
    EXPECT_EQ(z, 1);
    EXPECT_TRUE(s.IsPlaying());  // the interval still runs
    Run(0.5f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, AChildsDelayAndLoopsTakeTheirPlace) {
    Sequence s = tweens.NewSequence();
    s.Append(Move(x, 1, 0.5f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo)).Append(Move(y, 1, 0.5f));
    // The delay counts once and each loop in full: 0.25 + 2 * 0.5 = 1.25 s for x, then 0.5 s for
    // y.
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);  // on its way back
    Run(0.5f);
    EXPECT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenSequenceTest, AppendedTweensOfOneValueChainFromWhereTheLastEnded) {
    Sequence s = tweens.NewSequence();
    // Each child reads its start when its turn comes, not when it is appended: 0 to 4, 4 to 2,
    // then 2 to 2 + 3 = 5.
    s.Append(Move(x, 4, 1)).Append(Move(x, 2, 1)).Append(Move(x, 3, 1).SetRelative());
    Run(1.5f);
    EXPECT_FLOAT_EQ(x, 3);
    Run(1.5f);
    EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(TweenSequenceTest, EndlessUnscaledLoopRunsItsTimeZeroCallbackEveryLoop) {
    // The pulsing button: a callback at 0 and one at 0.25 of a 0.5 s loop, while paused.
    int grow = 0, shrink = 0;
    Sequence s = tweens.NewSequence();
    // The callback at 0.25 stretches the sequence to 0.25 s and the interval goes behind it, which
    // makes the loop 0.5 s.
    s.InsertCallback(0, [&] { ++grow; }).InsertCallback(0.25f, [&] { ++shrink; }).AppendInterval(0.25f);
    s.SetLoops(-1).SetUpdate(true);
    timeScale = 0;
    Run(0.125f);
    EXPECT_EQ(grow, 1);
    Run(1.875f);
    EXPECT_EQ(grow, 5);  // 0, 0.5, 1, 1.5 and 2
    EXPECT_EQ(shrink, 4);
    EXPECT_TRUE(s.IsPlaying());
    // Completing one big jump still runs each loop's callbacks once.
    Run(2, 2);
    EXPECT_EQ(grow, 9);
    EXPECT_EQ(shrink, 8);
}

TEST_F(TweenSequenceTest, RestartLoopsRewindTheChildren) {
    Sequence s = tweens.NewSequence();
    s.Append(Move(x, 1, 0.5f)).Append(Move(y, 1, 0.5f).OnComplete(Note("y"))).SetLoops(2);
    Run(1.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0);  // back at its start for the second loop
    Run(0.75f);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    // A child's own completion runs in every loop, not just at the end of the sequence.
    EXPECT_EQ(events, (Events{"y@1.000", "y@2.000"}));
}

TEST_F(TweenSequenceTest, YoyoPlaysTheTimelineBackwardsAndCallsEachCallbackOncePerPass) {
    Sequence s = tweens.NewSequence();
    s.Append(Move(x, 1, 1)).InsertCallback(0.5f, Note("middle")).InsertCallback(1, Note("end"));
    s.SetLoops(2, LoopType::Yoyo).OnComplete(Note("done"));
    Run(1.25f);
    EXPECT_FLOAT_EQ(x, 0.75f);
    Run(0.75f);
    EXPECT_EQ(x, 0);
    // The end callback lies on the turning point, which both passes share, yet it is called once.
    // On the way back the middle comes at 2 - 0.5 = 1.5 s.
    EXPECT_EQ(events, (Events{"middle@0.500", "end@1.000", "middle@1.500", "done@2.000"}));
}

TEST_F(TweenSequenceTest, KillWithCompleteRunsWhatIsLeft) {
    Sequence s = tweens.NewSequence();
    s.Append(Move(x, 1, 1).OnComplete(Note("x")))
        .AppendCallback(Note("callback"))
        .Append(Move(y, 1, 1))
        .OnComplete(Note("done"))
        .OnKill(Note("kill"));
    Run(0.5f);
    s.Kill(true);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    // All four carry 0.500 because the rest of the timeline is run inside Kill, without the clock
    // moving.
    EXPECT_EQ(events, (Events{"x@0.500", "callback@0.500", "done@0.500", "kill@0.500"}));
}

TEST_F(TweenSequenceTest, KillWithoutCompleteStopsTheChildrenToo) {
    Tween child = Move(x, 1, 1).OnComplete(Note("x"));
    Sequence s = tweens.NewSequence();
    s.Append(child).AppendCallback(Note("callback"));
    Run(0.5f);
    s.Kill();
    Run(1);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenSequenceTest, ACallbackMayKillItsOwnSequenceOrCompleteIt) {
    Sequence a = tweens.NewSequence();
    // The kill sits at time 0, ahead of the move, so x stays 0 and the later callback is dropped.
    // In b, Kill(true) at 0.25 s takes y to its end and still runs what follows.
    a.AppendCallback([&] { a.Kill(); }).Append(Move(x, 1, 1)).AppendCallback(Note("a after"));
    Sequence b = tweens.NewSequence();
    b.InsertCallback(0.25f, [&] { b.Kill(true); }).Append(Move(y, 1, 1)).AppendCallback(Note("b after"));
    Run(0.5f);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(events, (Events{"b after@0.250"}));
}

TEST_F(TweenSequenceTest, AChildOfADeadTargetStopsTheSequenceSilently) {
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> life = owner;
    Sequence s = tweens.NewSequence();
    // Only this child has a target whose life is watched; y has none, yet it stops at 0.5 too, as
    // the whole sequence ends.
    s.Append(Move(x, 1, 1).SetTarget(owner.get(), [life] { return !life.expired(); }).OnComplete(Note("x")))
        .Join(Move(y, 1, 1))
        .AppendCallback(Note("after"))
        .OnComplete(Note("done"))
        .OnKill(Note("kill"));
    Run(0.5f);
    owner.reset();
    Run(1);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, NestedSequencesPlayInside) {
    Sequence inner = tweens.NewSequence();
    // Placed at 0.5 s in outer, so its callback at 0.25 comes at 0.75 and its end at 1.
    inner.AppendInterval(0.25f).AppendCallback(Note("inner")).Append(Move(y, 1, 0.25f));
    Sequence outer = tweens.NewSequence();
    outer.Append(Move(x, 1, 0.5f)).Append(inner).AppendCallback(Note("outer"));
    Run(1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(events, (Events{"inner@0.750", "outer@1.000"}));
}

TEST_F(TweenSequenceTest, WhatCannotBeAddedIsRefused) {
    LogCapture log;
    Tween started = Move(x, 1, 1);
    Run(0.125f);
    Sequence s = tweens.NewSequence();
    s.Append(started).Append(s);
    EXPECT_FLOAT_EQ(s.Duration(), 0);
    Tween endless = Move(y, 1, 0.5f).SetLoops(-1);
    s.Append(endless);
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);  // played once inside
    Sequence other = tweens.NewSequence();
    other.Append(endless);                // already in s
    EXPECT_FLOAT_EQ(other.Duration(), 0);
    Run(0.125f);
    s.AppendInterval(1);                  // s plays already
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    // Four additions were refused: the started tween, s in itself, endless in a second sequence,
    // and the interval during play. The count is a lower bound, so further messages do not fail
    // the test.
    EXPECT_GE(log.Count("Sequence:"), 4);
    EXPECT_TRUE(started.IsActive());      // refused tweens play on by themselves
}

}  // namespace
