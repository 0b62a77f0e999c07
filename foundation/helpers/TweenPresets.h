#pragma once
// The game's one look for showing and hiding popups, panels and buttons. Every preset first
// stops the running tweens of its target (completing them where it says), applies its start
// value at once, and returns the tween it started so that a caller can chain onto it.
//
// The scale and fade presets play on unscaled time, so a paused game (time scale 0) still shows
// its popups; the fly presets play on scaled time.
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

// The direction of motion.
enum class TweenDirection { Left = 0, Up = 1, Right = 2, Down = 3 };

class TweenPresets {
public:
    TweenPresets() = delete;

    static constexpr float kBackOvershoot = 2;

    // From (from, from, from) to one, back-out; the object is activated when the tween starts.
    static engine::Tween ScaleIn(engine::Transform& transform, float duration, float from, bool completeTween = false);
    // To zero, back-in.
    static engine::Tween ScaleOut(engine::Transform& transform, float duration, bool completeTween = false);
    // To zero, back-in, then the object is deactivated.
    static engine::Tween ScaleOutDeactivate(engine::Transform& transform, float duration, bool completeTween = false);

    // The image's alpha from 0 to targetOpacity / to 0; running fades are stopped, not completed.
    static engine::Tween FadeIn(engine::Image& image, float targetOpacity, float duration);
    static engine::Tween FadeOut(engine::Image& image, float duration);
    // The group's alpha from 0 to targetOpacity / to 0 and then deactivated.
    static engine::Tween FadeIn(engine::CanvasGroup& group, float targetOpacity, float duration);
    static engine::Tween FadeOutDeactivate(engine::CanvasGroup& group, float duration);

    // Along one axis from beyond the screen edge opposite the direction to targetPosition (world
    // positions, which are pixels on an overlay canvas), over speed x 0.25 s, back-out; the
    // object is activated when it starts. Running tweens of the object are completed first.
    static engine::Tween FlyIn(engine::RectTransform& rectTransform, engine::Vector2 targetPosition,
                               TweenDirection direction, float speed);
    // From where it is to beyond the edge in the direction, back-in, then deactivated.
    // targetPosition is not used.
    static engine::Tween FlyOut(engine::RectTransform& rectTransform, engine::Vector2 targetPosition,
                                TweenDirection direction, float speed);
};
