#pragma once
// Random curved flight paths: a quadratic Bezier from one point to another whose bend lies a
// random share of the way along, a random height to a random side.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class Curve : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Curve";

    std::int32_t poinCounts = 50;
    float offsetMin = 0.2f;  // share of the distance
    float heightMin = 1;     // world units
    float offsetMax = 0.5f;
    float heightMax = 2;

    // poinCounts points, the first at origin and the last at target.
    std::vector<engine::Vector3> GeneratePositions(engine::Vector3 origin, engine::Vector3 target) const;
    static engine::Vector3 CalculateCurve(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2);

    void ReadFields(engine::FieldReader& fields) override;
};
