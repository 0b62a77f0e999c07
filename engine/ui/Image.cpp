/*
 * Draws a sprite, or a plain coloured quad without one, into the graphic's rect. Draw settles the
 * rect first, then the quad on the frame, and then picks between sliced drawing of a bordered
 * sprite and a single quad that may be partly filled. Border widths, layout sizes and the native
 * size share one conversion from sprite pixels to canvas units, so they agree on how large the
 * sprite is.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Image::CanvasUnitsPerSpritePixel() const {
    float ref = 100;
    if (Canvas* c = canvas()) ref = c->referencePixelsPerUnit;
    float ppu = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    // With 100 reference pixels per unit and a sprite of 200, a sprite pixel is 0.5 canvas units.
    // The floor on the multiplier keeps a zero from dividing.
    return ref / ppu / std::max(pixelsPerUnitMultiplier, 1e-4f);
}

void Image::Draw(const UiDrawContext& ctx) const {
    Color c = FinalColor(ctx);
    if (c.a <= 0) return;
    Rect r = rectTransform().rect();
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && r.width > 0 && r.height > 0 &&
        (type == Type::Simple || type == Type::Filled)) {
        float aspect = sprite->rect.width / sprite->rect.height;
        Vector2 pivot = rectTransform().pivot();
        // The spare length is split by the pivot: a square sprite in a 200 x 100 rect gets width
        // 100, and a pivot x of 0.5 moves it right by 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    FrameQuad q = QuadOf(ctx, r);
    if (q.Empty()) return;
    QuadDraw d = q.Draw();
    d.color = c;
    d.material = material.get();
    if (sprite && sprite->texture) {
        d.texture = sprite->texture.get();
        d.source = sprite->rect;
    }
    if (type == Type::Sliced || type == Type::Tiled) {
        if (sprite && sprite->texture && !sprite->border.IsZero()) {
            // Borders are wanted in frame units: a quad 400 wide for a 200-wide rect gives 2, so a
            // 10-pixel border at 1 canvas unit per pixel draws 20 wide.
            float framePerCanvasUnit = r.width > 0 ? q.width / r.width : 1;
            DrawSliced(ctx.device, q, *sprite, CanvasUnitsPerSpritePixel() * framePerCanvasUnit, d);
            return;
        }
    } else if (type == Type::Filled) {
        d.fill = fillMethod == FillMethod::Horizontal ? engine::FillMethod::Horizontal
                 : fillMethod == FillMethod::Vertical ? engine::FillMethod::Vertical
                                                      : engine::FillMethod::Radial360;
        d.fillAmount = fillAmount;
        d.fillOrigin = fillOrigin;
        d.fillClockwise = fillClockwise;
    }
    ctx.device.Draw(d);
}

float Image::LayoutValue(int axis, LayoutSize kind) const {
    if (kind == LayoutSize::Flexible) return -1;
    if (kind == LayoutSize::Min || !sprite) return 0;
    if (type == Type::Sliced || type == Type::Tiled) {
        const auto& b = sprite->border;
        // The preferred size is just the two borders, with no room asked for the middle.
        return (axis == 0 ? b.left + b.right : b.top + b.bottom) * CanvasUnitsPerSpritePixel();
    }
    return (axis == 0 ? sprite->rect.width : sprite->rect.height) * CanvasUnitsPerSpritePixel();
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& rt = rectTransform();
    float k = CanvasUnitsPerSpritePixel();
    // The anchors must coincide for the size delta to be the size itself.
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta({sprite->rect.width * k, sprite->rect.height * k});
}

void Image::ReadFields(FieldReader& f) {
    Graphic::ReadFields(f);
    if (f.Has("sprite")) sprite = Sprite::Load(f.Get<std::string>("sprite", ""));
    // "type" names the component in a template, so the image's own type is "imageType".
    static const char* kTypes[] = {"Simple", "Sliced", "Tiled", "Filled"};
    static const char* kMethods[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
    // Takes a name or its index. The index is cast to the enum, so each name list must keep the
    // enum's order; a value that fits neither leaves the field as it was and logs an error.
    auto readEnum = [&](const char* key, auto& field, const auto& names) {
        if (!f.Has(key)) return;
        const auto& j = f.Json()[key];
        int n = static_cast<int>(std::size(names));
        for (int i = 0; i < n && j.is_string(); ++i)
            if (j.get<std::string>() == names[i]) return void(field = static_cast<std::decay_t<decltype(field)>>(i));
        if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < n)
            return void(field = static_cast<std::decay_t<decltype(field)>>(j.get<int>()));
        Log::Error("Template " + std::string(f.Origin()) + ": field \"" + key + "\" has no such value");
    };
    readEnum("imageType", type, kTypes);
    readEnum("fillMethod", fillMethod, kMethods);
    f.Read("preserveAspect", preserveAspect);
    f.Read("fillAmount", fillAmount);
    f.Read("fillClockwise", fillClockwise);
    f.Read("fillOrigin", fillOrigin);
    f.Read("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

}  // namespace engine
