/*
 * Converts points between world, viewport (0 to 1 across the view) and screen pixels, and lists
 * the registered cameras by depth. World and screen meet in viewport space, and both directions
 * use the same half extents, so a change to one must be mirrored in the other.
 */
#include "engine/render/Camera.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

namespace engine {

void Camera::OnCreated() { RenderRegistry::Current().cameras.Add(this); }

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->gameObject().tag() == "MainCamera") return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    auto cameras = RenderRegistry::Current().cameras.Live();
    // Stable, so cameras of equal depth keep their registry order and main() picks the same one
    // each time.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
// The cast comes before the division; two ints would drop the fraction.
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / pixelHeight(); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    // Only position and rotation are undone, so scaling the camera's object does not change the
    // view.
    Vector3 local = t.rotation().Inverse() * (world - t.position());
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // With orthographicSize 5 and aspect 2, halfW is 10, so local x 5 gives (0.5 + 1) / 2 = 0.75.
    return {(local.x / halfW + 1) / 2, (local.y / halfH + 1) / 2, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    Vector3 local{(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {s.x / pixelWidth(), s.y / pixelHeight(), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

void Camera::ReadFields(FieldReader& f) {
    f.Read("orthographicSize", orthographicSize);
    f.Read("backgroundColor", backgroundColor);
    f.Read("depth", depth);
    f.Read("cullingMask", cullingMask);
    // Seeded with the present value, so clearFlags survives a Read that sets nothing.
    int flags = static_cast<int>(clearFlags);
    f.Read("clearFlags", flags);
    clearFlags = static_cast<CameraClearFlags>(flags);
}

}  // namespace engine
