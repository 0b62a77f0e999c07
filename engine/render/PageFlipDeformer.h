#pragma once
// Bends a mesh like a page being turned: `turn` (degrees, 0 flat) around an axis whose frame's
// rotation (Euler degrees) sets the direction of the bend. The peel of a placed sticker drives it.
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

    void ReadFields(FieldReader& fields) override;

private:
    float turn_ = 0;
    Vector3 axisRotation_;
};

}  // namespace engine
