#pragma once
// Tweens of engine objects on the running engine's scheduler. A tween's target is the object it
// changes: DOKill(object) stops its tweens, and once the object is destroyed they stop without
// calling back (its Ref is checked before every step).
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class Material;

enum class RotateMode {
    Fast,           // the shortest way round, never more than 180 degrees
    FastBeyond360,  // the angles as given, so 360 is a full turn
};

Tween DOMove(Transform& transform, Vector3 to, float duration);
Tween DOMoveX(Transform& transform, float to, float duration);
Tween DOMoveY(Transform& transform, float to, float duration);
Tween DOLocalMove(Transform& transform, Vector3 to, float duration);
Tween DOScale(Transform& transform, Vector3 to, float duration);  // the local scale
Tween DOScale(Transform& transform, float to, float duration);
// Euler angles in degrees. The start is read as a turn about z, which is what a 2D scene has.
Tween DORotate(Transform& transform, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
Tween DOPunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Only the turn about z is punched (degrees).
Tween DOPunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);
// Only the local turn about z is shaken, by up to strength.z degrees either way.
Tween DOShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);

// A hop to `to`: the way there is straight, and `jumps` arcs of height `power` rise above it
// (world y). The start is where the transform is when the tween starts.
Tween DOJump(Transform& transform, Vector3 to, float power, int jumps, float duration);
// Along straight lines from where the transform is when the tween starts through each point in
// turn (full 3D), at one speed over the whole length: the ease shapes the share of the length.
Tween DOPath(Transform& transform, std::vector<Vector3> points, float duration);

// Every tween whose target is this object; with complete they jump to their ends first.
int DOKill(const Object& target, bool complete = false);
// Every tween of this object jumps to its end and runs its completion (they stay only when they
// do not auto-kill).
int DOComplete(const Object& target);

// A colour property of a material (a flash's "_OverlayColor", say). The material is the target;
// once its last owner lets it go the tween stops without calling back.
Tween DOColor(const std::shared_ptr<Material>& material, std::string property, Color to, float duration);
int DOKill(const Material& target, bool complete = false);

namespace detail {
inline const void* TargetKey(const Object* object) { return object; }

template <typename T>
Tween Own(Tween tween, const Ref<T>& owner) {
    return tween.SetTarget(TargetKey(owner.Get()), [owner] { return owner != nullptr; });
}
}  // namespace detail

// Any value (float, Vector2, Vector3, Color) of an object, read and written through functions;
// `owner` is the tween's target and liveness. UI parts tween their alpha and colours with it.
template <typename T, typename V>
Tween DOValue(const Ref<T>& owner, std::type_identity_t<std::function<V()>> getter,
              std::type_identity_t<std::function<void(V)>> setter, V end, float duration) {
    return detail::Own(TweenSystem::Current().To(std::move(getter), std::move(setter), end, duration), owner);
}

template <typename T>
Tween DOFloat(const Ref<T>& owner, std::function<float()> getter, std::function<void(float)> setter, float end,
              float duration) {
    return DOValue<T, float>(owner, std::move(getter), std::move(setter), end, duration);
}

// Things with a colour (color() / SetColor) or an alpha of their own (alpha() / SetAlpha).
template <typename T>
concept ColorTarget = std::derived_from<T, Object> && requires(T& t, Color c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
template <typename T>
concept AlphaTarget = std::derived_from<T, Object> && requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};

template <ColorTarget T>
Tween DOColor(T& target, Color to, float duration) {
    return DOValue<T, Color>(Ref<T>(target), [p = &target] { return Color(p->color()); },
                             [p = &target](Color c) { p->SetColor(c); }, to, duration);
}

template <typename T>
    requires AlphaTarget<T> || ColorTarget<T>
Tween DOFade(T& target, float to, float duration) {
    if constexpr (AlphaTarget<T>) {
        return DOFloat<T>(Ref<T>(target), [p = &target] { return static_cast<float>(p->alpha()); },
                          [p = &target](float a) { p->SetAlpha(a); }, to, duration);
    } else {
        return DOFloat<T>(Ref<T>(target), [p = &target] { return Color(p->color()).a; },
                          [p = &target](float a) {
                              Color c = p->color();
                              c.a = a;
                              p->SetColor(c);
                          },
                          to, duration);
    }
}

}  // namespace engine
