#pragma once
// Easing curves: normalised time in [0, 1] to normalised progress. The plain curves come from
// tweeny; back (overshoot) and elastic (amplitude, period) are ours where a parameter is set.
#include <functional>
#include <optional>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// An animation curve drawn by a designer: normalised time to progress (may leave [0, 1]).
using EaseCurve = std::function<float(float)>;

class Easing {
public:
    static constexpr float DefaultOvershoot = 1.70158f;

    // overshootOrAmplitude: back's overshoot, or elastic's amplitude (below 1 counts as 1);
    // period: elastic's period, 0 for the curve's own (0.3, or 0.45 for in-out). Other curves
    // ignore both. Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1.
    static float Evaluate(Ease ease, float t, std::optional<float> overshootOrAmplitude = {}, float period = 0);

    // Our own back and elastic, for the cases tweeny has no parameter for.
    static float Back(Ease ease, float t, float overshoot);
    static float Elastic(Ease ease, float t, float amplitude, float period);
};

}  // namespace engine
