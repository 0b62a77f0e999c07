/*
 * Runs the static helpers on fixed inputs: durations and numbers turned into text, time points
 * into Unix seconds, layers set over an object tree, and small vector conversions. Most tests are
 * tables of input and expected result, and the failing input is printed with the mismatch. Only
 * the layer test needs a running engine, because it creates game objects.
 */
#include "foundation/vemo/Extensions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/GameObject.h"
#include "support/TestEngine.h"

using Vemo::Extensions;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// Zero units are still printed, and the set of units changes at 86400 seconds. 3661 is 3600 + 60 +
// 1, hence "1h 1m 1s"; 90061 adds a day to that and loses its last second from the text.
TEST(Extensions, ToTimer) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "0h 0m 0s"},
        {59, "0h 0m 59s"},
        {3661, "1h 1m 1s"},
        {86399, "23h 59m 59s"},
        {86400, "1d 0h 0m"},
        {90061, "1d 1h 1m"},  // no seconds part from one day on
        {40 * 86400 + 7200 + 300 + 9, "40d 2h 5m"},
    };
    for (const auto& c : cases) EXPECT_EQ(Extensions::ToTimer(c.seconds), c.text) << c.seconds;
}

using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;

// A tick is 100 ns, so Ticks(15'000'001) lies one tick past 1.5 s. Exact halves go to the even
// second, 2.5 s to 2 and -0.5 s to 0, while anything off the half goes to the nearest.
TEST(Extensions, UnixSecondsRoundsHalvesToEven) {
    const struct {
        Ticks since;
        std::int64_t seconds;
    } cases[] = {
        {1500ms, 2}, {2500ms, 2}, {500ms, 0}, {Ticks(15'000'001), 2}, {2499ms, 2},
        {-500ms, 0}, {-1500ms, -2}, {-2500ms, -2}, {0s, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Extensions::UnixSeconds(sys_time<Ticks>(c.since)), c.seconds) << c.since.count() << " ticks";
    EXPECT_EQ(Extensions::UnixSeconds(sys_days(2026y / January / 1)), 1767225600);
    EXPECT_EQ(Extensions::UnixSeconds(sys_days(1970y / January / 1) + 1500ms), 2);
}

TEST(Extensions, FormatGroupsThousandsWithoutDecimals) {
    EXPECT_EQ(Extensions::Format(std::int32_t{0}), "0");
    EXPECT_EQ(Extensions::Format(std::int32_t{999}), "999");
    EXPECT_EQ(Extensions::Format(std::int32_t{1000}), "1,000");
    EXPECT_EQ(Extensions::Format(std::int32_t{-1234567}), "-1,234,567");
    // The magnitude of this value does not fit in an int32, so negating it in 32 bits before
    // grouping would overflow.
    EXPECT_EQ(Extensions::Format(std::numeric_limits<std::int32_t>::min()), "-2,147,483,648");
    EXPECT_EQ(Extensions::Format(std::int64_t{1234567890123}), "1,234,567,890,123");
    const struct {
        float value;
        const char* text;
    } floats[] = {{1234.5f, "1,235"}, {2.5f, "3"}, {-2.5f, "-3"}, {0.4f, "0"}, {-0.4f, "0"}, {999999.6f, "1,000,000"}};
    // Unlike UnixSeconds, halves here go away from zero: 2.5 gives 3 and -2.5 gives -3. Grouping
    // has to follow rounding, since 999999.6 gains a digit, and -0.4 must not leave a minus sign
    // on the zero.
    for (const auto& c : floats) EXPECT_EQ(Extensions::Format(c.value), c.text) << c.value;
}

TEST(Extensions, SetLayerRecursivelyVisitsTheWholeTreeAndCanSpareOneLayer) {
    testing_support::TestEngine t;
    engine::GameObject& root = engine::GameObject::Create("root");
    engine::GameObject& kept = engine::GameObject::Create("kept", &root.transform());
    engine::GameObject& grandchild = engine::GameObject::Create("grandchild", &kept.transform());
    engine::GameObject& inactive = engine::GameObject::Create("inactive", &root.transform());
    inactive.SetActive(false);
    kept.SetLayer(9);

    Extensions::SetLayerRecursively(root, 5, 9);
    EXPECT_EQ(root.layer(), 5);
    EXPECT_EQ(kept.layer(), 9);
    EXPECT_EQ(grandchild.layer(), 5);  // below a spared object, still visited
    EXPECT_EQ(inactive.layer(), 5);

    // Without a third argument no layer is spared, so the object still on layer 9 changes too.
    Extensions::SetLayerRecursively(root, 2);
    EXPECT_EQ(kept.layer(), 2);
}

TEST(Extensions, VectorsAndNan) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Extensions::ToVector3(engine::Vector2(1, 2)), engine::Vector3(1, 2, 0));
    EXPECT_EQ(Extensions::ToVector2(engine::Vector3(1, 2, 3)), engine::Vector2(1, 2));
    EXPECT_FALSE(Extensions::IsNan(engine::Vector3(1, 2, 3)));
    EXPECT_TRUE(Extensions::IsNan(engine::Vector3(1, 2, nan)));
    EXPECT_FALSE(Extensions::IsNan(engine::Quaternion::Identity()));
    // Only the last component is NaN, which a check that stops after x, y and z would miss.
    EXPECT_TRUE(Extensions::IsNan(engine::Quaternion(0, 0, 0, nan)));
}

}  // namespace
