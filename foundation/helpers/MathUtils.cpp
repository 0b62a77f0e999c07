/*
 * Equal input bounds skip the division by zero; 5 in 0..10 onto 100..200 gives 150.
 */
#include "foundation/helpers/MathUtils.h"

#include <algorithm>

float MathUtils::Map(float aValue, float aMin, float aMax, float bMin, float bMax) {
    float f = aMin == aMax ? 0.0f : std::clamp((aValue - aMin) / (aMax - aMin), 0.0f, 1.0f);
    return bMin + (bMax - bMin) * f;
}
