/*
 * Builds a bent path as evenly spaced parameter steps along one quadratic curve. GeneratePositions
 * draws the random bend, derives a control point from it and samples CalculateCurve.
 */
#include "foundation/behaviours/Curve.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Resources.h"

engine::Vector3 Curve::CalculateCurve(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2) {
    const float u = 1 - t;
    // The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25, so the path reaches only half
    // of the control point's height.
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

std::vector<engine::Vector3> Curve::GeneratePositions(engine::Vector3 origin, engine::Vector3 target) const {
    const engine::Vector3 d = target - origin;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Nearly equal ends give a zero direction instead of a division by zero; the control point is
    // then the origin.
    const engine::Vector3 u = len > 0.00001f ? d * (1 / len) : engine::Vector3{0, 0, 0};
    const float offset = engine::Random::Range(offsetMin, offsetMax);
    const float height = engine::Random::Range(heightMin, heightMax);
    // u x (0, 0, 1): u turned a right angle in the x-y plane.
    engine::Vector3 side{u.y, -u.x, 0};
    if (engine::Random::Range(0, 2) == 1) side = side * -1.0f;
    const engine::Vector3 control = origin + u * (len * offset) + side * height;

    std::vector<engine::Vector3> points;
    // Must precede the cast, which would turn a negative count into a huge reservation.
    if (poinCounts <= 0) return points;
    points.reserve(static_cast<std::size_t>(poinCounts));
    for (std::int32_t i = 0; i < poinCounts; ++i) {
        // One point is the origin itself.
        const float t = poinCounts > 1 ? static_cast<float>(i) / static_cast<float>(poinCounts - 1) : 0.0f;
        // The last point is copied from target, so rounding can't leave the path short of it.
        points.push_back(i == poinCounts - 1 && poinCounts > 1 ? target : CalculateCurve(t, origin, control, target));
    }
    return points;
}

void Curve::ReadFields(engine::FieldReader& fields) {
    fields.Read("poinCounts", poinCounts);
    fields.Read("offsetMin", offsetMin);
    fields.Read("heightMin", heightMin);
    fields.Read("offsetMax", offsetMax);
    fields.Read("heightMax", heightMax);
}
