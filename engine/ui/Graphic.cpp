/*
 * Gives graphics their shared geometry and colour: it maps rects to the frame for drawing, and
 * screen points back into the rect for hits. Both directions go through the canvas passed in,
 * which must be the root. The tint is kept apart from the graphic's own colour and joins it when
 * the final colour is worked out.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 UiDrawContext::ToFrame(Vector3 world) const { return Screen::ToFrame(canvas.WorldToScreen(world)); }

void Graphic::OnCreated() { RectTransform::Ensure(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Ensure(gameObject()); }

Canvas* Graphic::canvas() const {
    for (GameObject* o = &gameObject(); o; o = o->parentObject())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
    // Without useAlpha the tint keeps the alpha it had.
    tint_ = {target.r, target.g, target.b, useAlpha ? target.a : tint_.a};
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) { tint_.a = alpha; }

bool Graphic::HitTest(Vector2 screen, const Canvas& root) const {
    const RectTransform& rt = rectTransform();
    Vector3 world = root.ScreenToWorld(screen, transform());
    Vector3 local = transform().InverseTransformPoint(world);
    return rt.rect().Contains({local.x, local.y});
}

FrameQuad Graphic::QuadOf(const UiDrawContext& ctx, Rect l) const {
    const Transform& t = transform();
    auto at = [&](float x, float y) { return ctx.ToFrame(t.TransformPoint({x, y, 0})); };
    // Three corners define the quad; the fourth is implied.
    return FrameQuad::FromCorners(at(l.x, l.y), at(l.xMax(), l.y), at(l.x, l.yMax()));
}

Color Graphic::FinalColor(const UiDrawContext& ctx) const {
    // Alphas multiply: 0.5 x 0.5 x 0.8 gives 0.2.
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * ctx.alpha};
}

void Graphic::ReadFields(FieldReader& f) {
    f.Read("color", color);
    f.Read("raycastTarget", raycastTarget);
}

}  // namespace engine
