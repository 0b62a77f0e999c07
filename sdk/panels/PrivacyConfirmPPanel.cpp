/*
 * Offers a second consent question with two buttons; both hand this panel and a yes or no to
 * AnswerConsent, which is shared so that the outcome is handled in one place.
 */
#include "sdk/panels/PrivacyConfirmPPanel.h"

#include "sdk/panels/PanelParts.h"
#include "sdk/panels/PrivacyPanel.h"

namespace TiravoSDK {

void PrivacyConfirmPPanel::OnCreated() {
    _cancelBtn = GetCompoentWithPath<engine::Button>("CancelBtn");
    _okBtn = GetCompoentWithPath<engine::Button>("OKBtn");
    panel_parts::Bind(_cancelBtn.Get(), [this] { OnCancelBtnClick(); }, this);
    panel_parts::Bind(_okBtn.Get(), [this] { OnOkBtnClick(); }, this);
}

void PrivacyConfirmPPanel::OnCancelBtnClick() { AnswerConsent(*this, false); }

void PrivacyConfirmPPanel::OnOkBtnClick() { AnswerConsent(*this, true); }

}  // namespace TiravoSDK
