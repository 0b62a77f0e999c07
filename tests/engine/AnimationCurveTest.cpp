/*
 * Checks that a curve is a cubic Hermite piece between neighbouring keys, holds its end values
 * outside them, and can be read from JSON.
 */
#include "engine/AnimationCurve.h"

#include <gtest/gtest.h>

#include "engine/Resources.h"

namespace {

using engine::AnimationCurve;

TEST(AnimationCurve, HermitePiecesBetweenKeysAndHeldEnds) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    struct Case { float t, value; };
    // With flat tangents the curve is 3t^2 - 2t^3, so 0.25 gives 0.1875 - 0.03125 = 0.15625.
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.15625f}, Case{0.5f, 0.5f}, Case{0.75f, 0.84375f}, Case{1, 1}, Case{2, 1}})
        EXPECT_NEAR(ease.Evaluate(c.t), c.value, 1e-5f) << "t " << c.t;
    EXPECT_NEAR(AnimationCurve::Linear(0, 2, 4, 6).Evaluate(1), 3, 1e-5f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST(AnimationCurve, ReadFromTemplateFieldsInAnyKeyOrder) {
    const auto json = nlohmann::ordered_json::parse(R"({"keys": [
        {"time": 1, "value": 10, "inTangent": 0},
        {"time": 0, "value": 0, "outTangent": 20},
        {"time": 2, "value": 10}]})");
    const auto curve = engine::FieldReader::Convert<AnimationCurve>(json);
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_EQ(curve.keys().front().time, 0);
    // A steep start: past the straight line at a quarter.
    EXPECT_GT(curve.Evaluate(0.25f), 2.5f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 10, 1e-5f);
    // A key may leave out its tangents but not its time.
    EXPECT_THROW(engine::FieldReader::Convert<AnimationCurve>(nlohmann::ordered_json::parse(R"({"keys": [{"value": 1}]})")),
                 std::exception);
}

}  // namespace
