/*
 * Plays tweens on transforms, components, materials and plain values through whole engine frames,
 * checking the values they write and that they stop once the thing they write to is gone. Tests
 * start tweens, step the engine by some seconds, then compare the object's state and the notes
 * that callbacks left in a shared list. The tweens live in the scheduler that
 * TweenSystem::Current() gives for the running engine, so its count of active tweens shows what is
 * left over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenMakers.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Something with a colour and something with an alpha of its own, as UI parts have them.
struct Tinted : Component {
    Color tint = Color::White();
    Color color() const { return tint; }
    void SetColor(Color c) { tint = c; }
};
// DOFade works on either shape: here through alpha() and SetAlpha(), in Tinted through the alpha
// of color() and SetColor().
struct Faded : Component {
    float value = 1;
    float alpha() const { return value; }
    void SetAlpha(float a) { value = a; }
};

struct TweenObjectTest : ::testing::Test {
    testing_support::TestEngine t;
    // Members initialise in this order, so the engine in t is up before Create runs, and box binds
    // to the transform of an object that already exists.
    GameObject& go = GameObject::Create("box");
    Transform& box = go.transform();
    std::vector<std::string> events;

    // Rounds to whole frames, 8 to the second: Run(0.25f) computes 2.5 and plays 2. Anything under
    // 1/16 s plays none.
    void Run(float seconds) { t.Frames(static_cast<int>(seconds * 8 + 0.5f), 0.125f); }
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

TEST_F(TweenObjectTest, TheEngineFramePlaysTransformTweens) {
    // Half way, x is 8 * 0.5 = 4 and the scale is 1 + (3 - 1) * 0.5 = 2 on each axis; the linear
    // ease is what makes these plain proportions.
    DOMove(box, Vector3(8, 0, 0), 1).SetEase(Ease::Linear);
    DOScale(box, 3, 1).SetEase(Ease::Linear);
    DOLocalMove(GameObject::Create("other").transform(), Vector3(0, 4, 0), 0.5f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_FLOAT_EQ(box.position().x, 4);
    EXPECT_EQ(box.localScale(), Vector3(2, 2, 2));
    Run(0.5f);
    EXPECT_EQ(box.position(), Vector3(8, 0, 0));
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0);
}

TEST_F(TweenObjectTest, UnscaledScaleRunsWhileTheGameIsPaused) {
    DOScale(box, 0, 0.5f).SetUpdate(true).OnComplete(Note("scaled"));
    // Left on scaled time as the contrast: with the time scale at 0 it gets no time, so x stays 0
    // while the scale tween ends and calls back.
    DOMoveX(box, 5, 0.5f);
    Time::SetTimeScale(0);
    Run(1);
    EXPECT_EQ(box.localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(box.position().x, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"scaled"}));
    Time::SetTimeScale(1);
}

TEST_F(TweenObjectTest, ADestroyedObjectsTweensStopWithoutCallingBack) {
    Tween move = DOMove(box, Vector3(8, 0, 0), 1).OnComplete(Note("complete")).OnKill(Note("kill"));
    Sequence s = TweenSystem::Current().NewSequence();
    s.Append(DOScale(box, 2, 1).OnComplete(Note("scale"))).AppendCallback(Note("sequence"));
    Run(0.5f);
    Destroy(go);
    Run(1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(DOKill(box, true), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenObjectTest, ACallbackThatDestroysTheTargetAtOnceStopsItsOtherTweens) {
    Sequence s = TweenSystem::Current().NewSequence();
    // Three things meet at 0.25 s: the move ends, the callback destroys the box, and the scale
    // would start. Its start note must not appear, so the sequence has to notice the dead target
    // within that same step.
    s.Append(DOMoveX(box, 1, 0.25f))
        .AppendCallback([&] { DestroyImmediate(go); })
        .Append(DOScale(box, 2, 0.25f).OnStart(Note("scale")));
    Run(1);  // the sanitizer catches a write to the freed transform
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenObjectTest, ALoopingSequenceDoesNotRewindADestroyedTarget) {
    Sequence s = TweenSystem::Current().NewSequence();
    // One loop lasts 0.25 + 0.5 = 0.75 s. The box is destroyed at 0.5 s, during the interval, when
    // no child is writing, so only the rewind at 0.75 s could touch it.
    s.Append(DOScale(box, 2, 0.25f)).AppendInterval(0.5f).SetLoops(-1).OnKill(Note("kill"));
    Run(0.5f);
    DestroyImmediate(go);
    Run(1);  // a rewind at the next loop would write to the freed transform
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenObjectTest, DOKillStopsTheObjectsTweensWithOrWithoutTheirEnd) {
    Transform& other = GameObject::Create("other").transform();
    DOMove(box, Vector3(8, 0, 0), 1).OnComplete(Note("move"));
    DOScale(box, 2, 1).OnComplete(Note("scale"));
    DOScale(other, 2, 1).OnComplete(Note("other"));
    Run(0.5f);
    // Returns how many tweens it stopped on this target. Both end notes come during the call, in
    // the order the tweens were made, and the tween on other keeps running.
    EXPECT_EQ(DOKill(box, true), 2);
    EXPECT_EQ(box.position(), Vector3(8, 0, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"move", "scale"}));
    Vector3 stopped = other.localScale();
    EXPECT_EQ(DOKill(other), 1);
    Run(1);
    EXPECT_EQ(other.localScale(), stopped);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(TweenObjectTest, RotateTakesTheShortWayUnlessToldOtherwise) {
    box.SetRotation(Quaternion::Euler(0, 0, 170));
    // From 170 to -170 the short way is 20 degrees through 180, so half time is at 180. The check
    // takes the absolute value because 180 and -180 are the same turn.
    DORotate(box, Vector3(0, 0, -170), 1).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(std::abs(box.rotation().EulerZ()), 180, 0.01f);
    Run(0.5f);
    EXPECT_NEAR(box.rotation().EulerZ(), -170, 0.01f);

    Transform& spinner = GameObject::Create("spinner").transform();
    // As orientations 0 and 360 are equal, and the short way would be no turn at all;
    // FastBeyond360 goes through the whole angle, 90 degrees by 0.25 s.
    DOLocalRotate(spinner, Vector3(0, 0, 360), 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_NEAR(spinner.localRotation().EulerZ(), 90, 0.01f);
    Run(0.25f);
    EXPECT_NEAR(std::abs(spinner.localRotation().EulerZ()), 180, 0.01f);
}

TEST_F(TweenObjectTest, FadeAndColourTweensOfComponents) {
    auto& tinted = go.AddComponent<Tinted>();
    auto& faded = go.AddComponent<Faded>();
    DOFade(tinted, 0, 1).SetEase(Ease::Linear);
    DOFade(faded, 0, 1).SetEase(Ease::Linear);
    // Runs on a component of another object, so the DOKill counts below also show that it is not
    // reached.
    DOColor(GameObject::Create("c").AddComponent<Tinted>(), Color(0, 0, 0, 1), 1);
    Run(0.5f);
    EXPECT_EQ(tinted.tint, Color(1, 1, 1, 0.5f));
    EXPECT_FLOAT_EQ(faded.value, 0.5f);
    EXPECT_EQ(DOKill(tinted), 1);  // the component is the target, not its object
    EXPECT_EQ(DOKill(faded), 1);
}

TEST_F(TweenObjectTest, AMaterialsColourPropertyTweensUntilTheMaterialIsGone) {
    auto flash = std::make_shared<Material>("_OverlayColor");
    flash->SetColor("_OverlayColor", Color(0, 0, 0, 1));
    DOColor(flash, "_OverlayColor", Color(1, 1, 1, 1), 1).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(flash->GetColor("_OverlayColor"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(flash->color(), Color::White()) << "only the named property moves";
    EXPECT_EQ(DOKill(*flash), 1);

    DOColor(flash, "_OverlayColor", Color(0, 0, 0, 1), 1).OnComplete(Note("complete"));
    Run(0.5f);
    // Drops the test's reference half way through. If the tween held a strong one of its own, it
    // would play to its end and leave the complete note.
    flash.reset();
    Run(1);  // the setter would write to a freed material
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0);
}

TEST_F(TweenObjectTest, DOValueTiesAnyValueToAnOwnersLife) {
    auto& faded = go.AddComponent<Faded>();
    Faded* raw = &faded;
    // The accessors hold a bare pointer that cannot tell when the component is gone; the Ref given
    // as owner is what ties the tween to its life.
    DOFloat(Ref<Faded>(faded), [raw] { return raw->value; }, [raw](float v) { raw->value = v; }, 0, 1)
        .OnComplete(Note("complete"));
    Run(0.5f);
    DestroyImmediate(faded);
    Run(1);  // the setter would write to a freed component
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenObjectTest, PunchAndShakeReturnToWhereTheyStarted) {
    box.SetLocalScale(Vector3(1, 1, 1));
    DOPunchScale(box, Vector3(0.5f, 0.5f, 0), 0.5f);
    Transform& shaken = GameObject::Create("shaken").transform();
    DOShakePosition(shaken, 0.5f, Vector3(3, 3, 0));
    Run(0.25f);
    EXPECT_NE(box.localScale(), Vector3(1, 1, 1));
    Run(0.25f);
    EXPECT_EQ(box.localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(shaken.localPosition(), Vector3(0, 0, 0));
}

// A gift that shakes and a badge that punches turn about z only, within the strength, from the
// turn they had, and come back to it; the shake's vibrato sets how often it changes direction.
TEST_F(TweenObjectTest, RotationShakeAndPunchTurnAboutZAroundTheStartAndReturn) {
    box.SetLocalEulerZ(30);
    Transform& badge = GameObject::Create("badge").transform();
    badge.SetLocalEulerZ(-10);
    DOShakeRotation(box, 1.25f, Vector3(0, 0, 9), 10, 120, false);
    DOPunchRotation(badge, Vector3(0, 0, 20), 1, 4, 0.5f);
    float least = 30, most = 30, badgeMost = -10;
    int turns = 0;
    float last = 30, lastStep = 0;
    // 80 frames of 1/64 s make exactly the shake's 1.25 s; the punch of 1 s is over after 64 of
    // them.
    for (int f = 0; f < 80; ++f) {
        t.Frames(1, 1.0f / 64);
        const float z = box.localRotation().EulerZ(), step = z - last;
        // Opposite signs of two steps mean a change of direction. lastStep starts at 0, so the
        // first step cannot count.
        if (step * lastStep < 0) ++turns;
        // Frames without motion are skipped, so a rise, a halt and a fall still count as one turn.
        if (step != 0) lastStep = step;
        last = z;
        least = std::min(least, z);
        most = std::max(most, z);
        badgeMost = std::max(badgeMost, badge.localRotation().EulerZ());
        EXPECT_EQ(box.localRotation().x, 0);
        EXPECT_EQ(box.localRotation().y, 0);
    }
    EXPECT_NEAR(box.localRotation().EulerZ(), 30, 1e-3);
    EXPECT_NEAR(badge.localRotation().EulerZ(), -10, 1e-3);
    EXPECT_GE(least, 30 - 9 - 1e-3);
    EXPECT_LE(most, 30 + 9 + 1e-3);
    EXPECT_GT(most - least, 6);  // no fade-out: it keeps its size
    EXPECT_GE(turns, 6);         // 12 points in 1.25 s
    EXPECT_GT(badgeMost, 0);     // the punch's way first
}

TEST(TweenSystemTest, EachRunHasItsOwnSchedulerThatEndsWithIt) {
    Tween kept;
    {
        testing_support::TestEngine first;
        Transform& a = GameObject::Create("a").transform();
        // 10 s is far longer than the one frame played, so the handle can go inactive only because
        // the first engine ended.
        kept = DOScale(a, 2, 10);
        first.Frames(1);
        EXPECT_TRUE(kept.IsActive());
    }
    testing_support::TestEngine second;
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0);
}

}  // namespace

namespace {

TEST_F(TweenObjectTest, AJumpHopsInArcsOverAStraightWayAndLandsOnItsEnd) {
    box.SetPosition(Vector3(2, 1, 5));
    DOJump(box, Vector3(6, 1, 5), 2, 2, 1).SetEase(Ease::Linear);
    struct Case {
        float at;
        Vector3 where;
    };
    // Two arcs of height 2: tops at a quarter and three quarters, down between.
    const Case cases[] = {{0.25f, {3, 3, 5}}, {0.5f, {4, 1, 5}}, {0.75f, {5, 3, 5}}, {1, {6, 1, 5}}};
    float now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Run(c.at - now);
        now = c.at;
        EXPECT_NEAR(box.position().x, c.where.x, 1e-4);
        EXPECT_NEAR(box.position().y, c.where.y, 1e-4);
        EXPECT_NEAR(box.position().z, c.where.z, 1e-4);
    }
}

TEST_F(TweenObjectTest, APathRunsThroughItsPointsAtOneSpeedFromWhereTheTweenStarts) {
    box.SetPosition(Vector3(0, 0, 0));
    // Legs of 3, 1 and 4 (in z): 8 in all, covered in 1 s.
    DOPath(box, {Vector3(3, 0, 0), Vector3(3, 1, 0), Vector3(3, 1, 4)}, 1).SetEase(Ease::Linear).SetDelay(0.25f);
    Run(0.125f);
    box.SetPosition(Vector3(0, 0, 0));  // read when the delay is over
    struct Case {
        float at;
        Vector3 where;
    };
    // After the delay of 0.25 s the box covers 8 units a second: 0.5 s is 2 units along the first
    // leg, 0.75 s is 4 units, or 3 + 1 and so the second corner, and 1 s is 6 units, 2 into the
    // last leg.
    const Case cases[] = {{0.25f, {0, 0, 0}}, {0.5f, {2, 0, 0}}, {0.75f, {3, 1, 0}}, {1, {3, 1, 2}}, {1.25f, {3, 1, 4}}};
    float now = 0.125f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Run(c.at - now);
        now = c.at;
        EXPECT_NEAR(Vector3::Distance(box.position(), c.where), 0, 1e-4);
    }
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0);
}

}  // namespace
