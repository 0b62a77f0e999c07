/*
 * Draws content through sprite-shaped masks. Each mask registers itself with the run's registry,
 * and DrawMasked gathers those the camera sees, hands the device a callback that draws their
 * shapes, then draws the content tested against them.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/FrameQuad.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void SpriteMask::OnCreated() { RenderRegistry::Current().spriteMasks.Add(this); }

void SpriteMask::DrawShape(RenderDevice& device, const Camera& camera) const {
    if (!sprite || !sprite->texture) return;
    Vector2 s = sprite->WorldSize();
    // Placed so the pivot falls on the local origin: a 2 by 1 sprite with a centred pivot starts
    // at -1, -0.5.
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

void DrawMasked(RenderDevice& device, const Camera& camera, SpriteMaskInteraction interaction,
                const std::function<void()>& draw) {
    if (interaction == SpriteMaskInteraction::None) return draw();
    std::vector<SpriteMask*> masks;
    for (SpriteMask* m : RenderRegistry::Current().spriteMasks.Live())
        if (camera.Sees(m->gameObject().layer())) masks.push_back(m);
    const Camera* cam = &camera;
    device.PushMask([masks, cam, &device] {
        for (SpriteMask* m : masks) m->DrawShape(device, *cam);
    });
    // The order matters: shapes first, then the side to keep, then the content, and the pop last
    // so that later draws are not held to this mask.
    device.SetMaskTest(interaction == SpriteMaskInteraction::VisibleInsideMask ? MaskTest::Inside : MaskTest::Outside);
    draw();
    device.PopMask();
}

void ReadMaskInteraction(FieldReader& f, SpriteMaskInteraction& interaction) {
    int value = static_cast<int>(interaction);
    f.Read("maskInteraction", value);
    // Out-of-range numbers are pulled to the nearest valid one: 7 becomes 2 and -1 becomes 0.
    interaction = static_cast<SpriteMaskInteraction>(std::clamp(value, 0, 2));
}

}  // namespace engine
