/*
 * Adds the sound and event for an interactable button with a live controller; base click handling
 * runs either way.
 */
#include "foundation/kvt/ButtonEx.h"

#include "foundation/kvt/KvtController.h"

namespace Kvt {

void ButtonEx::OnPointerClick(engine::PointerEventData& e) {
    if (IsInteractable())
        if (KvtController* kvt = KvtController::Instance()) {
            kvt->PlayClickSound();
            kvt->onButtonExClicked.Invoke(transform());
        }
    engine::Button::OnPointerClick(e);
}

}  // namespace Kvt
