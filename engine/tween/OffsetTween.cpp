/*
 * Moves a value around its start by an offset that a shape function gives for the eased progress.
 * Startup stores the start value, each render writes start plus offset, and a rewind writes the
 * start back. Punch and Shake only build shapes, so rendering is the same for both.
 */
#include "engine/tween/OffsetTween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Log.h"

namespace engine::detail {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = kPi / 180;
}  // namespace

OffsetTween::OffsetTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                         Shape shape)
    : getter_(std::move(getter)), setter_(std::move(setter)), duration_(std::max(duration, 0.0f)),
      shape_(std::move(shape)) {}

void OffsetTween::SetRelative(bool) { Log::Warning("Tween: punch and shake are always relative to the start"); }
void OffsetTween::FromCurrent(bool) { Log::Warning("Tween: punch and shake have no From()"); }

void OffsetTween::RenderSpan(long long, double, double b, bool reversed, bool) {
    float t = duration_ > 0 ? static_cast<float>(b / duration_) : (reversed ? 0.0f : 1.0f);
    // Eases such as back leave [0, 1], where Punch's (1 - t) factor would change sign, so progress
    // is clamped first.
    setter_(start_ + shape_(std::clamp(Progress(t), 0.0f, 1.0f)));
}

OffsetTween::Shape OffsetTween::Punch(Vector3 punch, int swings, float elasticity) {
    swings = std::max(swings, 1);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return [=](float t) {
        // Each swing is half a sine wave. With 2 swings and elasticity 0.5, t = 0.75 gives a wave
        // of -1, cut to -0.5 and faded to -0.125 of the punch.
        float wave = std::sin(t * static_cast<float>(swings) * kPi);
        if (wave < 0) wave *= elasticity;
        return punch * ((1 - t) * wave);
    };
}

OffsetTween::Shape OffsetTween::Shake(Vector3 strength, int points, float randomness, bool fadeOut,
                                      std::mt19937& random) {
    points = std::max(points, 2);
    // A negative value would put the distribution's lower bound above its upper one.
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    std::uniform_real_distribution<float> full(0, 360), turn(-randomness, randomness);
    // The loop leaves the first and last entries at their default. Copies of the shape share this
    // vector.
    auto offsets = std::make_shared<std::vector<Vector3>>(points + 1);
    float planar = full(random), depth = full(random);
    for (int i = 1; i < points; ++i) {
        planar += 180 + turn(random);
        depth += 180 + turn(random);
        float size = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(points) : 1;
        (*offsets)[i] = Vector3(std::cos(planar * kDegrees) * strength.x, std::sin(planar * kDegrees) * strength.y,
                                std::cos(depth * kDegrees) * strength.z) * size;
    }
    return [offsets, points](float t) {
        float at = t * static_cast<float>(points);
        // At t = 1 the clamp keeps i + 1 inside the vector. With 10 points, t = 0.25 gives 2.5,
        // halfway between entries 2 and 3.
        int i = std::clamp(static_cast<int>(at), 0, points - 1);
        return Vector3::Lerp((*offsets)[i], (*offsets)[i + 1], at - static_cast<float>(i));
    };
}

}  // namespace engine::detail
