#pragma once
// The age rating's explanation: the current language's age text with "##AGE##" replaced by the
// platform's age.
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/framework/Dialog.h"

namespace TiravoSDK {

class AgePanel : public TiravoFramework::Dialog {
public:
    static constexpr const char* kTypeName = "TiravoSDK.AgePanel";

    engine::Ref<engine::Button> _closeBtn;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::Text> _contentText;

    // Every "##AGE##" in `text` replaced by the age in decimal.
    static std::string FillAge(std::string text, std::int32_t age);

    void OnCreated() override;
    void OnStarted() override { SetData(); }
    // A language without its age text shows nothing, with a log line.
    void SetData();
    void OnCloseBtnClick() { Close(true); }
};

}  // namespace TiravoSDK
