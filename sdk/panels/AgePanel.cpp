/*
 * Shows the age explanation: OnCreated finds the template's parts, then SetData loads the text for
 * the current language, fills in the age and has the scroll area resized.
 */
#include "sdk/panels/AgePanel.h"

#include "engine/ui/RectTransform.h"
#include "engine/Resources.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/framework/Utility.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"
#include "sdk/panels/PanelParts.h"

namespace TiravoSDK {

std::string AgePanel::FillAge(std::string text, std::int32_t age) {
    static constexpr std::string_view kMark = "##AGE##";
    const std::string value = std::to_string(age);
    // The search resumes behind the inserted number, so replaced text isn't scanned again. With
    // age 12, "##AGE##+" becomes "12+".
    for (std::size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + value.size()))
        text.replace(at, kMark.size(), value);
    return text;
}

void AgePanel::OnCreated() {
    _closeBtn = GetCompoentWithPath<engine::Button>("CloseBtn");
    _scrollRect = GetCompoentWithPath<engine::ScrollRect>("ScrollView");
    _contentText = panel_parts::ContentText(*this, _scrollRect);
    panel_parts::Bind(_closeBtn.Get(), [this] { OnCloseBtnClick(); }, this);
}

void AgePanel::SetData() {
    engine::Text* label = _contentText.Get();
    if (!label) return;
    const std::string path = "SDKLanguage/Age_" + TiravoFramework::LanguageManager::Instance().CurLanguageName();
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        TiravoFramework::Utility::Debug::LogSDK("AgePanel.SetData.fail: no text " + path);
        return;
    }
    // Without a platform object the text is still shown, with 0 as the age.
    const std::int32_t age = TQ::SDK() ? TQ::SDK()->GetAge() : 0;
    label->text = FillAge(*text, age);
    // Has to follow the new text, because the scroll height is taken from the label's height.
    panel_parts::FitContentToLabelLater(_scrollRect, _contentText);
}

}  // namespace TiravoSDK
