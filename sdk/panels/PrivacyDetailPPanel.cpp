/*
 * Fetches the policy text over HTTP and shows it in the label of a scroll view. OnCreated finds
 * the widgets, Init then starts the request, and the reply fills the label. The label has to be
 * found by the time the reply comes, or the text is dropped.
 */
#include "sdk/panels/PrivacyDetailPPanel.h"

#include "engine/ui/RectTransform.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/HttpManager.h"
#include "sdk/SDKConfig.h"
#include "sdk/panels/PanelParts.h"

namespace TiravoSDK {

std::string PrivacyDetailPPanel::PolicyUrl() {
    return TiravoFramework::FrameworkConfig::DataUrl + "comm/company/" + SDKConfig::CompanyName +
           "/app/src/main/assets/privacypolicy.txt";
}

void PrivacyDetailPPanel::OnCreated() {
    _okBtn = GetCompoentWithPath<engine::Button>("OKBtn");
    _scrollRect = GetCompoentWithPath<engine::ScrollRect>("ScrollView");
    _contentText = panel_parts::ContentText(*this, _scrollRect);
    panel_parts::Bind(_okBtn.Get(), [this] { OnOkBtnClick(); }, this);
}

void PrivacyDetailPPanel::Init(const std::any& param) {
    Dialog::Init(param);
    SetData();
}

void PrivacyDetailPPanel::SetData() {
    // The callback holds a Ref and tests it, because the panel may be gone before the reply comes.
    engine::Ref<PrivacyDetailPPanel> self(this);
    TiravoFramework::HttpManager::Instance().Get(PolicyUrl(), [self](const std::string& text) {
        if (!self) return;
        engine::Text* label = self->_contentText.Get();
        if (!label) return;
        label->supportRichText = false;
        label->text = text;
        // Comes after the text is set, because the fitted height depends on it.
        panel_parts::FitContentToLabelLater(self->_scrollRect, self->_contentText);
    });
}

}  // namespace TiravoSDK
