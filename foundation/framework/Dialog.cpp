/*
 * Runs a dialog from its set-up to its removal. The close button and mask clicks lead to Close,
 * which goes to DestaroyPanel directly or after the hide animations. DestaroyPanel and OnRemoved
 * share closed_, so the clean-up runs once whichever comes first, and only DestaroyPanel reports a
 * result.
 */
#include "foundation/framework/Dialog.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickTrigger.h"
#include "engine/ui/Image.h"
#include "foundation/framework/DialogManager.h"
#include "foundation/framework/DialogShowHideBaseAnim.h"
#include "foundation/framework/UIMask.h"

namespace TiravoFramework {

void Dialog::Init(const std::any&) {
    // Cleared first, so that a repeated Init does not list the same animations twice.
    _showHideEffects.clear();
    for (auto* effect : gameObject().GetComponents<DialogShowHideBaseAnim>()) _showHideEffects.emplace_back(effect);
    if (engine::Button* button = CloseButton.Get()) button->onClick.AddListener([this] { OnCloseBtnClick(); }, this);
}

void Dialog::Close(bool anim) {
    // closed_ is still false while hide animations run, so Close(false) can cut them short and
    // remove the dialog at once.
    if (closed_) return;
    std::vector<DialogShowHideBaseAnim*> effects;
    for (auto& e : _showHideEffects)
        if (e) effects.push_back(e.Get());
    if (!anim || effects.empty()) {
        DestaroyPanel();
        return;
    }
    DialogShowHideBaseAnim* longest = effects.front();
    // With durations 0.2, 0.5 and 0.5 the second is picked, and it alone gets the callback that
    // removes the dialog.
    for (auto* e : effects)
        if (e->durationOut > longest->durationOut) longest = e;  // the first wins a tie
    // The dialog can be gone before the animation ends, so the callback holds a Ref and tests it
    // instead of using this.
    engine::Ref<Dialog> self(this);
    for (auto* e : effects) {
        if (e == longest) e->CloseWithAnim([self] {
            if (self) self->DestaroyPanel();
        });
        else e->CloseWithAnim({});
    }
}

void Dialog::InitMask(engine::GameObject* maskObj, bool clickDisappear) {
    // Stored before the click test, because a mask that only blocks must be removed with the
    // dialog too.
    mask_ = maskObj;
    if (!maskObj || !clickDisappear) return;
    auto* trigger = maskObj->GetComponent<engine::ClickTrigger>();
    if (!trigger) trigger = &maskObj->AddComponent<engine::ClickTrigger>();
    engine::Ref<Dialog> self(this);
    trigger->onPointerClick.AddListener([self] {
        if (self) self->OnClickMask();
    }, this);
}

void Dialog::FadeInMask(float time) {
    if (auto* m = mask_.Get())
        if (auto* ui = m->GetComponent<UIMask>()) ui->FadeIn(time);
}

void Dialog::SetMaskColor(engine::Color color) {
    if (auto* m = mask_.Get())
        if (auto* image = m->GetComponent<engine::Image>()) image->color = color;
}

void Dialog::OnClickMask() {
    // touchEnable holds back mask clicks only; the close button works regardless.
    if (touchEnable) Close(true);
}

void Dialog::DestaroyPanel() {
    if (closed_) return;
    // Set before Destroy, so that OnRemoved finds the work taken over and returns early.
    closed_ = true;
    engine::Destroy(gameObject());
    // Fetched before the Reset, which would otherwise lose the mask that still has to be
    // destroyed.
    engine::GameObject* m = mask_.Get();
    mask_.Reset();
    if (registered_) {
        DialogManager& manager = DialogManager::Instance();
        manager.ReleaseMask(m);
        manager.Forget(DialogPath, this);  // also when a caller replaced the close callback
    } else if (m) {
        engine::Destroy(*m);
    }
    if (_closedCallback) {
        // Moved to a local and cleared before the call, so the member no longer holds the callback
        // while it runs. By now the path is free, and the callback may open the same dialog again.
        auto callback = std::move(_closedCallback);
        _closedCallback = nullptr;
        callback(Result);
    }
}

// Destroyed some other way (a scene unload, a caller's Destroy): the path opens again and the
// mask goes, but nobody is told of a result.
void Dialog::OnRemoved() {
    if (closed_ || !registered_) return;
    closed_ = true;
    DialogManager& manager = DialogManager::Instance();
    manager.Forget(DialogPath, this);
    engine::GameObject* m = mask_.Get();
    mask_.Reset();
    manager.ReleaseMask(m);
}

void Dialog::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("CloseButton", CloseButton);
    fields.Read("touchEnable", touchEnable);
}

}  // namespace TiravoFramework
