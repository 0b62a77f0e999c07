// The popup presets on the simulated clock: start values at once, activation when a tween starts,
// kill with and without completing, unscaled time while the game is paused, and the sequences
// kept per owner.
#include "foundation/helpers/TweenPresets.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/TweenSequences.h"
#include "support/TestEngine.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Sixteen frames make exactly 0.25 s, the duration used by most presets below, and eight frames
// are its exact middle.
constexpr float kFrame = 1.0f / 64;  // exact in binary, so eases land on known points

float ScaleX(const GameObject& go) { return go.transform().localScale().x; }

// A back-out curve with overshoot 2 at t: 1 + 3 (t - 1)^3 + 2 (t - 1)^2.
float OutBack2(float t) { return 1 + 3 * (t - 1) * (t - 1) * (t - 1) + 2 * (t - 1) * (t - 1); }

// The engine is declared before the popup because members are initialised in that order, and the
// popup is created inside the running engine.
struct TweenPresetsTest : ::testing::Test {
    testing_support::TestEngine t;
    GameObject& popup = GameObject::Create("Popup");
    void Frames(int n) { t.Frames(n, kFrame); }
};

TEST_F(TweenPresetsTest, ScaleInShowsTheStartAtOnceActivatesWhenItStartsAndOvershoots) {
    // Starting hidden makes the later activation attributable to the tween.
    popup.SetActive(false);
    TweenPresets::ScaleIn(popup.transform(), 0.25f, 0);
    EXPECT_EQ(ScaleX(popup), 0);  // the start value is applied at once
    EXPECT_FALSE(popup.activeSelf());
    Frames(8);  // half way
    EXPECT_TRUE(popup.activeSelf());
    // At t = 0.5 the curve gives 1 - 3 * 0.125 + 2 * 0.25 = 1.125, so the scale is already past
    // its target here.
    EXPECT_NEAR(ScaleX(popup), OutBack2(0.5f), 1e-4);
    EXPECT_GT(ScaleX(popup), 1);
    Frames(8);
    // Compared without tolerance: the last frame has to land on the end value itself, on all three
    // axes.
    EXPECT_EQ(popup.transform().localScale(), Vector3::One());
}

TEST_F(TweenPresetsTest, ScaleAndFadePresetsPlayWhileTheGameIsPaused) {
    // Scaled time does not advance from here on, so only tweens that run on unscaled time can
    // finish within the 16 frames.
    engine::Time::SetTimeScale(0);
    GameObject& shade = GameObject::Create("Shade");
    auto& image = shade.AddComponent<engine::Image>();
    auto& group = popup.AddComponent<engine::CanvasGroup>();
    TweenPresets::ScaleOutDeactivate(popup.transform(), 0.25f);
    TweenPresets::FadeIn(image, 0.8f, 0.25f);
    // A new image has alpha 1, so reading 0 before any frame shows that the fade applies its start
    // value inside the call.
    EXPECT_EQ(image.color.a, 0);
    TweenPresets::FadeIn(group, 1, 0.25f);
    EXPECT_EQ(group.alpha, 0);
    Frames(16);
    EXPECT_EQ(ScaleX(popup), 0);
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_FLOAT_EQ(image.color.a, 0.8f);
    EXPECT_FLOAT_EQ(group.alpha, 1);
}

TEST_F(TweenPresetsTest, FlyPresetsStandStillWhileTheGameIsPaused) {
    engine::Screen::SetSize(1000, 2000);
    auto& rt = engine::RectTransform::Ensure(popup);
    rt.SetSizeDelta({100, 50});
    engine::Time::SetTimeScale(0);
    TweenPresets::FlyIn(rt, {500, 700}, TweenDirection::Left, 1);
    // The distance beyond the edge is twice the object's size along the moving axis: 1000 + 2 *
    // 100 = 1200.
    EXPECT_FLOAT_EQ(popup.transform().position().x, 1000 + 200);  // beyond the right edge at once
    Frames(32);
    EXPECT_FLOAT_EQ(popup.transform().position().x, 1200);
    engine::Time::SetTimeScale(1);
    // Once time runs again, the flight continues from where it stood and arrives.
    Frames(16);
    EXPECT_FLOAT_EQ(popup.transform().position().x, 500);
    EXPECT_FLOAT_EQ(popup.transform().position().y, 0);  // the other axis is not animated
}

