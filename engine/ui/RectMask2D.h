#pragma once
// Clips everything below it to its rect (on screen, axis-aligned, by scissor): scroll view
// viewports. Points outside the rect reach nothing below it either. `Mask` also clips to the
// shape of its graphic (its sprite's visible pixels, by stencil) and may hide its own graphic.
#include "engine/Component.h"

namespace engine {

class RectMask2D : public Behaviour {
public:
    static constexpr const char* kTypeName = "RectMask2D";
};

class Mask : public RectMask2D {
public:
    static constexpr const char* kTypeName = "Mask";
    bool showMaskGraphic = true;
    void ReadFields(FieldReader& fields) override;
};

}  // namespace engine
