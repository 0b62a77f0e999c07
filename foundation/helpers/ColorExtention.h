/*
 * Declares copy-and-replace helpers for float and byte colours. The colour comes in by value, so
 * the caller's own is left as it was and only the returned one differs.
 */
#pragma once
// Colours with some channels replaced.
#include <cstdint>
#include <optional>

#include "engine/Math.h"
#include "engine/render/Texture.h"

class ColorExtention {
public:
    ColorExtention() = delete;

    static engine::Color With(engine::Color c, std::optional<float> r = {}, std::optional<float> g = {},
                              std::optional<float> b = {}, std::optional<float> a = {});
    static engine::Color32 With(engine::Color32 c, std::optional<std::uint8_t> r = {}, std::optional<std::uint8_t> g = {},
                                std::optional<std::uint8_t> b = {}, std::optional<std::uint8_t> a = {});
};
