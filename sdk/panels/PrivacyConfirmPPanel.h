#pragma once
// The confirmation after a declined consent: OK stores the consent after all, Cancel refuses it.
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "foundation/framework/Dialog.h"

namespace TiravoSDK {

class PrivacyConfirmPPanel : public TiravoFramework::Dialog {
public:
    static constexpr const char* kTypeName = "TiravoSDK.PrivacyConfirmPPanel";

    engine::Ref<engine::Button> _cancelBtn, _okBtn;

    void OnCreated() override;
    void OnCancelBtnClick();
    void OnOkBtnClick();
};

}  // namespace TiravoSDK
