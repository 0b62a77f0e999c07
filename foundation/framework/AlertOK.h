#pragma once
// An OK alert: a modal message with one OK button, or OK and Cancel, opened as a dialog. Its
// buttons set Result (OK or Cancel) and close it with its animation.
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/framework/Dialog.h"

namespace TiravoFramework {

class AlertOK : public Dialog {
public:
    static constexpr const char* kTypeName = "TiravoFramework.AlertOK";

    engine::Ref<engine::Image> titleBG;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> okBtn;
    engine::Ref<engine::Button> okBtn1;
    engine::Ref<engine::Button> cancelBtn;

    virtual void ShowAlertOK(const std::string& message);
    virtual void ShowAlertAndCancel(const std::string& message);
    virtual void IsShowTitle(bool show);
    virtual void SetTitleText(const std::string& text);
    virtual void SetOKBtnTitle(const std::string& text);
    virtual void SetCancelBtnTitle(const std::string& text);

    void OnCreated() override;

private:
    void Answer(UIResult result);
};

}  // namespace TiravoFramework
