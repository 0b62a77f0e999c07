/*
 * Decides once, at start, whether the button stays: with no claimable gift it deactivates its
 * object and subscribes to nothing. Otherwise two events of the gift controller drive it, one
 * rewriting the time text and the other hiding the button, while a tap opens the gift window.
 */
#include "screens/ButtonWelcomeGift.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "foundation/helpers/TweenPresets.h"
#include "screens/WelcomeGiftController.h"
#include "screens/WelcomeGiftUI.h"

namespace Sticker::UI {

void ButtonWelcomeGift::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("button", button);
    fields.ReadRef("textRemainingTime", textRemainingTime);
}

void ButtonWelcomeGift::OnStarted() {
    WelcomeGiftController* gift = WelcomeGiftController::Instance();
    isVisible = gift && gift->CanClaim();
    if (!isVisible) {
        gameObject().SetActive(false);
        return;
    }
    if (button)
        button->onClick.AddListener(
            [] {
                if (WelcomeGiftUI* window = WelcomeGiftUI::Instance()) window->Show();
            },
            this);
    gift->TimeTick.Add(
        [this](float left) {
            if (textRemainingTime) textRemainingTime->text = WelcomeGiftController::TimeLeftText(left, false);
        },
        this);
    gift->TimeStop.Add([this] { Hide(); }, this);
}

void ButtonWelcomeGift::Hide() {
    if (button) button->SetInteractable(false);
    TweenPresets::ScaleOutDeactivate(transform(), kHideSeconds);
}

void ButtonWelcomeGift::OnRemoved() {
    // A button that started without a claimable gift added no listeners, so there is nothing to
    // take off.
    if (!isVisible) return;
    if (WelcomeGiftController* gift = WelcomeGiftController::Instance()) {
        gift->TimeTick.RemoveAll(this);
        gift->TimeStop.RemoveAll(this);
    }
    if (button) button->onClick.RemoveAll(this);
}

}  // namespace Sticker::UI
