#pragma once
// A toast ("Prefabs/QD_Alert"): a one-line message in a bubble that fits its width to the text
// (at least 500 canvas units, at most 0.56 of the screen width) and goes `time` + 0.5 s after it
// was shown. Nothing tracks toasts; several can show at once, the newest on top.
#include <string>

#include "engine/Object.h"
#include "engine/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/framework/Dialog.h"

namespace TiravoFramework {

class Alert : public Dialog {
public:
    static constexpr const char* kTypeName = "TiravoFramework.Alert";
    static constexpr float kMinWidth = 500;
    static constexpr float kMaxScreenShare = 0.56f;
    static constexpr float kCloseDelay = 0.5f;  // seconds between Close and the removal

    // The bubble's width for a text that measures `preferred`, on a screen `screenWidth` wide.
    static float BubbleWidth(float preferred, int screenWidth);

    using Dialog::Close;
    using Dialog::Init;
    void Init(const std::string& _infoStr, float _time);
    void Close();

    engine::Image* bgImage() const { return _bgImage.Get(); }
    engine::Text* messageText() const { return _messageText.Get(); }

    void OnCreated() override;

private:
    engine::Ref<engine::Image> _bgImage;
    engine::Ref<engine::Text> _messageText;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace TiravoFramework
