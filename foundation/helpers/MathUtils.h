#pragma once
// Mapping a value from one range onto another.

class MathUtils {
public:
    MathUtils() = delete;

    // aValue's place in [aMin, aMax], clamped to that range, carried over to [bMin, bMax]. An empty
    // input range gives bMin.
    static float Map(float aValue, float aMin, float aMax, float bMin, float bMax);
};
