#pragma once
// Small static helpers: vector conversions, number and countdown texts, render layers, NaN
// tests and Unix seconds.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace Vemo {

class Extensions {
public:
    Extensions() = delete;

    // 1 January 1970, 00:00:00 UTC.
    static constexpr std::chrono::sys_seconds epochStart{};

    static engine::Vector3 ToVector3(engine::Vector2 v) { return {v.x, v.y, 0}; }
    static engine::Vector2 ToVector2(engine::Vector3 v) { return {v.x, v.y}; }

    // Whole numbers with "," between groups of three digits, whatever the machine's locale;
    // a float is rounded to the nearest whole number, halves away from zero.
    static std::string Format(std::int32_t i);
    static std::string Format(std::int64_t i);
    static std::string Format(float f);

    // "1d 1h 1m" from one day on, "1h 1m 1s" below it.
    static std::string ToTimer(std::int64_t seconds);

    static void SetLayerRecursively(engine::GameObject& go, int layer);
    // Objects already on excludeLayer keep it; their children are still visited.
    static void SetLayerRecursively(engine::GameObject& go, int layer, int excludeLayer);

    static bool IsNan(engine::Vector3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
    static bool IsNan(engine::Quaternion q) {
        return std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w);
    }

    // Seconds since epochStart, rounded to the nearest whole second, halves to even.
    template <typename Duration>
    static std::int64_t UnixSeconds(std::chrono::sys_time<Duration> time) {
        using namespace std::chrono;
        const auto since = time - epochStart;
        const auto whole = floor<seconds>(since);
        const auto rest = since - whole;  // in [0, 1 s)
        std::int64_t s = whole.count();
        if (rest * 2 > seconds(1) || (rest * 2 == seconds(1) && s % 2 != 0)) ++s;
        return s;
    }
};

}  // namespace Vemo
