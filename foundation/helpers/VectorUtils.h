#pragma once
// Small vector helpers: replacing components, directions, and points through the main camera.
#include <optional>

#include "engine/Math.h"

class VectorUtils {
public:
    VectorUtils() = delete;

    // The vector with each given component replaced.
    static engine::Vector3 With(engine::Vector3 v, std::optional<float> x = {}, std::optional<float> y = {},
                                std::optional<float> z = {});
    static engine::Vector2 With(engine::Vector2 v, std::optional<float> x = {}, std::optional<float> y = {});

    // The unit vector from `from` towards `target`; zero when the two (nearly) coincide.
    static engine::Vector3 DirectionTo(engine::Vector3 from, engine::Vector3 target);
    static engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }

    // Through the scene's main camera; zero when there is none.
    static engine::Vector2 ToScreenPoint(engine::Vector3 worldPosition);
    static engine::Vector3 ToWorldPoint(engine::Vector2 screenPosition);
};
