/*
 * Keeps a control's state and fades its target graphic to the colour of that state. Events and
 * setters change flags and call UpdateState, which derives one state from them and acts just when
 * it differs from the one last applied. OnLateFrame calls it too, since a canvas group above may
 * allow or forbid the control without telling it.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::OnCreated() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    UpdateState();
}

// A graphic added after the control is found before the first frame.
void Selectable::OnStarted() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    // The state may have been marked as applied while there was no graphic to tint; clearing the
    // flag sends the colour again.
    applied_ = false;
    UpdateState();
}

void Selectable::OnActivated() { UpdateState(); }

void Selectable::OnDeactivated() {
    // Otherwise a control turned off in mid-press would come back looking pressed.
    pressed_ = false;
    UpdateState();
}

void Selectable::OnLateFrame() { UpdateState(); }

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on && EventSystem::current().currentSelectedGameObject() == &gameObject())
        EventSystem::current().SetSelectedGameObject(nullptr);
    UpdateState();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::Select() {
    if (IsInteractable()) EventSystem::current().SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    Select();
    pressed_ = true;
    UpdateState();
}

// Not tied to being interactable, so a press ends even if the control was disabled meanwhile.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    UpdateState();
}

void Selectable::OnSelect() {
    selected_ = true;
    UpdateState();
}

void Selectable::OnDeselect() {
    selected_ = false;
    UpdateState();
}

void Selectable::UpdateState() {
    // The order sets the priority: a press also selects the control, yet it shows as pressed until
    // released.
    State s = !IsInteractable() ? State::Disabled : pressed_ ? State::Pressed : selected_ ? State::Selected : State::Normal;
    if (s == state_ && applied_) return;
    state_ = s;
    applied_ = true;
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = s == State::Disabled  ? colors.disabledColor
              : s == State::Pressed ? colors.pressedColor
              : s == State::Selected ? colors.selectedColor
                                     : colors.normalColor;
    float m = colors.colorMultiplier;
    // The multiplier scales alpha too: a disabled alpha of 0.5 with a multiplier of 2 becomes 1.
    g->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m}, colors.fadeDuration, true, true);
}

void Selectable::ReadFields(FieldReader& f) {
    f.Read("interactable", interactable_);
    int t = static_cast<int>(transition);
    f.Read("transition", t);
    transition = t == 1 ? Transition::ColorTint : Transition::None;
    f.Read("normalColor", colors.normalColor);
    f.Read("pressedColor", colors.pressedColor);
    f.Read("selectedColor", colors.selectedColor);
    f.Read("disabledColor", colors.disabledColor);
    f.Read("colorMultiplier", colors.colorMultiplier);
    f.ReadRef("targetGraphic", targetGraphic);
}

}  // namespace engine
