/*
 * Builds the show and hide tweens from a few shared pieces: a scale to zero, an alpha fade, a move
 * along one axis and a callback that switches the object on or off. Each preset kills the target's
 * running tweens before making its own, so two of them do not drive the same value at once.
 * Showing presets for transforms activate the object on start, and the presets that deactivate do
 * so on completion. The alpha fade-ins leave activation to the caller.
 */
#include "foundation/helpers/TweenPresets.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::Ease;
using engine::Tween;

namespace {

// Callbacks hold a Ref: the tween stops silently once its target is gone, but the object a
// callback touches is checked as well.
template <typename T> std::function<void()> SetActive(T& target, bool active) {
    // The Ref is captured in place of the reference parameter, since the callback runs after this
    // function has returned.
    return [ref = engine::Ref<T>(target), active] {
        if (ref) ref->gameObject().SetActive(active);
    };
}

Tween ScaleTo(engine::Transform& transform, float duration, bool completeTween) {
    // The kill has to come before the new tween is made, because it acts on the tweens of this
    // same transform.
    engine::DOKill(transform, completeTween);
    return engine::DOScale(transform, 0.0f, duration).SetEase(Ease::InBack, TweenPresets::kBackOvershoot).SetUpdate(true);
}

Tween Alpha(engine::Image& image, float to, float duration) {
    engine::DOKill(image, false);
    // The getter and setter hold plain pointers, so they depend on the tween stopping with its
    // target, the image passed as first argument.
    return engine::DOFloat<engine::Image>(
               image, [p = &image] { return p->color.a; }, [p = &image](float a) { p->color.a = a; }, to, duration)
        .SetUpdate(true);
}

Tween Alpha(engine::CanvasGroup& group, float to, float duration) {
    engine::DOKill(group, false);
    return engine::DOFloat<engine::CanvasGroup>(
               group, [p = &group] { return p->alpha; }, [p = &group](float a) { p->alpha = a; }, to, duration)
        .SetUpdate(true);
}

bool Horizontal(TweenDirection d) { return d == TweenDirection::Left || d == TweenDirection::Right; }

// Just beyond the edge a motion in `direction` heads for (leaving), or comes from (arriving).
float Offscreen(engine::RectTransform& rt, TweenDirection direction, bool arriving) {
    const engine::Rect r = rt.rect();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // Arriving flips the side: moving Right leaves past the right edge but arrives from the left
    // one. Right gives true when leaving and false when arriving; Left gives the opposite.
    const bool towardsFar = (direction == TweenDirection::Right || direction == TweenDirection::Up) != arriving;
    // Two full widths of margin beyond the edge: on a 1920 wide screen a 300 wide rect gets 2520
    // or -600.
    if (Horizontal(direction)) return towardsFar ? w + 2 * r.width : 0 - 2 * r.width;
    return towardsFar ? h + 2 * r.height : 0 - 2 * r.height;
}

// Moves only the axis of the direction; the other coordinate stays where it is.
Tween MoveAxis(engine::RectTransform& rt, TweenDirection direction, float to, float duration) {
    engine::Transform& t = rt.transform();
    return Horizontal(direction) ? engine::DOMoveX(t, to, duration) : engine::DOMoveY(t, to, duration);
}

}  // namespace

Tween TweenPresets::ScaleIn(engine::Transform& transform, float duration, float from, bool completeTween) {
    engine::DOKill(transform, completeTween);
    return engine::DOScale(transform, 1.0f, duration)
        .From(engine::Vector3{from, from, from})
        .SetEase(Ease::OutBack, kBackOvershoot)
        .SetUpdate(true)
        .OnStart(SetActive(transform, true));
}

Tween TweenPresets::ScaleOut(engine::Transform& transform, float duration, bool completeTween) {
    return ScaleTo(transform, duration, completeTween);
}

Tween TweenPresets::ScaleOutDeactivate(engine::Transform& transform, float duration, bool completeTween) {
    // Builds on the same tween as ScaleOut and only adds the deactivation at its end.
    return ScaleTo(transform, duration, completeTween).OnComplete(SetActive(transform, false));
}

Tween TweenPresets::FadeIn(engine::Image& image, float targetOpacity, float duration) {
    return Alpha(image, targetOpacity, duration).From(0.0f);
}

// Starts from the current alpha, so a fade-in cut short continues down without a jump. The object
// stays active at alpha 0.
Tween TweenPresets::FadeOut(engine::Image& image, float duration) { return Alpha(image, 0, duration); }

Tween TweenPresets::FadeIn(engine::CanvasGroup& group, float targetOpacity, float duration) {
    return Alpha(group, targetOpacity, duration).From(0.0f);
}

Tween TweenPresets::FadeOutDeactivate(engine::CanvasGroup& group, float duration) {
    // Deactivation waits for the end of the fade; hiding the object earlier would cut it off.
    return Alpha(group, 0, duration).OnComplete(SetActive(group, false));
}

Tween TweenPresets::FlyIn(engine::RectTransform& rectTransform, engine::Vector2 targetPosition, TweenDirection direction,
                          float speed) {
    engine::DOKill(rectTransform.transform(), true);
    // Only the coordinate on the axis of motion is read, so the caller must have placed the rect
    // on the other axis already.
    const float to = Horizontal(direction) ? targetPosition.x : targetPosition.y;
    // The speed multiplies the duration, so a larger value is slower: 2 takes 0.5 s and 4 takes 1
    // s.
    return MoveAxis(rectTransform, direction, to, speed * 0.25f)
        .From(Offscreen(rectTransform, direction, true))
        .SetEase(Ease::OutBack, kBackOvershoot)
        .OnStart(SetActive(rectTransform, true));
}

Tween TweenPresets::FlyOut(engine::RectTransform& rectTransform, engine::Vector2, TweenDirection direction, float speed) {
    engine::DOKill(rectTransform.transform(), true);
    // The end point is worked out once, from the screen and rect size at the time of the call, and
    // does not follow a later resize.
    return MoveAxis(rectTransform, direction, Offscreen(rectTransform, direction, false), speed * 0.25f)
        .SetEase(Ease::InBack, kBackOvershoot)
        .OnComplete(SetActive(rectTransform, false));
}
