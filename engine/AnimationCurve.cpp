/*
 * Turns a list of keyframes into a continuous function of time. Whether keys come from a factory
 * or from JSON, they pass through the sorting constructor, and evaluation relies on that order for
 * its end checks and its binary search.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time have no slope; 0 avoids the division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN too
    if (time >= keys_.back().time) return keys_.back().value;
    // The end checks above guarantee that a later key exists and has one before it. Where keys
    // share a time, the last of them becomes the left end, so the value jumps there.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (time - a.time) / dt, s2 = s * s, s3 = s2 * s;
    // Infinite tangents (steps) hold the left value.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    // Tangents are slopes per unit of time, so dt scales them to the 0..1 range of s. EaseInOut(0,
    // 0, 1, 10) at 0.25 weighs the right value by 0.15625 and gives 1.5625.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * dt * b.inTangent;
}

void from_json(const nlohmann::ordered_json& j, AnimationCurve& curve) {
    std::vector<Keyframe> keys;
    for (const auto& k : j.at("keys")) {
        Keyframe key;
        key.time = k.at("time").get<float>();
        key.value = k.at("value").get<float>();
        key.inTangent = k.value("inTangent", 0.0f);
        key.outTangent = k.value("outTangent", 0.0f);
        keys.push_back(key);
    }
    curve = AnimationCurve(std::move(keys));
}

}  // namespace engine
