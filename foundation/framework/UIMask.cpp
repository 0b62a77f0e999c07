/*
 * Readies a mask's canvas group within the call itself; both fades ignore their time argument and
 * animate nothing.
 */
#include "foundation/framework/UIMask.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/framework/UtilityRectUI.h"

namespace TiravoFramework {

void UIMask::FadeIn(float) { Utility::RectUI::SetAlpha(gameObject(), 0); }

void UIMask::FadeOut(float) {
    if (!GetComponent<engine::CanvasGroup>()) gameObject().AddComponent<engine::CanvasGroup>();
}

}  // namespace TiravoFramework
