/*
 * Draws sprites as camera quads and tells each renderer when it enters or leaves view. A new
 * renderer joins the registry's sprite list, which the visibility pass walks in the Render phase.
 * Drawing runs from Draw through the mask step to DrawUnmasked, which places LocalRect in the
 * camera and sends one quad, or a sliced set, to the device. The visibility pass relies on bounds
 * instead, so a renderer can count as visible without having been drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameQuad.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"

namespace engine {

// Who is in view changes once a frame; the pass keeps the renderers it last found in view, so
// one that leaves by going inactive or away is told too.
struct SpriteVisibility {
    SpriteVisibility() : engine_(Engine::Current()) {
        hook_ = engine_.AddHook(Engine::Phase::Render, [this] { Update(); });
    }
    ~SpriteVisibility() { engine_.RemoveHook(hook_); }
    SpriteVisibility(const SpriteVisibility&) = delete;
    SpriteVisibility& operator=(const SpriteVisibility&) = delete;

    // Projects two opposite corners of the bounds and tests their overlap with the 0..1 viewport.
    // Min and max are taken because either corner may land on the smaller side. Corners at x -0.2
    // and 0.1 overlap, -0.3 and -0.1 do not; touching the edge counts.
    static bool InView(const SpriteRenderer& r, const std::vector<Camera*>& cameras) {
        if (!r.sprite) return false;
        const Rect b = r.bounds();
        for (const Camera* cam : cameras) {
            if (!cam->Sees(r.gameObject().layer())) continue;
            const Vector3 a = cam->WorldToViewportPoint({b.x, b.y, 0});
            const Vector3 c = cam->WorldToViewportPoint({b.xMax(), b.yMax(), 0});
            if (std::max(a.x, c.x) >= 0 && std::min(a.x, c.x) <= 1 && std::max(a.y, c.y) >= 0 && std::min(a.y, c.y) <= 1)
                return true;
        }
        return false;
    }

    void Update() {
        const std::vector<Camera*> cameras = Camera::allCameras();
        std::vector<Ref<SpriteRenderer>> now;
        for (SpriteRenderer* r : RenderRegistry::Current().sprites.Live())
            if (InView(*r, cameras)) now.emplace_back(*r);
        std::vector<Ref<SpriteRenderer>> gone, came;
        // A renderer destroyed since the last frame tests false here, so it drops out without an
        // event.
        for (auto& r : inView_)
            if (r && std::find(now.begin(), now.end(), r) == now.end()) gone.push_back(r);
        for (auto& r : now)
            if (!r->visible_) came.push_back(r);
        inView_ = now;
        // Flags change for the whole set before any listener runs, so a listener that asks
        // isVisible of another renderer gets this frame's answer.
        for (auto& r : gone) r->visible_ = false;
        for (auto& r : came) r->visible_ = true;
        // Listeners may move, hide or destroy renderers: each is told only while it lives.
        for (auto& r : gone)
            if (r) Engine::Guard("OnBecameInvisible", [&] { r->onBecameInvisible.Invoke(); });
        for (auto& r : came)
            if (r) Engine::Guard("OnBecameVisible", [&] { r->onBecameVisible.Invoke(); });
    }

    // Kept so that the hook is removed from the same engine it was added to.
    Engine& engine_;
    int hook_ = 0;
    std::vector<Ref<SpriteRenderer>> inView_;
};

void SpriteRenderer::OnCreated() {
    RenderRegistry::Current().sprites.Add(this);
    Engine::Current().RunLocal<SpriteVisibility>();
}

const MaterialPtr& SpriteRenderer::material() {
    if (!instanced_) {
        // The clone keeps changes made through this material away from other renderers.
        // SetSharedMaterial clears the flag, so the next call clones again.
        material_ = material_ ? material_->Clone() : std::make_shared<Material>();
        instanced_ = true;
    }
    return material_;
}

int SpriteRenderer::sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

Rect SpriteRenderer::LocalRect() const {
    if (!sprite) return {};
    Vector2 s = drawMode == SpriteDrawMode::Sliced ? size : sprite->WorldSize();
    // The pivot is a fraction of the size: pivot (0.5, 0.5) on a 2 by 1 sprite gives a corner at
    // (-1, -0.5).
    return {-sprite->pivot.x * s.x, -sprite->pivot.y * s.y, s.x, s.y};
}

Rect SpriteRenderer::bounds() const {
    Rect l = LocalRect();
    const Transform& t = transform();
    // All four corners are needed, since under rotation any of them can be the outermost; a unit
    // square turned by 45 degrees needs a box about 1.41 wide.
    Vector3 c[4] = {t.TransformPoint({l.x, l.y, 0}), t.TransformPoint({l.xMax(), l.y, 0}),
                    t.TransformPoint({l.x, l.yMax(), 0}), t.TransformPoint({l.xMax(), l.yMax(), 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::Draw(RenderDevice& device, const Camera& camera) const {
    if (!sprite || !sprite->texture) return;
    DrawMasked(device, camera, maskInteraction, [&] { DrawUnmasked(device, camera); });
}

void SpriteRenderer::DrawUnmasked(RenderDevice& device, const Camera& camera) const {
    Rect l = LocalRect();
    FrameQuad q = FrameQuad::InWorld(camera, transform(), l);
    if (q.Empty()) return;
    QuadDraw d = q.Draw();
    d.texture = sprite->texture.get();
    d.source = sprite->rect;
    d.color = color;
    d.material = material_.get();
    d.flipX = flipX;
    // The quad may already be flipped vertically, so the two flips combine and a double flip
    // cancels out.
    d.flipY = d.flipY != flipY;
    if (drawMode == SpriteDrawMode::Sliced && !sprite->border.IsZero()) {
        // Scale for the borders: a quad 400 wide for size.x 2 at 100 pixels per unit gives 2. The
        // lower bound avoids dividing by zero for a zero width.
        float pixelsPerSpritePixel = q.width / std::max(size.x * sprite->pixelsPerUnit, 1e-6f);
        DrawSliced(device, q, *sprite, pixelsPerSpritePixel, d);
        return;
    }
    device.Draw(d);
}

void SpriteRenderer::ReadFields(FieldReader& f) {
    if (f.Has("material")) SetSharedMaterial(Material::Read(f.Json()["material"], f.Origin()));
    if (f.Has("sprite")) {
        std::string path = f.Get<std::string>("sprite", "");
        sprite = Sprite::Load(path);
    }
    f.Read("color", color);
    f.Read("flipX", flipX);
    f.Read("flipY", flipY);
    f.Read("sortingLayerName", sortingLayerName);
    f.Read("sortingOrder", sortingOrder);
    ReadMaskInteraction(f, maskInteraction);
    // Giving a size is what selects sliced drawing; there is no separate field for the mode.
    if (f.Has("size")) {
        f.Read("size", size);
        drawMode = SpriteDrawMode::Sliced;
    }
}

}  // namespace engine
