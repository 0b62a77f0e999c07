#include "engine/tween/TweenMakers.h"

#include <cmath>

#include "engine/render/Material.h"

namespace engine {
namespace {

Tween Vector(Transform& transform, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3), Vector3 to,
             float duration) {
    Transform* t = &transform;
    return DOValue<Transform, Vector3>(Ref<Transform>(transform), [t, get] { return (t->*get)(); },
                                       [t, set](Vector3 v) { (t->*set)(v); }, to, duration);
}

Tween Axis(Transform& transform, int axis, float to, float duration) {
    Transform* t = &transform;
    return DOValue<Transform, float>(Ref<Transform>(transform), [t, axis] { return axis == 0 ? t->position().x : t->position().y; },
                                     [t, axis](float v) {
                                         Vector3 p = t->position();
                                         (axis == 0 ? p.x : p.y) = v;
                                         t->SetPosition(p);
                                     },
                                     to, duration);
}

Tween Rotate(Transform& transform, bool local, Vector3 to, float duration, RotateMode mode) {
    Transform* t = &transform;
    // Read once, when the tween starts; Fast moves the start by whole turns so that the way to
    // the end is the short one.
    auto get = [t, local, to, mode] {
        float z = (local ? t->localRotation() : t->rotation()).EulerZ();
        if (mode == RotateMode::Fast) z = to.z - std::remainder(to.z - z, 360.0f);
        return Vector3(0, 0, z);
    };
    auto set = [t, local](Vector3 e) {
        Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
        if (local) t->SetLocalRotation(q);
        else t->SetRotation(q);
    };
    return DOValue<Transform, Vector3>(Ref<Transform>(transform), get, set, to, duration);
}

Tween Punch(Transform& transform, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3), Vector3 punch,
            float duration, int vibrato, float elasticity) {
    Transform* t = &transform;
    return detail::Own(TweenSystem::Current().Punch([t, get] { return (t->*get)(); }, [t, set](Vector3 v) { (t->*set)(v); },
                                                    punch, duration, vibrato, elasticity),
                       Ref<Transform>(transform));
}

Tween Shake(Transform& transform, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3), float duration,
            Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    Transform* t = &transform;
    return detail::Own(TweenSystem::Current().Shake([t, get] { return (t->*get)(); }, [t, set](Vector3 v) { (t->*set)(v); },
                                                    duration, strength, vibrato, randomness, fadeOut),
                       Ref<Transform>(transform));
}

}  // namespace

Tween DOMove(Transform& transform, Vector3 to, float duration) {
    return Vector(transform, &Transform::position, &Transform::SetPosition, to, duration);
}
Tween DOMoveX(Transform& transform, float to, float duration) { return Axis(transform, 0, to, duration); }
Tween DOMoveY(Transform& transform, float to, float duration) { return Axis(transform, 1, to, duration); }
Tween DOLocalMove(Transform& transform, Vector3 to, float duration) {
    return Vector(transform, &Transform::localPosition, &Transform::SetLocalPosition, to, duration);
}
Tween DOScale(Transform& transform, Vector3 to, float duration) {
    return Vector(transform, &Transform::localScale, &Transform::SetLocalScale, to, duration);
}
Tween DOScale(Transform& transform, float to, float duration) { return DOScale(transform, Vector3(to, to, to), duration); }

Tween DORotate(Transform& transform, Vector3 to, float duration, RotateMode mode) {
    return Rotate(transform, false, to, duration, mode);
}
Tween DOLocalRotate(Transform& transform, Vector3 to, float duration, RotateMode mode) {
    return Rotate(transform, true, to, duration, mode);
}

Tween DOPunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(transform, &Transform::localPosition, &Transform::SetLocalPosition, punch, duration, vibrato, elasticity);
}
Tween DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(transform, &Transform::localScale, &Transform::SetLocalScale, punch, duration, vibrato, elasticity);
}
// The local turn about z, as a 2D scene turns.
Tween DOPunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &transform;
    return detail::Own(TweenSystem::Current().Punch([t] { return Vector3(0, 0, t->localRotation().EulerZ()); },
                                                    [t](Vector3 e) { t->SetLocalEulerZ(e.z); }, punch, duration, vibrato,
                                                    elasticity),
                       Ref<Transform>(transform));
}
Tween DOShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(transform, &Transform::localPosition, &Transform::SetLocalPosition, duration, strength, vibrato,
                 randomness, fadeOut);
}
Tween DOShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(transform, &Transform::localScale, &Transform::SetLocalScale, duration, strength, vibrato, randomness,
                 fadeOut);
}

Tween DOShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    Transform* t = &transform;
    return detail::Own(TweenSystem::Current().Shake([t] { return Vector3(0, 0, t->localRotation().EulerZ()); },
                                                    [t](Vector3 e) { t->SetLocalEulerZ(e.z); }, duration,
                                                    Vector3(0, 0, strength.z), vibrato, randomness, fadeOut),
                       Ref<Transform>(transform));
}

int DOKill(const Object& target, bool complete) {
    return TweenSystem::Current().KillAll(detail::TargetKey(&target), complete);
}

int DOComplete(const Object& target) { return TweenSystem::Current().CompleteAll(detail::TargetKey(&target)); }

Tween DOColor(const std::shared_ptr<Material>& material, std::string property, Color to, float duration) {
    std::weak_ptr<Material> weak = material;
    auto get = [weak, property] {
        auto m = weak.lock();
        return m ? m->GetColor(property) : Color::White();
    };
    auto set = [weak, property](Color c) {
        if (auto m = weak.lock()) m->SetColor(property, c);
    };
    return TweenSystem::Current()
        .To(std::function<Color()>(get), std::function<void(Color)>(set), to, duration)
        .SetTarget(material.get(), [weak] { return !weak.expired(); });
}

int DOKill(const Material& target, bool complete) { return TweenSystem::Current().KillAll(&target, complete); }

}  // namespace engine
