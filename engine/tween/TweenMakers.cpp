/*
 * Builds tweens for transforms and material colours by wrapping a getter and a setter in lambdas
 * and handing them to the current run's scheduler. Transform tweens get their target and liveness
 * check from detail::Own, directly or through DOValue, while the material tween sets its own from
 * a weak pointer. Moves, scales and turns go through small private helpers, and jumps and paths
 * share one helper that tweens a share from 0 to 1. The start is read by the getter as the tween
 * starts, so a tween made now with a delay sets off from wherever the object is by then.
 */
#include "engine/tween/TweenMakers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/Material.h"

namespace engine {
namespace {

// The member pointers choose which property is tweened. The lambdas hold a bare pointer, so the
// Ref handed to DOValue matters: the scheduler's Update asks it before advancing the tween, and
// without it a destroyed transform would still be written to.
Tween Vector(Transform& transform, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3), Vector3 to,
             float duration) {
    Transform* t = &transform;
    return DOValue<Transform, Vector3>(Ref<Transform>(transform), [t, get] { return (t->*get)(); },
                                       [t, set](Vector3 v) { (t->*set)(v); }, to, duration);
}

// Axis 0 is x and any other number is y.
Tween Axis(Transform& transform, int axis, float to, float duration) {
    Transform* t = &transform;
    return DOValue<Transform, float>(Ref<Transform>(transform), [t, axis] { return axis == 0 ? t->position().x : t->position().y; },
                                     [t, axis](float v) {
                                         // The position is read afresh at each step and only one
                                         // component replaced. An x tween and a y tween can
                                         // therefore run on one transform together; a position
                                         // remembered from the start would undo the other's work.
                                         Vector3 p = t->position();
                                         (axis == 0 ? p.x : p.y) = v;
                                         t->SetPosition(p);
                                     },
                                     to, duration);
}

// The start has only a z angle, so x and y of `to` are approached from 0 whatever the transform's
// real tilt.
Tween Rotate(Transform& transform, bool local, Vector3 to, float duration, RotateMode mode) {
    Transform* t = &transform;
    // Read once, when the tween starts; Fast moves the start by whole turns so that the way to
    // the end is the short one.
    auto get = [t, local, to, mode] {
        float z = (local ? t->localRotation() : t->rotation()).EulerZ();
        // The remainder lies between -180 and 180. From 350 to 10 it is 20, so the start becomes
        // -10 and the tween turns 20 degrees forward instead of 340 back.
        if (mode == RotateMode::Fast) z = to.z - std::remainder(to.z - z, 360.0f);
        return Vector3(0, 0, z);
    };
    auto set = [t, local](Vector3 e) {
        // The angles are blended as numbers and turned into a quaternion at each step. Blending
        // the quaternions themselves would lose a full turn, as 0 and 360 degrees are the same
        // rotation.
        Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
        if (local) t->SetLocalRotation(q);
        else t->SetRotation(q);
    };
    return DOValue<Transform, Vector3>(Ref<Transform>(transform), get, set, to, duration);
}

Tween Punch(Transform& transform, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3), Vector3 punch,
            float duration, int vibrato, float elasticity) {
    Transform* t = &transform;
    // The scheduler knows nothing of engine objects, so Own adds the target and liveness here, as
    // DOValue does for plain value tweens.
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
// The one factor goes to z as well as x and y.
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
    // The angle travels in the z of a vector because the scheduler punches Vector3 values. The
    // setter takes e.z alone, so x and y of the punch have no effect.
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

// Here x and y of the strength are zeroed before the shape is made, where DOPunchRotation drops
// them in its setter.
Tween DOShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    Transform* t = &transform;
    return detail::Own(TweenSystem::Current().Shake([t] { return Vector3(0, 0, t->localRotation().EulerZ()); },
                                                    [t](Vector3 e) { t->SetLocalEulerZ(e.z); }, duration,
                                                    Vector3(0, 0, strength.z), vibrato, randomness, fadeOut),
                       Ref<Transform>(transform));
}

