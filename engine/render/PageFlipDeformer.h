#pragma once
// Bends a mesh like a page being turned: `turn` (degrees, 0 flat) rolls the sheet up off its
// plane around a cylinder, so that its free edge stands `turn` degrees off the plane. The axis
// frame's rotation (Euler degrees) sets the direction: in that frame the edge at the lowest x stays
// put, the one at the highest x lifts along +y. The peel of a placed sticker drives it.
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class PageFlipDeformer : public Behaviour {
public:
    static constexpr const char* kTypeName = "PageFlipDeformer";

    float Turn() const { return turn_; }
    void SetTurn(float turn) { turn_ = turn; }
    Vector3 AxisRotation() const { return axisRotation_; }
    void SetAxisRotation(Vector3 euler) { axisRotation_ = euler; }

    // The points (the mesh's own space) as the current turn bends them.
    std::vector<Vector3> Deform(std::span<const Vector3> points) const;

    void ReadFields(FieldReader& fields) override;

private:
    float turn_ = 0;
    Vector3 axisRotation_;
};

}  // namespace engine
