/*
 * Draws a whole texture over the element's rect, tinted by its final colour, and skips the draw
 * when that colour is fully transparent or the quad is empty.
 */
#include "engine/ui/RawImage.h"

#include "engine/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::Draw(const UiDrawContext& ctx) const {
    const Color c = FinalColor(ctx);
    if (c.a <= 0) return;
    FrameQuad q = QuadOf(ctx, rectTransform().rect());
    if (q.Empty()) return;
    QuadDraw d = q.Draw();
    d.color = c;
    d.material = material.get();
    d.texture = texture.get();  // the source rect stays empty: the whole picture
    ctx.device.Draw(d);
}

void RawImage::ReadFields(FieldReader& f) {
    Graphic::ReadFields(f);
    // Without the key the present texture stays; a key whose sprite does not load clears it.
    if (!f.Has("texture")) return;
    SpritePtr picture = Sprite::Load(f.Get<std::string>("texture", ""));
    texture = picture ? picture->texture : nullptr;
}

}  // namespace engine
