/*
 * Compares easing curves, which turn progress t into an eased value, with known points, with their
 * required ends, and with the Back and Elastic functions called directly. Evaluate's optional
 * third argument is the overshoot for back curves and the amplitude for elastic ones; the fourth
 * is the elastic period. The tests share only a constant table.
 */
#include <gtest/gtest.h>

#include "engine/tween/Easing.h"

using engine::Ease;
using engine::Easing;

namespace {

// The expected value may leave the range 0 to 1, as back and elastic curves do. The other in-out
// rows at 0.25 are half the matching in curve at 0.5: InQuad gives 0.25 there, so InOutQuad gives
// 0.125.
struct Point {
    Ease ease;
    float t;
    float expected;
};

// Values of the usual (Penner) curves, worked out by hand.
const Point kPoints[] = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::InSine, 0.5f, 0.2928932f},     {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},       {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},      {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},       {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},  {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InCirc, 0.5f, 0.1339746f},     {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InElastic, 0.5f, -0.015625f},  {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::OutElastic, 0.25f, 0.9116117f},
    {Ease::InOutElastic, 0.25f, 0.0119694f}, {Ease::InOutElastic, 0.75f, 0.9880306f},
    {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::InBounce, 0.5f, 0.234375f},    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},     {Ease::InOutBounce, 0.25f, 0.1171875f},
};

TEST(TweenEase, CurvesAtKnownPoints) {
    for (const Point& p : kPoints)
        EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.expected, 2e-5f)
            << "ease " << static_cast<int>(p.ease) << " at " << p.t;
}

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    // tweeny's expo curves alone would stop 2^-10 short of both ends.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        auto ease = static_cast<Ease>(e);
        // Compared exactly, without a tolerance, because a curve must land on its end values.
        // Progress outside 0 to 1 is held at the nearer end.
        EXPECT_EQ(Easing::Evaluate(ease, 0), 0.0f) << "ease " << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1), 1.0f) << "ease " << e;
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f) << "ease " << e;
        EXPECT_EQ(Easing::Evaluate(ease, 2), 1.0f) << "ease " << e;
    }
}

TEST(TweenEase, OurBackAndElasticMatchTweenyAtDefaultParameters) {
    // Stays inside the ends, which the test above covers.
    for (float t = 0.01f; t < 0.99f; t += 0.01f) {
        for (Ease e : {Ease::InBack, Ease::OutBack, Ease::InOutBack})
            EXPECT_NEAR(Easing::Back(e, t, Easing::DefaultOvershoot), Easing::Evaluate(e, t), 1e-5f) << t;
        // Amplitude 1 and period 0 must give the same curve as leaving both out.
        for (Ease e : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic})
            EXPECT_NEAR(Easing::Elastic(e, t, 1, 0), Easing::Evaluate(e, t), 1e-5f) << t;
    }
}

TEST(TweenEase, BackOvershootAndElasticAmplitudeAndPeriod) {
    // With u = t - 1 = -0.5 and overshoot 2, the curve is 1 + 3u^3 + 2u^2 = 1 - 0.375 + 0.5. The
    // in curve mirrors it: 0.375 - 0.5.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 2.0f), 1.125f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 2.0f), -0.125f, 1e-6f);
    // Overshoot 0 leaves a plain cubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    // Amplitude 2 also shifts the phase: the sine is -0.5 here, giving 1 - 2 * 2^-5 * 0.5, below 1
    // where the plain curve is above it.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.5f, 2.0f), 0.96875f, 1e-5f);
    // An amplitude below 1 (the game's 0.01) is the plain curve.
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f})
        EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, t, 0.01f), Easing::Evaluate(Ease::OutElastic, t), 1e-6f);
    // Period 0.6: at 0.5 the swing is half way down its sine, 1 - 2^-5 / 2.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.5f, {}, 0.6f), 0.984375f, 1e-5f);
}

}  // namespace
