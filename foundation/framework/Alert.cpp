/*
 * Fits a toast's bubble to its text and ends the toast through two chained delays. Init sets the
 * text before it measures it, then waits `_time` and calls Close, which waits kCloseDelay more
 * before it removes the object.
 */
#include "foundation/framework/Alert.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/framework/GI.h"
#include "foundation/framework/RoutineManager.h"
#include "foundation/framework/UtilityRectUI.h"

namespace TiravoFramework {

float Alert::BubbleWidth(float preferred, int screenWidth) {
    // The lower bound goes first, so a narrow screen can give a bubble under 500 for long text.
    if (preferred < kMinWidth) return kMinWidth;
    // On a screen 800 wide the cap is 448, so a text measuring 600 gets 448, while one measuring
    // 450 has already returned 500 above.
    const float widest = kMaxScreenShare * static_cast<float>(screenWidth);
    return preferred > widest ? widest : preferred;
}

void Alert::OnCreated() {
    _bgImage = GetCompoentWithPath<engine::Image>("AlertBg");
    _messageText = GetCompoentWithPath<engine::Text>("AlertBg/MessgaeText");
    _animator = GetComponent<engine::Animator>();
}

void Alert::Init(const std::string& _infoStr, float _time) {
    if (engine::Text* label = _messageText.Get()) {
        label->text = _infoStr;
        if (engine::Image* bg = _bgImage.Get())
            Utility::RectUI::SetWidth(bg->gameObject(), BubbleWidth(label->preferredWidth(), engine::Screen::width()));
    }
    // The routine host holds the delay, so the toast may be destroyed first; the lambda therefore
    // keeps a Ref and tests it.
    engine::Ref<Alert> self(this);
    GI::Routines().Delay(_time, [self] {
        if (self) self->Close();
    });
}

void Alert::Close() {
    engine::Ref<Alert> self(this);
    GI::Routines().Delay(kCloseDelay, [self] {
        if (!self) return;
        if (engine::Animator* animator = self->_animator.Get()) animator->Play("AlertAnimationOut");
        engine::Destroy(self->gameObject());
    });
}

}  // namespace TiravoFramework
