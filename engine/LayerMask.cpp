/*
 * Translates between layer names and slot indexes by scanning one constant table, and folds
 * several names into a bit mask through the same lookup.
 */
#include "engine/LayerMask.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, 32> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "StickerBoard",
};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Slots after the listed names are empty views, so without this check an empty name would
    // match an unnamed slot instead of giving -1.
    if (name.empty()) return -1;
    for (int i = 0; i < static_cast<int>(kNames.size()); ++i)
        if (kNames[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= static_cast<int>(kNames.size())) return "";
    return std::string(kNames[layer]);
}

std::int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // "UI" and "StickerBoard" give 1 << 5 | 1 << 8 = 288; the unsigned shift also covers slot 31.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<std::int32_t>(mask);
}

}  // namespace engine
