/*
 * Blends start and end by a curved weight of the clamped t.
 */
#include "foundation/helpers/EasingUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

float EasingUtils::EaseInQuad(float start, float end, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return start + (end - start) * t * t;
}

float EasingUtils::EaseInOutSine(float start, float end, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The weight runs from 0 to 1; t = 0.5 has cosine 0 and gives the midpoint.
    return start + (end - start) * (1.0f - std::cos(std::numbers::pi_v<float> * t)) / 2.0f;
}
