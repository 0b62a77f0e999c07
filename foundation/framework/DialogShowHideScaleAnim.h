#pragma once
// Shows a dialog by scaling it up from nothing with an overshoot (back-out) and closes it by
// scaling it down with a pull-back (back-in). Only the last started tween calls back, and none
// does once the component is gone.
#include "engine/tween/Tween.h"
#include "foundation/framework/DialogShowHideBaseAnim.h"

namespace TiravoFramework {

class DialogShowHideScaleAnim : public DialogShowHideBaseAnim {
public:
    static constexpr const char* kTypeName = "TiravoFramework.DialogShowHideScaleAnim";

    engine::Ease _showEase = engine::Ease::OutBack;
    engine::Ease _hideEase = engine::Ease::InBack;

    void ShowWithAnim(Done callback) override;
    void CloseWithAnim(Done callback) override;
    void OnRemoved() override { _twn.Kill(); }
    // A copy starts with no tween of its own.
    DialogShowHideScaleAnim() = default;
    DialogShowHideScaleAnim(const DialogShowHideScaleAnim& o)
        : DialogShowHideBaseAnim(o), _showEase(o._showEase), _hideEase(o._hideEase), _oldScale(o._oldScale) {}

private:
    engine::Tween _twn;
    float _oldScale = 1;
};

}  // namespace TiravoFramework
