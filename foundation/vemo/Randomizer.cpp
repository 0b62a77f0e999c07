#include "foundation/vemo/Randomizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace Vemo::detail {

float DrawInclusive(float max) {
    static std::mt19937 generator{std::random_device{}()};
    // A negative total (negative weights) draws from [max, 0], as a float range draw does.
    const float lo = std::min(0.0f, max), hi = std::max(0.0f, max);
    std::uniform_real_distribution<float> range(lo, std::nextafter(hi, std::numeric_limits<float>::infinity()));
    return std::min(range(generator), hi);
}

}  // namespace Vemo::detail
