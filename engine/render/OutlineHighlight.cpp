/*
 * Outlines a sprite by stamping its picture eight times, shifted in a ring, through a silhouette
 * material. Each outline adds itself to a run-wide list when created. A manager registers a source
 * with RenderSystem, and when that source is asked about the camera on the manager's own object it
 * walks the list and queues one item per highlighted, visible sprite. The item calls DrawOutline
 * later, when the device reaches it in the sorted order.
 */
#include "engine/render/OutlineHighlight.h"

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameQuad.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
struct Outlines {
    LiveList<OutlineHighlight> list;
    std::shared_ptr<Material> material = std::make_shared<Material>(OutlineHighlight::kShader);
};
Outlines& Run() { return Engine::Current().RunLocal<Outlines>(); }
}  // namespace

LiveList<OutlineHighlight>& OutlineHighlight::All() { return Run().list; }

void OutlineHighlight::OnCreated() { All().Add(this); }

// Does not look at highlighted(); the manager's source has already filtered on it.
void OutlineHighlight::DrawOutline(RenderDevice& device, const Camera& camera) const {
    const SpriteRenderer* r = gameObject().GetComponent<SpriteRenderer>();
    if (!r || !r->sprite || !r->sprite->texture) return;
    const Rect local = r->LocalRect();
    const Material* silhouette = Run().material.get();
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        // The copies sit on a circle, so diagonal ones are no further out than straight ones: with
        // width 0.06, i = 1 shifts by about 0.042 on both axes.
        Rect shifted{local.x + std::cos(a) * width, local.y + std::sin(a) * width, local.width, local.height};
        FrameQuad q = FrameQuad::InWorld(camera, transform(), shifted);
        if (q.Empty()) continue;
        QuadDraw d = q.Draw();
        d.texture = r->sprite->texture.get();
        d.source = r->sprite->rect;
        d.color = color;
        d.material = silhouette;
        d.flipX = r->flipX;
        // The quad may already carry a vertical flip, so the sprite's own is combined with it and
        // two flips cancel out.
        d.flipY = d.flipY != r->flipY;
        device.Draw(d);
    }
}

void OutlineHighlight::ReadFields(FieldReader& f) {
    f.Read("color", color);
    f.Read("width", width);
    f.Read("highlighted", highlighted_);
}

void OutlineHighlightManager::ResetHighlights() {
    for (OutlineHighlight* h : OutlineHighlight::All().Live()) h->SetHighlighted(false);
}

void OutlineHighlightManager::OnActivated() {
    RenderSystem* render = RenderSystem::Current();
    // A non-zero source_ means the source is already registered, so a repeated activation adds no
    // second one.
    if (source_ || !render) return;
    Ref<OutlineHighlightManager> self(this);
    source_ = render->AddSource([self](const Camera* camera, std::vector<RenderItem>& out) {
        if (!self || !camera || !self->isActiveAndEnabled() || &camera->gameObject() != &self->gameObject()) return;
        const Vector3 camPos = camera->transform().position();
        const Quaternion toCam = camera->transform().rotation().Inverse();
        for (OutlineHighlight* h : OutlineHighlight::All().Live()) {
            const SpriteRenderer* r = h->gameObject().GetComponent<SpriteRenderer>();
            if (!h->highlighted() || !r || !r->isActiveAndEnabled() || !r->sprite || !camera->Sees(h->gameObject().layer()))
                continue;
            // Just behind its own sprite, in the sprite's place in the drawing order.
            const float distance = (toCam * (h->transform().position() - camPos)).z + 1e-3f;
            // Drawing happens after this walk, so the item tests a Ref before use. The camera is a
            // bare pointer and must live until the items are drawn.
            Ref<OutlineHighlight> outline(h);
            out.push_back({r->sortingLayerValue(), r->sortingOrder, distance, [outline, camera](RenderDevice& dev) {
                               if (outline) outline->DrawOutline(dev, *camera);
                           }});
        }
    });
}

void OutlineHighlightManager::OnRemoved() {
    if (RenderSystem* render = RenderSystem::Current(); render && source_) render->Remove(source_);
    source_ = 0;
}

}  // namespace engine
