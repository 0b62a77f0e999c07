/*
 * Checks small value helpers against results worked out by hand: iteration over set bits, range
 * mapping, easing curves, component replacement, directions and screen conversion. They are called
 * directly with plain values; only the screen test needs an engine, since it goes through the main
 * camera. The cases lean towards the edges, such as empty ranges, clamped parameters and points
 * that coincide.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "foundation/helpers/BitIterator.h"
#include "foundation/helpers/ColorExtention.h"
#include "foundation/helpers/EasingUtils.h"
#include "foundation/helpers/MathUtils.h"
#include "foundation/helpers/VectorUtils.h"
#include "support/TestEngine.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Uses range-for, while the enumerator test below steps with MoveNext and Current, so both ways of
// iterating are covered.
std::vector<int> Indices(BitIterator it) {
    std::vector<int> out;
    for (int i : it) out.push_back(i);
    return out;
}

TEST(BitIteratorTest, SetBitsComeInAscendingOrder) {
    EXPECT_EQ(Indices(BitIteratorExtension::IterateBitIndices((1 << 0) | (1 << 5))), (std::vector<int>{0, 5}));
    EXPECT_TRUE(Indices(BitIterator(std::int32_t{0})).empty());
    EXPECT_EQ(Indices(BitIterator(std::uint64_t{1} << 63)), (std::vector<int>{63}));

    std::vector<int> all;
    for (int i = 0; i < 64; ++i) all.push_back(i);
    // The two 32-bit inputs have the same bits but differ in type: the signed one widens to 64 set
    // bits, the unsigned one to 32.
    EXPECT_EQ(Indices(BitIterator(std::int32_t{-1})), all);  // widened with its sign
    all.resize(32);
    EXPECT_EQ(Indices(BitIterator(std::uint32_t{0xFFFFFFFF})), all);  // widened with zeros
}

TEST(BitIteratorTest, TheEnumeratorIsACopyAndStopsAtTheEnd) {
    BitIterator it(std::int32_t{0b1010});
    BitIterator e = it.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 1);
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 3);
    EXPECT_FALSE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext());
    // Before the first MoveNext the current index is -1.
    EXPECT_EQ(it.Current(), -1);  // the original has not moved
}

TEST(MathUtilsTest, MapClampsToTheOutputRange) {
    EXPECT_FLOAT_EQ(MathUtils::Map(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(MathUtils::Map(-3, 0, 10, 100, 200), 100);
    EXPECT_FLOAT_EQ(MathUtils::Map(12, 0, 10, 100, 200), 200);
    // 7 lies halfway between 4 and 10, so the result is 2.5 - 0.5 x 1.3 = 1.85. Here the first
    // output bound is the larger, so clamping cannot assume that they come in ascending order.
    EXPECT_FLOAT_EQ(MathUtils::Map(7, 4, 10, 2.5f, 1.2f), 1.85f);  // a falling output range
    // The input width is 0, so a plain division by it would not give a usable number.
    EXPECT_FLOAT_EQ(MathUtils::Map(3, 4, 4, 2, 9), 2);  // an empty input range gives bMin
}

TEST(EasingUtilsTest, CurvesAtKnownPointsWithTClamped) {
    // The curve is start + (end - start) x t squared: 1 + 2 x 0.25 = 1.5.
    EXPECT_FLOAT_EQ(EasingUtils::EaseInQuad(1, 3, 0.5f), 1.5f);
    EXPECT_FLOAT_EQ(EasingUtils::EaseInQuad(1, 0, 2), 0);
    EXPECT_FLOAT_EQ(EasingUtils::EaseInQuad(1, 0, -1), 1);
    EXPECT_FLOAT_EQ(EasingUtils::EaseInOutSine(0, 1, 0.5f), 0.5f);
    // The sine curve is (1 - cos(pi t)) / 2. At t = 0.25 and scaled by 2 this is 1 - cos(pi / 4),
    // about 0.293.
    EXPECT_NEAR(EasingUtils::EaseInOutSine(0, 2, 0.25f), 1 - 0.70710678f, 1e-6);
    EXPECT_FLOAT_EQ(EasingUtils::EaseInOutSine(0, 1, 3), 1);
}

TEST(VectorUtilsTest, WithReplacesOnlyTheGivenComponents) {
    EXPECT_EQ(VectorUtils::With(Vector3{1, 2, 3}, {}, 7.0f), (Vector3{1, 7, 3}));
    // Empty braces keep a component, while 0.0f is a real value that replaces x; zero must not be
    // read as absent.
    EXPECT_EQ(VectorUtils::With(Vector3{1, 2, 3}, 0.0f, {}, -1.0f), (Vector3{0, 2, -1}));
    EXPECT_EQ(VectorUtils::With(Vector2{1, 2}, {}, 5.0f), (Vector2{1, 5}));
    EXPECT_EQ(VectorUtils::Flat({4, 5, 6}), (Vector3{4, 0, 6}));

    engine::Color c = ColorExtention::With(engine::Color{0.1f, 0.2f, 0.3f, 0.4f}, {}, {}, 1.0f);
    EXPECT_EQ(c, (engine::Color{0.1f, 0.2f, 1.0f, 0.4f}));
    EXPECT_EQ(ColorExtention::With(engine::Color32{1, 2, 3, 4}, {}, {}, {}, std::uint8_t{255}),
              (engine::Color32{1, 2, 3, 255}));
}

TEST(VectorUtilsTest, DirectionIsAUnitVectorOrZeroForTheSamePoint) {
    EXPECT_EQ(VectorUtils::DirectionTo({1, 1, 1}, {1, 1, 1}), Vector3::Zero());
    // Points this close count as the same point, so the result is zero and not a unit vector along
    // z.
    EXPECT_EQ(VectorUtils::DirectionTo({0, 0, 0}, {0, 0, 0.000001f}), Vector3::Zero());
    // The difference is (3, 4, 0) with length 5, which gives 0.6 and 0.8.
    Vector3 d = VectorUtils::DirectionTo({1, 1, 0}, {4, 5, 0});
    EXPECT_FLOAT_EQ(d.x, 0.6f);
    EXPECT_FLOAT_EQ(d.y, 0.8f);
}

TEST(VectorUtilsTest, ScreenAndWorldPointsGoThroughTheMainCamera) {
    testing_support::TestEngine t;
    engine::Screen::SetSize(1000, 2000);
    EXPECT_EQ(VectorUtils::ToScreenPoint({1, 1, 0}), Vector2::Zero());  // no main camera yet

    engine::GameObject& go = engine::GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    auto& camera = go.AddComponent<engine::Camera>();
    camera.orthographicSize = 10;  // 20 units over 2000 pixels
    // Moves the camera back so that the points at z = 0 lie in front of it.
    go.transform().SetPosition({0, 0, -10});

    // 2000 pixels over 20 units is 100 pixels a unit, and the world origin falls on the screen
    // centre (500, 1000). So x is 500 + 200 and y is 1000 - 300, both 700.
    Vector2 screen = VectorUtils::ToScreenPoint({2, -3, 0});
    EXPECT_FLOAT_EQ(screen.x, 700);
    EXPECT_FLOAT_EQ(screen.y, 700);
    Vector3 world = VectorUtils::ToWorldPoint(screen);
    EXPECT_FLOAT_EQ(world.x, 2);
    EXPECT_FLOAT_EQ(world.y, -3);
}

}  // namespace
