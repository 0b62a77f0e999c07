/*
 * Shows the consent question and wires its four buttons: two open a detail dialog, two end the
 * question. Both endings go through AnswerConsent, which takes any Dialog, so other panels can
 * give the same answer. Opening a detail dialog neither closes this panel nor touches its Result.
 */
#include "sdk/panels/PrivacyPanel.h"

#include "foundation/framework/DialogManager.h"
#include "foundation/framework/GI.h"
#include "sdk/SDKConfig.h"
#include "sdk/StoragerManager.h"
#include "sdk/panels/PanelParts.h"

namespace TiravoSDK {

using TiravoFramework::UIResult;

void AnswerConsent(TiravoFramework::Dialog& panel, bool agreed) {
    // Declining writes nothing, so a value stored earlier stays as it was.
    if (agreed) StoragerManager::Instance().SetInt(StoragerManager::tq_isPrivacy, 1, true);
    // Set before Close, so code that runs as the panel closes already finds the answer.
    panel.Result = agreed ? UIResult::OK : UIResult::Cancel;
    panel.Close(true);
}

void PrivacyPanel::OnCreated() {
    _privacyBtn = GetCompoentWithPath<engine::Button>("PrivacyBtn");
    _termsBtn = GetCompoentWithPath<engine::Button>("TermsBtn");
    _cancelBtn = GetCompoentWithPath<engine::Button>("CancelBtn");
    _okBtn = GetCompoentWithPath<engine::Button>("OKBtn");
    panel_parts::Bind(_privacyBtn.Get(), [this] { OnPrivacyBtnClick(); }, this);
    panel_parts::Bind(_termsBtn.Get(), [this] { OnTermsBtnClick(); }, this);
    panel_parts::Bind(_cancelBtn.Get(), [this] { OnCancelBtnClick(); }, this);
    panel_parts::Bind(_okBtn.Get(), [this] { OnOkBtnClick(); }, this);
}

void PrivacyPanel::OnPrivacyBtnClick() {
    TiravoFramework::GI::DialogMgr().CreateDialog(SDKConfig::PanelPath(SDKPanel::PrivacyDetail), {},
                                                  TiravoFramework::PanelMaskMode::Block, {});
}

void PrivacyPanel::OnTermsBtnClick() {
    TiravoFramework::GI::DialogMgr().CreateDialog(SDKConfig::PanelPath(SDKPanel::TermsDetail), {},
                                                  TiravoFramework::PanelMaskMode::Block, {});
}

void PrivacyPanel::OnCancelBtnClick() { AnswerConsent(*this, false); }

void PrivacyPanel::OnOkBtnClick() { AnswerConsent(*this, true); }

}  // namespace TiravoSDK
