/*
 * Runs a message dialog that holds two OK buttons and a Cancel, and shows either okBtn alone or
 * okBtn1 beside cancelBtn. OnCreated finds the parts by path and gives both OK buttons the same
 * answer, so the result does not depend on which one is visible. Parts that the template lacks
 * stay null and are skipped wherever they are used.
 */
#include "foundation/framework/AlertOK.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace TiravoFramework {

namespace {
void ShowObject(const engine::Ref<engine::Button>& button, bool show) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(show);
}

// The caption on the button's first child.
void SetCaption(const engine::Ref<engine::Button>& button, const std::string& text) {
    engine::Button* b = button.Get();
    // The count is tested because the caption is looked up on child 0, which a bare button does
    // not have.
    if (!b || b->transform().childCount() == 0) return;
    if (auto* label = b->transform().GetChild(0).gameObject().GetComponent<engine::Text>()) label->text = text;
}
}  // namespace

void AlertOK::OnCreated() {
    titleBG = GetCompoentWithPath<engine::Image>("TitleBg");
    titleText = GetCompoentWithPath<engine::Text>("TitleBg/TitleText");
    messageText = GetCompoentWithPath<engine::Text>("MessageText");
    okBtn = GetCompoentWithPath<engine::Button>("OkBtn");
    okBtn1 = GetCompoentWithPath<engine::Button>("OkBtn1");
    cancelBtn = GetCompoentWithPath<engine::Button>("CancelBtn");
    for (auto* button : {okBtn.Get(), okBtn1.Get()})
        if (button) button->onClick.AddListener([this] { Answer(UIResult::OK); }, this);
    if (engine::Button* cancel = cancelBtn.Get()) cancel->onClick.AddListener([this] { Answer(UIResult::Cancel); }, this);
}

void AlertOK::Answer(UIResult result) {
    // Result is set before Close, so the chosen answer is in place when the dialog closes.
    Result = result;
    Close(true);
}

// Both layouts set all three buttons, so a dialog can change from one to the other with nothing
// left over.
void AlertOK::ShowAlertOK(const std::string& message) {
    ShowObject(okBtn, true);
    ShowObject(okBtn1, false);
    ShowObject(cancelBtn, false);
    if (engine::Text* label = messageText.Get()) label->text = message;
}

void AlertOK::ShowAlertAndCancel(const std::string& message) {
    ShowObject(okBtn, false);
    ShowObject(okBtn1, true);
    ShowObject(cancelBtn, true);
    if (engine::Text* label = messageText.Get()) label->text = message;
}

void AlertOK::IsShowTitle(bool show) {
    if (engine::Image* bg = titleBG.Get()) bg->gameObject().SetActive(show);
}

void AlertOK::SetTitleText(const std::string& text) {
    if (engine::Text* label = titleText.Get()) label->text = text;
}

void AlertOK::SetOKBtnTitle(const std::string& text) {
    // Both OK buttons get the caption, the hidden one too, so this works before or after the
    // layout is chosen.
    SetCaption(okBtn1, text);
    SetCaption(okBtn, text);
}

void AlertOK::SetCancelBtnTitle(const std::string& text) { SetCaption(cancelBtn, text); }

}  // namespace TiravoFramework
