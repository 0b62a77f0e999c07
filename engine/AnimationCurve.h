#pragma once
// A keyframed curve: values at times, joined by cubic Hermite pieces shaped by each key's in and
// out tangents; before the first key and after the last it holds their values. Templates write it
// as {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]} (tangents 0 when left out).
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Flat tangents from (timeStart, valueStart) to (timeEnd, valueEnd): slow at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 without keys.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;  // by time
};

// Read by templates' field readers; a malformed key throws, which the reader logs.
void from_json(const nlohmann::ordered_json& j, AnimationCurve& curve);

}  // namespace engine
