/*
 * Opens and closes the account deletion warning in steps. Show raises the overlay at once, scales
 * the window in and only then brings in the close button; Hide drops the overlay at once and
 * scales the window out. The overlay is switched separately from the window, so OnDeactivated also
 * takes it down when the window is turned off by another route.
 */
#include "menus/CautionPopupWindow.h"

#include "app/AppController.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "foundation/helpers/TweenPresets.h"

namespace Sticker {

void CautionPopupWindow::HideOverlay() {
    if (engine::Image* overlay = overlayUI.Get()) overlay->gameObject().SetActive(false);
}

void CautionPopupWindow::Show() {
    if (engine::Button* close = buttonClose.Get()) close->gameObject().SetActive(false);
    if (engine::Image* overlay = overlayUI.Get()) {
        overlay->color.a = kOverlayAlpha;
        overlay->gameObject().SetActive(true);
    }
    engine::Ref<engine::Button> close = buttonClose;
    TweenPresets::ScaleIn(transform(), 0.25f, 0).OnComplete([close] {
        if (engine::Button* b = close.Get()) {
            b->SetInteractable(true);
            TweenPresets::ScaleIn(b->transform(), 0.25f, 0);
        }
    });
}

void CautionPopupWindow::Hide() {
    // Stops a second click from starting the close again; the callback in Show turns the button
    // back on.
    if (engine::Button* close = buttonClose.Get()) close->SetInteractable(false);
    HideOverlay();
    TweenPresets::ScaleOutDeactivate(transform(), 0.15f);
}

void CautionPopupWindow::DeleteAccount() {
    if (AppController* app = AppController::Instance()) app->DeleteAccount();
    HideOverlay();
}

void CautionPopupWindow::OnDeactivated() { HideOverlay(); }

void CautionPopupWindow::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("buttonOk", buttonOk);
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("overlayUI", overlayUI);
}

}  // namespace Sticker
