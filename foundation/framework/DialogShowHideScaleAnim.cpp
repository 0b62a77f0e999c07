/*
 * Animates the local scale of the dialog's root between zero and a resting scale that each show
 * picks and the next close reuses.
 */
#include "foundation/framework/DialogShowHideScaleAnim.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/framework/DialogFix.h"

namespace TiravoFramework {

void DialogShowHideScaleAnim::ShowWithAnim(Done callback) {
    transform().SetLocalScale({0, 0, 0});
    _twn.Kill();
    // Read afresh at each show, so a dialog with a DialogFix grows to the fitted scale of that
    // moment.
    _oldScale = GetComponent<DialogFix>() ? DialogFix::GetScale() : 1.0f;
    _twn = engine::DOScale(transform(), engine::Vector3{_oldScale, _oldScale, _oldScale}, durationIn).SetEase(_showEase);
    _twn.OnComplete([callback = std::move(callback)] {
        if (callback) callback();
    });
}

void DialogShowHideScaleAnim::CloseWithAnim(Done callback) {
    // Closing starts from the full resting scale, even if it cut a show short.
    transform().SetLocalScale({_oldScale, _oldScale, _oldScale});
    _twn.Kill();
    _twn = engine::DOScale(transform(), engine::Vector3{0, 0, 0}, durationOut).SetEase(_hideEase);
    _twn.OnComplete([callback = std::move(callback)] {
        if (callback) callback();
    });
}

}  // namespace TiravoFramework