TEST_F(TweenPresetsTest, FlyInStartsBeyondTheEdgeItComesFromAndFlyOutEndsBeyondTheOneItHeadsFor) {
    engine::Screen::SetSize(1000, 2000);
    auto& rt = engine::RectTransform::Ensure(popup);
    rt.SetSizeDelta({100, 50});
    // The direction is the way the object moves, so Left enters from the right edge and leaves at
    // the left one. With twice the size as margin, x runs between -200 and 1200, and y between
    // -100 and 2100.
    struct Case {
        TweenDirection direction;
        float flyInStart;  // on the moving axis
        float flyOutEnd;
    };
    const Case cases[] = {
        {TweenDirection::Left, 1200, -200},
        {TweenDirection::Right, -200, 1200},
        {TweenDirection::Up, -100, 2100},
        {TweenDirection::Down, 2100, -100},
    };
    for (const Case& c : cases) {
        const bool x = c.direction == TweenDirection::Left || c.direction == TweenDirection::Right;
        // Reads the live position at each call, so the same lambda serves before and after the
        // frames.
        auto axis = [&] { return x ? popup.transform().position().x : popup.transform().position().y; };
        popup.transform().SetPosition({300, 400, 0});
        TweenPresets::FlyIn(rt, {300, 400}, c.direction, 1);
        EXPECT_FLOAT_EQ(axis(), c.flyInStart) << static_cast<int>(c.direction);
        TweenPresets::FlyOut(rt, {}, c.direction, 1);  // completes the fly-in first
        // No frame has run since FlyOut, so the object is at the fly-in's target only because that
        // tween was completed. The fly-out then departs from there.
        EXPECT_FLOAT_EQ(axis(), x ? 300 : 400) << static_cast<int>(c.direction);
        EXPECT_TRUE(popup.activeSelf());
        Frames(16);
        EXPECT_FLOAT_EQ(axis(), c.flyOutEnd) << static_cast<int>(c.direction);
        EXPECT_FALSE(popup.activeSelf());
        // The fly-out has just hidden the object, and the next round expects it to be shown while
        // it flies.
        popup.SetActive(true);
    }
}

TEST_F(TweenPresetsTest, ScaleInWithCompleteFinishesTheScaleOutAndItsDeactivationFirst) {
    TweenPresets::ScaleOutDeactivate(popup.transform(), 0.25f);
    // A quarter of the 16 frames, so the scale-out is still running when the next preset takes
    // over.
    Frames(4);
    ASSERT_TRUE(popup.activeSelf());
    TweenPresets::ScaleIn(popup.transform(), 0.25f, 0.5f, true);
    EXPECT_FALSE(popup.activeSelf());  // the scale-out's completion ran
    // The order inside ScaleIn matters: completing the scale-out leaves the scale at 0, and only
    // then is the start value 0.5 written.
    EXPECT_EQ(ScaleX(popup), 0.5f);
    Frames(1);
    EXPECT_TRUE(popup.activeSelf());  // and the scale-in activates it as it starts
    // Together with the frame above this makes 17, one more than the tween needs.
    Frames(16);
    EXPECT_EQ(ScaleX(popup), 1);
}

TEST_F(TweenPresetsTest, ScaleInWithoutCompleteStopsTheScaleOutWhereItIs) {
    int completions = 0;
    TweenPresets::ScaleOutDeactivate(popup.transform(), 0.25f).OnComplete([&] { ++completions; });
    Frames(4);
    TweenPresets::ScaleIn(popup.transform(), 0.25f, 0);
    // Twice the duration of either tween, so a scale-out that had survived would have completed
    // and been counted by now.
    Frames(32);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(ScaleX(popup), 1);
}

