#pragma once
// The power-ups. Member names are used as text in stored keys ("powerups" + the name) and,
// lower-cased, in the reward payload.
#include <string_view>

namespace Sticker {

enum class PowerupType { None = 0, Compass = 1, Hint = 2, Clock = 3 };

constexpr std::string_view PowerupName(PowerupType type) {
    switch (type) {
        case PowerupType::Compass: return "Compass";
        case PowerupType::Hint: return "Hint";
        case PowerupType::Clock: return "Clock";
        default: return "None";
    }
}

}  // namespace Sticker
