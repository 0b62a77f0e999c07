#pragma once
// A one-line text field. A press on it (or Select) gives it the focus; while focused it takes
// the frame's typed text (Input::inputString, from SDL's text input or injected), Backspace
// removes the last character and Return ends the edit. Losing the selection ends it too. The
// text shows in `textComponent`; `placeholder` shows while the text is empty.
#include <string>

#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class InputField : public Selectable {
public:
    static constexpr const char* kTypeName = "InputField";

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // in characters; 0: no limit
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the limit; raises onValueChanged when it changed.
    void SetText(std::string value);
    bool isFocused() const { return focused_; }
    void ActivateInputField() { Select(); }
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnFrame() override;
    void OnCreated() override;
    void OnDeactivated() override;
    void ReadFields(FieldReader& fields) override;

private:
    void Show();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
