#pragma once
// The engine's random numbers for game code: one generator per run, seedable for tests.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // min <= r <= max (both ends can come up); the ends may be given either way round.
    static float Range(float min, float max);
    // min <= r < max; min when max <= min.
    static int Range(int min, int max);
    // 0 <= r <= 1.
    static float value() { return Range(0.0f, 1.0f); }
};

}  // namespace engine
