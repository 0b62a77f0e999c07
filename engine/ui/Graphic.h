#pragma once
// Base of what a canvas draws: a colour, an optional material, whether it takes raycasts, and
// the tint the selectable controls put over it. Subclasses draw into their rect and tell layout
// groups their sizes.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/FrameQuad.h"
#include "engine/render/Material.h"

namespace engine {

class Canvas;
class RectTransform;
class RenderDevice;

// What a graphic needs to draw itself.
struct UiDrawContext {
    RenderDevice& device;
    const Canvas& canvas;  // the root canvas: how world points reach the screen
    float alpha = 1;       // from the canvas groups above
    Vector2 ToFrame(Vector3 world) const;
};

enum class LayoutSize { Min, Preferred, Flexible };

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    MaterialPtr material;

    RectTransform& rectTransform() const;
    // The nearest enabled canvas above (or on) this object.
    Canvas* canvas() const;

    // The tint of the selectable transitions (the canvas renderer's colour); set at once.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color tint() const { return tint_; }

    virtual void Draw(const UiDrawContext& ctx) const = 0;
    // Whether a screen point lies on the graphic (its rect by default).
    virtual bool HitTest(Vector2 screen, const Canvas& root) const;
    // A size for layout groups, or -1 to have no say.
    virtual float LayoutValue(int axis, LayoutSize kind) const { return kind == LayoutSize::Flexible ? -1 : 0; }
    virtual void SetNativeSize() {}

    void OnCreated() override;
    void ReadFields(FieldReader& fields) override;

protected:
    // The part `local` of the rect (in the object's space) as it lands on the frame.
    FrameQuad QuadOf(const UiDrawContext& ctx, Rect local) const;
    // color x tint x group alpha.
    Color FinalColor(const UiDrawContext& ctx) const;

private:
    Color tint_ = Color::White();
};

}  // namespace engine
