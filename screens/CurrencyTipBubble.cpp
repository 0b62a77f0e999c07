/*
 * Runs the bubble from a countdown and a visible flag: a request refills the countdown, and the
 * per-frame update hides the bubble once it has run out.
 */
#include "screens/CurrencyTipBubble.h"

#include "engine/GameObject.h"
#include "foundation/helpers/TweenPresets.h"

namespace Sticker::UI {

void CurrencyTipBubble::ConcealBubble() {
    isBubbleVisible = false;
    if (rectBubble) rectBubble->gameObject().SetActive(false);
}

void CurrencyTipBubble::UpdateBubble(float deltaTime) {
    // The test comes before the subtraction, so hiding starts one update after the timer runs out.
    // While the scale-out plays, the cleared flag makes further calls return early.
    if (bubblePopupTimer <= 0 && rectBubble && rectBubble->gameObject().activeSelf()) HideBubblePopup();
    bubblePopupTimer -= deltaTime;
}

void CurrencyTipBubble::ShowBubblePopup() {
    ResetPopupBubbleTimer();
    if (isBubbleVisible || !rectBubble) return;
    isBubbleVisible = true;
    rectBubble->gameObject().SetActive(true);
    TweenPresets::ScaleIn(rectBubble->transform(), kBubbleInSeconds, 0);
}

void CurrencyTipBubble::HideBubblePopup() {
    if (!isBubbleVisible || !rectBubble) return;
    isBubbleVisible = false;
    TweenPresets::ScaleOutDeactivate(rectBubble->transform(), kBubbleOutSeconds);
}

}  // namespace Sticker::UI