namespace {
// A tween of the share t (0 to 1) of a way that starts where the transform is when the tween
// starts: `at` gives the position for the start and t.
Tween Way(Transform& transform, std::function<Vector3(Vector3 start, float t)> at, float duration) {
    Transform* tr = &transform;
    // std::function copies what it holds, so the start lives behind a shared pointer: the getter's
    // write must be seen by the setter's copy.
    auto start = std::make_shared<Vector3>();
    auto get = [tr, start] {
        *start = tr->position();
        // The tweened value is the share of the way, which begins at 0; the position itself is
        // only noted on the side. The getter has to run before the first set.
        return 0.0f;
    };
    auto set = [tr, start, at = std::move(at)](float t) { tr->SetPosition(at(*start, t)); };
    return DOValue<Transform, float>(Ref<Transform>(transform), get, set, 1, duration);
}
}  // namespace

// A jump count of zero or less is taken as one.
Tween DOJump(Transform& transform, Vector3 to, float power, int jumps, float duration) {
    const float n = static_cast<float>(jumps > 0 ? jumps : 1);
    return Way(transform, [to, power, n](Vector3 start, float t) {
        // The share is not clamped, so an ease that overshoots carries the object beyond `to` and
        // back.
        Vector3 p = start + (to - start) * t;
        // Each arc is a parabola over its share of the way; an eased t past the end adds none.
        const float f = t <= 0 || t >= 1 ? 0 : t * n - std::floor(t * n);
        // The factor 4 makes f * (1 - f) peak at 1, so `power` is the height above the straight
        // line. With two jumps, t = 0.25 gives f = 0.5 and the full height, and t = 0.5 gives f =
        // 0, a landing between the arcs.
        p.y += power * 4 * f * (1 - f);
        return p;
    }, duration);
}

Tween DOPath(Transform& transform, std::vector<Vector3> points, float duration) {
    return Way(transform, [points = std::move(points)](Vector3 start, float t) {
        // The length is summed at each step because it includes the way from the start, which is
        // not known when the tween is made.
        float length = 0;
        Vector3 from = start;
        for (const Vector3& p : points) length += (p - from).Length(), from = p;
        // No points leaves the object at its start; points that all lie on the start give a zero
        // length and the last point.
        if (points.empty() || length <= 0) return points.empty() ? start : points.back();
        // Unlike a jump, a path holds at its ends when the ease overshoots. For segments of 3 and
        // 1, t = 0.875 leaves 3.5 to walk: 3 use up the first segment and 0.5 is half of the
        // second.
        float left = std::clamp(t, 0.0f, 1.0f) * length;
        from = start;
        for (const Vector3& p : points) {
            const float segment = (p - from).Length();
            // A repeated point makes a segment of length zero, which must be passed over or it
            // would divide by zero.
            if (left <= segment && segment > 0) return from + (p - from) * (left / segment);
            left -= segment;
            from = p;
        }
        // Reached when rounding leaves a sliver of the length after the last segment.
        return points.back();
    }, duration);
}

int DOKill(const Object& target, bool complete) {
    // The key has to be made by TargetKey, as in Own: it is the address of the Object part, which
    // can differ from a derived object's own address.
    return TweenSystem::Current().KillAll(detail::TargetKey(&target), complete);
}

int DOComplete(const Object& target) { return TweenSystem::Current().CompleteAll(detail::TargetKey(&target)); }

Tween DOColor(const std::shared_ptr<Material>& material, std::string property, Color to, float duration) {
    // A weak pointer keeps the tween from holding the material alive. A null material counts as
    // expired from the beginning.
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

// Matches the plain material address that DOColor passes to SetTarget; the two must stay the same
// pointer type.
int DOKill(const Material& target, bool complete) { return TweenSystem::Current().KillAll(&target, complete); }

}  // namespace engine
