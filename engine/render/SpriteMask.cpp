#include "engine/render/SpriteMask.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/FrameQuad.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void SpriteMask::OnCreated() { RenderRegistry::Current().spriteMasks.Add(this); }

void SpriteMask::DrawShape(RenderDevice& device, const Camera& camera) const {
    if (!sprite || !sprite->texture) return;
    Vector2 s = sprite->WorldSize();
    Rect l{-sprite->pivot.x * s.x, -sprite->pivot.y * s.y, s.x, s.y};
    FrameQuad q = FrameQuad::InWorld(camera, transform(), l);
    if (q.Empty()) return;
    QuadDraw d = q.Draw();
    d.texture = sprite->texture.get();
    d.source = sprite->rect;
    device.Draw(d);
}

void SpriteMask::ReadFields(FieldReader& f) {
    if (f.Has("sprite")) sprite = Sprite::Load(f.Get<std::string>("sprite", ""));
}

}  // namespace engine
