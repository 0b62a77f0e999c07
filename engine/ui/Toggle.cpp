/*
 * Keeps an on/off control, its check graphic and its optional group in step. The setters, clicks
 * and the group itself all go through Set, which lets an active group overrule the change, then
 * fades the graphic and raises the event. The group turns its other toggles off through those same
 * setters, so the two classes call back into each other; a toggle stores its new state before the
 * group is told, and that ends the recursion.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::OnCreated() {
    Selectable::OnCreated();
    if (ToggleGroup* g = group_.Get()) g->Register(*this);
    ShowGraphic();
}

void Toggle::OnRemoved() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_ = g;
    if (g) {
        g->Register(*this);
        if (isOn_ && isActiveAndEnabled()) g->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last toggle on stays on unless the group allows none.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            // Matters when switching off is refused: isOn_ is already false, AnyTogglesOn finds
            // none, and the state goes back to on. Listeners still get a call, with true.
            isOn_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::ReadFields(FieldReader& f) {
    Selectable::ReadFields(f);
    f.Read("isOn", isOn_);
    f.ReadRef("graphic", graphic);
    f.ReadRef("group", group_);
}

void ToggleGroup::Register(Toggle& t) {
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](auto& r) { return r.Get() == &t; })) toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [&](auto& r) { return !r || r.Get() == &t; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](auto& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.Get());
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool sendCallback) {
    // Works on a copy, since listeners run by SetIsOn may register or unregister toggles.
    auto toggles = toggles_;
    for (auto& r : toggles)
        if (r && r.Get() != &on && r->isOn()) {
            if (sendCallback) r->SetIsOn(false);
            else r->SetIsOnWithoutNotify(false);
        }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this, Set would turn the last toggle back on.
    allowSwitchOff = true;
    auto toggles = toggles_;
    for (auto& r : toggles)
        if (r) sendCallback ? r->SetIsOn(false) : r->SetIsOnWithoutNotify(false);
    allowSwitchOff = old;
}

void ToggleGroup::ReadFields(FieldReader& f) { f.Read("allowSwitchOff", allowSwitchOff); }

}  // namespace engine
