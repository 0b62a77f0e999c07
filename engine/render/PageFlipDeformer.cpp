/*
 * Rolls points onto a cylinder by working in a rotated axis frame, measuring the sheet's extent
 * along x there and turning distance along x into an angle.
 */
#include "engine/render/PageFlipDeformer.h"

#include <algorithm>
#include <cmath>

#include "engine/Resources.h"

namespace engine {

std::vector<Vector3> PageFlipDeformer::Deform(std::span<const Vector3> points) const {
    std::vector<Vector3> out(points.begin(), points.end());
    const float angle = turn_ * 3.14159265f / 180;
    // A flat sheet returns early because the radius below divides by the angle.
    if (out.empty() || std::abs(angle) < 1e-5f) return out;
    const Quaternion toAxis = Quaternion::Euler(axisRotation_.x, axisRotation_.y, axisRotation_.z);
    const Quaternion fromAxis = toAxis.Inverse();
    float minX = (fromAxis * out[0]).x, maxX = minX;
    for (const Vector3& p : out) {
        float x = (fromAxis * p).x;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
    }
    const float length = maxX - minX;
    if (length <= 0) return out;
    // Each point keeps its distance from the fixed edge along the curve.
    const float radius = length / angle;
    for (Vector3& p : out) {
        Vector3 a = fromAxis * p;
        // The angle runs from 0 at the fixed edge to the full turn at the free one. With length 2
        // and turn 90 the radius is about 1.27, and the free edge lands 1.27 along x and 1.27 up.
        float phi = (a.x - minX) / radius;
        a = {minX + radius * std::sin(phi), a.y + radius * (1 - std::cos(phi)), a.z};
        p = toAxis * a;
    }
    return out;
}

void PageFlipDeformer::ReadFields(FieldReader& fields) {
    fields.Read("turn", turn_);
    fields.Read("axisRotation", axisRotation_);
}

}  // namespace engine
