#pragma once
// The full privacy policy, fetched from the data server when the panel opens. The text is shown
// as plain text: markup in the reply is drawn as typed, so it cannot restyle or hide parts of
// the policy.
#include <any>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/framework/Dialog.h"

namespace TiravoSDK {

class PrivacyDetailPPanel : public TiravoFramework::Dialog {
public:
    static constexpr const char* kTypeName = "TiravoSDK.PrivacyDetailPPanel";

    engine::Ref<engine::Button> _okBtn;
    engine::Ref<engine::Text> _contentText;
    engine::Ref<engine::ScrollRect> _scrollRect;

    // DataUrl + "comm/company/" + the company + "/app/src/main/assets/privacypolicy.txt".
    static std::string PolicyUrl();

    void OnCreated() override;
    void Init(const std::any& param) override;
    // One GET without retry; a failure leaves the panel empty.
    void SetData();
    void OnOkBtnClick() { Close(true); }
};

}  // namespace TiravoSDK
