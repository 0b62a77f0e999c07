/*
 * Edits one UTF-8 string while the field has the focus. Each focused frame, OnFrame applies
 * Backspace and the typed bytes to a copy of the text and hands it to SetText, which cuts,
 * compares, stores, shows and then announces it. Selection turns text input on; deselection,
 * deactivation and Return all end the edit through DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include "engine/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t CountChars(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += !IsContinuation(c);
    return n;
}

// The first `limit` characters (whole UTF-8 sequences).
std::string CutTo(const std::string& s, std::size_t limit) {
    // Cuts only where a character starts: with limit 2, "aéb" is cut at byte 3, before the lead
    // byte of b.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        if (chars++ == limit) return s.substr(0, i);
    }
    return s;
}

// Pops continuation bytes until the lead byte is gone, so no partial character stays behind.
void DropLastChar(std::string& s) {
    while (!s.empty()) {
        bool lead = !IsContinuation(static_cast<unsigned char>(s.back()));
        s.pop_back();
        if (lead) break;
    }
}
}  // namespace

void InputField::SetText(std::string value) {
    if (characterLimit > 0 && CountChars(value) > static_cast<std::size_t>(characterLimit))
        value = CutTo(value, static_cast<std::size_t>(characterLimit));
    // OnFrame calls this on every focused frame, so equal text must stop here or the event would
    // fire without a change.
    if (value == text_) return;
    text_ = std::move(value);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (!IsInteractable()) return;
    focused_ = true;
    Input::SetTextInputActive(true);
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::DeactivateInputField() {
    // Return can end the edit through deselection and then directly; the flag, cleared before the
    // event, keeps onEndEdit to one call per edit.
    if (!focused_) return;
    focused_ = false;
    Input::SetTextInputActive(false);
    onEndEdit.Invoke(text_);
}

void InputField::OnFrame() {
    if (!focused_) return;
    std::string value = text_;
    if (Input::GetKeyDown(KeyCode::Backspace)) DropLastChar(value);
    for (char c : Input::inputString())
        if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) value += c;  // no control characters
    SetText(std::move(value));
    if (Input::GetKeyDown(KeyCode::Return)) {
        if (EventSystem::current().currentSelectedGameObject() == &gameObject())
            EventSystem::current().SetSelectedGameObject(nullptr);
        DeactivateInputField();
    }
}

void InputField::OnCreated() {
    Selectable::OnCreated();
    // Text already read from the fields wins over what the component shows.
    if (Text* t = textComponent.Get(); t && text_.empty()) text_ = t->text;
    Show();
}

void InputField::OnDeactivated() {
    Selectable::OnDeactivated();
    DeactivateInputField();
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ReadFields(FieldReader& f) {
    Selectable::ReadFields(f);
    f.ReadRef("textComponent", textComponent);
    f.ReadRef("placeholder", placeholder);
    f.Read("characterLimit", characterLimit);
    f.Read("text", text_);
}

}  // namespace engine
