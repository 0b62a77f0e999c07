#pragma once
// Sets its canvas's scale factor from the screen size: constant, or scaled so that a layout made
// for the reference resolution fits, matching the width (0), the height (1) or between.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;

class CanvasScaler : public Behaviour {
public:
    static constexpr const char* kTypeName = "CanvasScaler";
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{1242, 2208};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // for constant pixel size

    // The scale factor for a screen of this size.
    float ScaleFor(Vector2 screen) const;
    void Apply(Canvas& canvas) const;

    void ReadFields(FieldReader& fields) override;
};

}  // namespace engine
