/*
 * Compares the sprite's bounds with the cameras' view rectangles after each frame and raises an
 * event only when the answer changes. A missing or inactive renderer counts as out of view.
 */
#include "foundation/behaviours/CameraInteraction.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace {
bool SeenByAnyCamera(const engine::GameObject& go) {
    auto* renderer = go.GetComponent<engine::SpriteRenderer>();
    if (!renderer || !renderer->isActiveAndEnabled()) return false;
    const engine::Rect b = renderer->bounds();
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        if (!camera->Sees(go.layer())) continue;
        const engine::Vector3 c = camera->transform().position();
        // Half extents: size 5 at aspect 2 sees 10 to each side. Bounds that only touch the edge
        // count as seen.
        const float halfH = camera->orthographicSize, halfW = halfH * camera->aspect();
        if (b.x <= c.x + halfW && b.x + b.width >= c.x - halfW && b.y <= c.y + halfH && b.y + b.height >= c.y - halfH)
            return true;
    }
    return false;
}
}  // namespace

void CameraInteraction::OnLateFrame() {
    const bool now = SeenByAnyCamera(gameObject());
    if (now == visible_) return;
    // Stored before the event, so a listener that asks isVisible gets the new answer.
    visible_ = now;
    (now ? onBecameVisible : onBecameInvisible).Invoke();
}
