/*
 * Replaces single vector components, finds unit directions, and converts points through the main
 * camera, giving zero when there is none.
 */
#include "foundation/helpers/VectorUtils.h"

#include "engine/render/Camera.h"

using engine::Vector2;
using engine::Vector3;

Vector3 VectorUtils::With(Vector3 v, std::optional<float> x, std::optional<float> y, std::optional<float> z) {
    return {x.value_or(v.x), y.value_or(v.y), z.value_or(v.z)};
}

Vector2 VectorUtils::With(Vector2 v, std::optional<float> x, std::optional<float> y) {
    return {x.value_or(v.x), y.value_or(v.y)};
}

Vector3 VectorUtils::DirectionTo(Vector3 from, Vector3 target) {
    Vector3 d = target - from;
    float length = d.Length();
    // Nearly equal points have no usable direction and would divide by almost zero. An offset of
    // (3, 4, 0) has length 5 and gives (0.6, 0.8, 0).
    return length > 0.00001f ? d / length : Vector3::Zero();
}

Vector2 VectorUtils::ToScreenPoint(Vector3 worldPosition) {
    engine::Camera* camera = engine::Camera::main();
    // A zero result can also be a real screen point, so it does not prove that the camera is
    // absent.
    return camera ? camera->WorldToScreenPoint(worldPosition).xy() : Vector2::Zero();
}

Vector3 VectorUtils::ToWorldPoint(Vector2 screenPosition) {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0}) : Vector3::Zero();
}
