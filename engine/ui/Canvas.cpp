/*
 * Places a screen canvas so that its rect covers the screen, and converts points between screen
 * pixels and world space as that canvas is drawn. The conversions go through the camera of the
 * root canvas, so a nested canvas gives the same answers as its root. Without a camera one world
 * unit counts as one screen pixel, which is the layout FitToScreen sets up for overlays. The scale
 * factor left by the scaler decides how many canvas units the screen holds.
 */
#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::OnCreated() {
    RectTransform::Ensure(gameObject());
    UiSystem::Registry().canvases.Add(this);
    FitToScreen();  // so that its children see the screen's size from the start
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Ensure(gameObject()); }

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

// Each enabled canvas found on the way up replaces the last, so the topmost wins; with none above,
// the canvas is its own root.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

Camera* Canvas::renderCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return root->worldCamera.Get();
    case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.Get() : Camera::main();
    }
    return nullptr;
}

int Canvas::sortingLayerValue() const {
    const Canvas* c = overrideSorting || isRootCanvas() ? this : rootCanvas();
    return SortingLayer::GetLayerValueFromName(c->sortingLayerName);
}

Vector3 Canvas::ScreenToWorld(Vector2 screen, const Transform& onPlane) const {
    Camera* cam = renderCamera();
    if (!cam) return {screen.x, screen.y, onPlane.position().z};
    const Transform& ct = cam->transform();
    // Depth of the object's origin along the camera's view axis: with an unrotated camera at z -10
    // and an object at z 0, d is 10.
    float d = (ct.rotation().Inverse() * (onPlane.position() - ct.position())).z;
    return cam->ScreenToWorldPoint({screen.x, screen.y, d});
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
    Camera* cam = renderCamera();
    if (!cam) return world.xy();
    return cam->WorldToScreenPoint(world).xy();
}

// Starts from the nearest enabled canvas, then uses its root; `local` is left untouched on
// failure.
bool Canvas::ScreenPointToLocal(const RectTransform& rt, Vector2 screen, Vector2& local) {
    for (GameObject* o = &rt.gameObject(); o; o = o->parentObject())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) {
            const Transform& t = rt.transform();
            Vector3 p = t.InverseTransformPoint(c->rootCanvas()->ScreenToWorld(screen, t));
            local = {p.x, p.y};
            return true;
        }
    return false;
}

void Canvas::FitToScreen() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    // The scaler must run first, since it sets the scaleFactor_ read below.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Apply(*this);
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    RectTransform& rt = rectTransform();
    Transform& t = transform();
    Camera* cam = renderCamera();
    float s = scaleFactor_;
    if (!cam) {
        t.SetPosition({w / 2, h / 2, 0});
        t.SetRotation(Quaternion::Identity());
        t.SetLocalScale({s, s, s});
    } else {
        const Transform& ct = cam->transform();
        t.SetPosition(ct.position() + ct.rotation() * Vector3{0, 0, planeDistance});
        t.SetRotation(ct.rotation());
        // World units per canvas unit. With orthographicSize 5, a screen 1000 pixels high and s 2
        // it is 0.02, and the 500 units of height come to 10, the camera's full view.
        float unit = 2 * cam->orthographicSize * s / h;
        t.SetLocalScale({unit, unit, unit});
    }
    // The writes from here on are skipped when nothing would change.
    if (rt.anchorMin() != Vector2{} || rt.anchorMax() != Vector2{}) rt.SetAnchors({}, {});
    if (rt.pivot() != Vector2{0.5f, 0.5f}) rt.SetPivot({0.5f, 0.5f});
    Vector2 size{w / s, h / s};
    if (rt.sizeDelta() != size) rt.SetSizeDelta(size);
}

void Canvas::ForceUpdateCanvases() { UiSystem::UpdateLayout(); }

void Canvas::ReadFields(FieldReader& f) {
    int mode = static_cast<int>(renderMode);
    f.Read("renderMode", mode);
    renderMode = static_cast<RenderMode>(mode);
    f.ReadRef("worldCamera", worldCamera);
    f.Read("planeDistance", planeDistance);
    f.Read("sortingOrder", sortingOrder);
    f.Read("sortingLayerName", sortingLayerName);
    f.Read("overrideSorting", overrideSorting);
}

}  // namespace engine
