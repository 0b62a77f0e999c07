#pragma once
// Shows a sprite in its rect: stretched, sliced (borders kept), or cut by a fill amount. With no
// sprite it is a plain rectangle of its colour.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    static constexpr const char* kTypeName = "Image";
    enum class Type { Simple, Sliced, Tiled, Filled };
    // Radial90 and Radial180 are drawn as a full-turn radial fill.
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    SpritePtr sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
    float pixelsPerUnitMultiplier = 1;

    void Draw(const UiDrawContext& ctx) const override;
    float LayoutValue(int axis, LayoutSize kind) const override;
    // The sprite's own size in canvas units.
    void SetNativeSize() override;
    void ReadFields(FieldReader& fields) override;

private:
    float CanvasUnitsPerSpritePixel() const;
};

}  // namespace engine
