#pragma once
// The privacy consent: the policy and the terms open from it; OK stores the consent, Cancel
// closes with Cancel (the start-up then asks again with the confirmation).
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "foundation/framework/Dialog.h"

namespace TiravoSDK {

class PrivacyPanel : public TiravoFramework::Dialog {
public:
    static constexpr const char* kTypeName = "TiravoSDK.PrivacyPanel";

    engine::Ref<engine::Button> _privacyBtn, _termsBtn, _cancelBtn, _okBtn;

    void OnCreated() override;
    void OnPrivacyBtnClick();
    void OnTermsBtnClick();
    void OnCancelBtnClick();
    void OnOkBtnClick();
};

// The consent panels' answer: agreeing stores "tq_isPrivacy" = 1 (behind the game-name prefix,
// archived); the result is OK or Cancel and the panel closes with its animation.
void AnswerConsent(TiravoFramework::Dialog& panel, bool agreed);

}  // namespace TiravoSDK
