/*
 * Each channel takes its argument when one is present, otherwise the colour's own value. Presence
 * decides, not the number, so passing 0 does set a channel to 0.
 */
#include "foundation/helpers/ColorExtention.h"

engine::Color ColorExtention::With(engine::Color c, std::optional<float> r, std::optional<float> g,
                                   std::optional<float> b, std::optional<float> a) {
    return {r.value_or(c.r), g.value_or(c.g), b.value_or(c.b), a.value_or(c.a)};
}

engine::Color32 ColorExtention::With(engine::Color32 c, std::optional<std::uint8_t> r, std::optional<std::uint8_t> g,
                                     std::optional<std::uint8_t> b, std::optional<std::uint8_t> a) {
    return {r.value_or(c.r), g.value_or(c.g), b.value_or(c.b), a.value_or(c.a)};
}
