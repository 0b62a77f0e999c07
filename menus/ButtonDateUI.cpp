/*
 * Shows one calendar day and switches its look between states. SwitchState records the old and new
 * state and then calls the matching Set method; calling a Set method directly changes the look but
 * not the recorded state. The visible states start from SetVisible, which turns on background,
 * number and clicks together, and then refine them, so that call has to come first. Clicks travel
 * from the button to OnClick between OnCreated and OnRemoved.
 */
#include "menus/ButtonDateUI.h"

#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Sticker {

void ButtonDateUI::SetDayNumber(int value) {
    dayNumber = value;
    if (engine::Text* text = textDayNumber.Get()) text->text = engine::NumberText::FromInt(value);
}

void ButtonDateUI::SwitchState(State newState) {
    // lastState holds one step only, so SwitchToLastState swaps the two: a day going Complete,
    // Active and back ends as Complete, with Active as its last state. Selecting an active day
    // again returns here, which keeps the remembered Complete from being overwritten.
    if (newState == currentState) return;
    lastState = currentState;
    currentState = newState;
    switch (newState) {
        case State::None: break;
        case State::Idle: SetIdle(); break;
        case State::Active: SetActive(); break;
        case State::Complete: SetComplete(); break;
        case State::NonActive: SetNonActive(); break;
        case State::Disable: SetDisable(); break;
    }
}

void ButtonDateUI::SetIdle() {
    SetVisible(true);
    SetButtonVisual(colorTextIdle, colorBgIdle, true);
    SetInteractable(true);
}

// The check mark is left as it is: a completed day keeps it while selected.
void ButtonDateUI::SetActive() {
    SetVisible(true);
    SetButtonVisual(colorTextActive, colorBgActive, true);
    SetInteractable(true);
}

void ButtonDateUI::SetComplete() {
    SetVisible(true);
    SetButtonVisual(colorTextActive, colorBgComplete, true);
    SetInteractable(true);
    ShowCheckMark(true);
}

void ButtonDateUI::SetNonActive() {
    SetVisible(true);
    // SetVisible has just enabled the background and the button, so both are turned off again here
    // and only the number stays.
    SetButtonVisual(colorTextNonActive, colorBgIdle, false);
    SetInteractable(false);
    ShowCheckMark(false);
}

void ButtonDateUI::SetDisable() { SetVisible(false); }

void ButtonDateUI::SetVisible(bool value) {
    SetInteractable(value);
    if (engine::Image* bg = imageBg.Get()) bg->SetEnabled(value);
    if (engine::Text* text = textDayNumber.Get()) text->SetEnabled(value);
    // Hiding clears the check mark, but showing does not bring it back; in this class only
    // SetComplete does.
    if (!value) ShowCheckMark(false);
}

void ButtonDateUI::SetButtonVisual(const engine::Color& textDayColor, const engine::Color& imageBgColor, bool isImageBgActive) {
    if (engine::Text* text = textDayNumber.Get()) text->color = textDayColor;
    if (engine::Image* bg = imageBg.Get()) {
        bg->color = imageBgColor;
        bg->SetEnabled(isImageBgActive);
    }
}

void ButtonDateUI::SetInteractable(bool value) {
    if (engine::Button* b = button.Get()) b->SetInteractable(value);
}

void ButtonDateUI::ShowCheckMark(bool value) {
    if (engine::GameObject* mark = goIconCheckMark.Get()) mark->SetActive(value);
}

void ButtonDateUI::OnCreated() {
    if (engine::Button* b = button.Get()) b->onClick.AddListener([this] { OnClick.Invoke(this); }, this);
}

void ButtonDateUI::OnRemoved() {
    // The listener captures this cell and is registered under it as owner, so it has to go before
    // the cell does.
    if (engine::Button* b = button.Get()) b->onClick.RemoveAll(this);
}

void ButtonDateUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("goIconCheckMark", goIconCheckMark);
    fields.Read("colorTextIdle", colorTextIdle);
    fields.Read("colorTextActive", colorTextActive);
    fields.Read("colorTextNonActive", colorTextNonActive);
    fields.Read("colorBgIdle", colorBgIdle);
    fields.Read("colorBgActive", colorBgActive);
    fields.Read("colorBgComplete", colorBgComplete);
    fields.ReadRef("imageBg", imageBg);
    fields.ReadRef("textDayNumber", textDayNumber);
    fields.ReadRef("button", button);
}

}  // namespace Sticker