TEST_F(TweenPresetsTest, FadesStopEarlierFadesWithoutCompletingThem) {
    auto& image = popup.AddComponent<engine::Image>();
    EXPECT_EQ(image.color.a, 1);
    int completions = 0;
    TweenPresets::FadeOut(image, 0.25f).OnComplete([&] { ++completions; });
    Frames(8);
    const float halfWay = image.color.a;
    // Only the bounds are checked, which leaves the fade free to use another ease.
    EXPECT_GT(halfWay, 0);
    EXPECT_LT(halfWay, 1);
    TweenPresets::FadeIn(image, 0.5f, 0.25f);
    EXPECT_EQ(image.color.a, 0);  // an image shown at alpha 1 starts again from 0
    Frames(32);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);

    auto& group = popup.AddComponent<engine::CanvasGroup>();
    // The popup is still shown at this point, so its deactivation below comes from this fade.
    TweenPresets::FadeOutDeactivate(group, 0.25f);
    Frames(16);
    EXPECT_EQ(group.alpha, 0);
    EXPECT_FALSE(popup.activeSelf());
}

TEST_F(TweenPresetsTest, ATweenOfADestroyedPopupStopsWithoutCallingBack) {
    int completions = 0;
    TweenPresets::ScaleOutDeactivate(popup.transform(), 0.25f).OnComplete([&] { ++completions; });
    // The popup reference must not be used after this. The frames that follow run past the time at
    // which the completion would have been due.
    engine::Destroy(popup);
    Frames(32);
    EXPECT_EQ(completions, 0);
}

// ---- sequences kept per owner

TEST_F(TweenPresetsTest, InitializeStopsTheHeldSequenceWhereItIsAndClearForgetsIt) {
    engine::Sequence held;
    TweenSequences::Clear(held);  // nothing held: nothing happens
    EXPECT_FALSE(held.IsActive());

    int firstDone = 0;
    // Initialize puts a fresh sequence into held and returns it for chaining. The scale goes
    // linearly from 1 to 3 over 32 frames.
    TweenSequences::Initialize(held)
        .Append(engine::DOScale(popup.transform(), 3.0f, 0.5f).SetEase(engine::Ease::Linear))
        .OnComplete([&] { ++firstDone; });
    Frames(16);
    // A copy is another handle to the same sequence. It is needed because the next call replaces
    // what held refers to.
    engine::Sequence first = held;
    TweenSequences::Initialize(held);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(held.IsActive());
    Frames(32);
    EXPECT_EQ(firstDone, 0);
    // After 16 of 32 frames the scale is 1 + 2 * 0.5 = 2, and the 32 frames since then have not
    // moved it.
    EXPECT_FLOAT_EQ(ScaleX(popup), 2);  // stopped half way, never completed

    TweenSequences::Clear(held);
    EXPECT_FALSE(held.IsActive());
}

TEST_F(TweenPresetsTest, ALoopRestartsWithoutEndOnUnscaledTimeUntilCleared) {
    engine::Time::SetTimeScale(0);
    engine::Sequence pulse;
    int beats = 0;
    // Each round calls back once and then waits 0.25 s, which is 16 frames.
    TweenSequences::Loop(pulse).AppendCallback([&] { ++beats; }).AppendInterval(0.25f);
    Frames(16 * 4 + 1);
    // Rounds start near frames 0, 16, 32, 48 and 64. The range leaves open whether the last one
    // falls inside the 65 frames.
    EXPECT_GE(beats, 4);
    EXPECT_LE(beats, 5);
    EXPECT_TRUE(pulse.IsActive());
    const int before = beats;
    TweenSequences::Clear(pulse);
    // Long enough for four more beats if the loop were still alive.
    Frames(64);
    EXPECT_EQ(beats, before);
}

TEST_F(TweenPresetsTest, ElasticInSettlesOnOneAndActivatesWhenItStarts) {
    popup.SetActive(false);
    engine::Time::SetTimeScale(0);
    TweenSequences::ElasticIn(popup.transform(), 0.5f, 0.2f);
    EXPECT_FLOAT_EQ(ScaleX(popup), 0.2f);
    Frames(1);
    EXPECT_TRUE(popup.activeSelf());
    bool overshot = false;
    // With the frame above these are the 32 frames of the 0.5 s duration. Each one is sampled
    // because the overshoot is only passing.
    for (int i = 0; i < 31; ++i) {
        Frames(1);
        // The margin of 0.01 keeps a rounding error near 1 from counting as an overshoot.
        overshot = overshot || ScaleX(popup) > 1.01f;
    }
    EXPECT_TRUE(overshot);
    EXPECT_EQ(ScaleX(popup), 1);
}

}  // namespace
