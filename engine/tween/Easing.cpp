/*
 * Turns a tween's progress into an eased fraction that starts at 0 and ends at 1, though some
 * curves leave that range on the way. Evaluate settles both ends first and then picks the curve.
 * Most curves come from tweeny; Back and Elastic are computed here when the caller gives an
 * overshoot, an amplitude or a period to shape them.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <tweeny/easing.h>

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

// Runs a tweeny curve from 0 to 1, so the result is a fraction that fits any value range.
template <typename Curve>
float Run(const Curve& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}
}  // namespace

float Easing::Evaluate(Ease ease, float t, std::optional<float> overshootOrAmplitude, float period) {
    // tweeny's expo curves stop short of their ends (2^-10), which would leave every expo tween
    // a thousandth away from its target; pinning both ends fixes that for all curves.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return Run(E::linear, t);
        case Ease::InSine: return Run(E::sinusoidalIn, t);
        case Ease::OutSine: return Run(E::sinusoidalOut, t);
        case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
        case Ease::InQuad: return Run(E::quadraticIn, t);
        case Ease::OutQuad: return Run(E::quadraticOut, t);
        case Ease::InOutQuad: return Run(E::quadraticInOut, t);
        case Ease::InCubic: return Run(E::cubicIn, t);
        case Ease::OutCubic: return Run(E::cubicOut, t);
        case Ease::InOutCubic: return Run(E::cubicInOut, t);
        case Ease::InQuart: return Run(E::quarticIn, t);
        case Ease::OutQuart: return Run(E::quarticOut, t);
        case Ease::InOutQuart: return Run(E::quarticInOut, t);
        case Ease::InQuint: return Run(E::quinticIn, t);
        case Ease::OutQuint: return Run(E::quinticOut, t);
        case Ease::InOutQuint: return Run(E::quinticInOut, t);
        case Ease::InExpo: return Run(E::exponentialIn, t);
        case Ease::OutExpo: return Run(E::exponentialOut, t);
        case Ease::InOutExpo: return Run(E::exponentialInOut, t);
        case Ease::InCirc: return Run(E::circularIn, t);
        case Ease::OutCirc: return Run(E::circularOut, t);
        case Ease::InOutCirc: return Run(E::circularInOut, t);
        case Ease::InBounce: return Run(E::bounceIn, t);
        case Ease::OutBounce: return Run(E::bounceOut, t);
        case Ease::InOutBounce: return Run(E::bounceInOut, t);
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            // Any given overshoot counts, even 0, which turns InBack into a plain cubic.
            if (overshootOrAmplitude) return Back(ease, t, *overshootOrAmplitude);
            if (ease == Ease::InBack) return Run(E::backIn, t);
            if (ease == Ease::OutBack) return Run(E::backOut, t);
            return Run(E::backInOut, t);
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            // An amplitude of 1 or less without a period keeps tweeny's curve. A period alone is
            // enough to leave it, with amplitude 1.
            if ((overshootOrAmplitude && *overshootOrAmplitude > 1) || period > 0)
                return Elastic(ease, t, overshootOrAmplitude.value_or(1), period);
            if (ease == Ease::InElastic) return Run(E::elasticIn, t);
            if (ease == Ease::OutElastic) return Run(E::elasticOut, t);
            return Run(E::elasticInOut, t);
    }
    // Reached only by a value that has no case above; it then runs linearly.
    return t;
}

float Easing::Back(Ease ease, float t, float s) {
    switch (ease) {
        // Dips below 0 before rising: with s 1.70158 and t 0.5 the result is about -0.088.
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            // The mirror image of InBack, equal to 1 - InBack(1 - t), so it passes 1 and then
            // settles back.
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        default: {
            // Each half is drawn at half height, so a larger overshoot makes up for it: for s
            // 1.70158 the dip stays near 10 percent, as in InBack. The halves meet at 0.5.
            float k = s * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((k + 1) * u - k));
            u -= 2;
            return 0.5f * (u * u * ((k + 1) * u + k) + 2);
        }
    }
}

float Easing::Elastic(Ease ease, float t, float a, float p) {
    if (p <= 0) p = ease == Ease::InOutElastic ? 0.45f : 0.3f;
    // An amplitude below 1 cannot reach the end value; the curve then uses 1.
    float s;
    if (a < 1) {
        a = 1;
        s = p / 4;
    } else {
        // The shift makes a * sin(s * 2π / p) equal 1, so the curves meet their end values
        // exactly. Amplitude 2 gives s = p / 12; amplitude 1 gives p / 4, as in the branch above.
        s = p / kTwoPi * std::asin(1 / a);
    }
    auto wave = [&](float u) { return std::sin((u - s) * kTwoPi / p); };
    switch (ease) {
        case Ease::InElastic: {
            // Here u runs from -1 to 0, so the swing grows from about a thousandth to full size at
            // the end.
            float u = t - 1;
            return -(a * std::pow(2.0f, 10 * u) * wave(u));
        }
        case Ease::OutElastic: return a * std::pow(2.0f, -10 * t) * wave(t) + 1;
        default: {
            // Here u runs from -1 to 1 and both halves give 0.5 at 0. The period is measured in u,
            // so 0.45 covers 0.225 of t.
            float u = t * 2 - 1;
            if (u < 0) return -0.5f * a * std::pow(2.0f, 10 * u) * wave(u);
            return 0.5f * a * std::pow(2.0f, -10 * u) * wave(u) + 1;
        }
    }
}

}  // namespace engine
