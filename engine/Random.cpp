#include "engine/Random.h"

#include <algorithm>
#include <random>

#include "engine/Engine.h"

namespace engine {

namespace {
struct Generator {
    std::mt19937 engine{std::random_device{}()};
};
std::mt19937& Gen() { return Engine::Current().RunLocal<Generator>().engine; }
}  // namespace

void Random::InitState(std::uint32_t seed) { Gen().seed(seed); }

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 bits of the draw over the closed interval, so max itself comes up too.
    const std::uint32_t bits = Gen()() >> 8;
    return min + (max - min) * (static_cast<float>(bits) / static_cast<float>((1u << 24) - 1));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<long long> pick(min, static_cast<long long>(max) - 1);
    return static_cast<int>(pick(Gen()));
}

}  // namespace engine
