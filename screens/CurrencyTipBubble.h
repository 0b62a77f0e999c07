#pragma once
// The tip bubble beside a currency counter (keys, no-ad cards): it scales in when asked and hides
// 3 s after the last request; the timer keeps falling below zero while nothing shows.
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace Sticker::UI {

class CurrencyTipBubble {
public:
    static constexpr float kBubbleSeconds = 3, kBubbleInSeconds = 0.25f, kBubbleOutSeconds = 0.15f;

    engine::Ref<engine::RectTransform> rectBubble;
    bool isBubbleVisible = false;
    float bubblePopupTimer = kBubbleSeconds;

    void ShowBubblePopup();
    void HideBubblePopup();
    void ResetPopupBubbleTimer() { bubblePopupTimer = kBubbleSeconds; }

protected:
    // At creation: hidden, no tween.
    void ConcealBubble();
    // Once a frame while the counter is active.
    void UpdateBubble(float deltaTime);
};

}  // namespace Sticker::UI
