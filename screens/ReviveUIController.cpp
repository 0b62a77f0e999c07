/*
 * Starts the accept button's shine before the popup shows, then, once the board is up, hides the
 * decline button and brings it back through a delayed tween.
 */
#include "screens/ReviveUIController.h"

#include "app/AppController.h"
#include "engine/GameObject.h"
#include "foundation/helpers/TweenPresets.h"

namespace Sticker::UI {

void ReviveUIController::ReadFields(engine::FieldReader& fields) {
    LossPopupUI::ReadFields(fields);
    fields.ReadRef("shineEffectButtonAccept", shineEffectButtonAccept);
}

void ReviveUIController::BeforeShow() {
    if (shineEffectButtonAccept) shineEffectButtonAccept->Play();
}

void ReviveUIController::OnBoardShown() {
    engine::Button* decline = buttonDecline.Get();
    if (decline) {
        decline->SetInteractable(false);
        decline->gameObject().SetActive(false);
    }
    SetBoardEnabled(true);
    // Comes after the board is enabled, so a popup with no decline button still becomes usable.
    if (!decline) return;
    const AppController* app = AppController::Instance();
    // Without an app controller this gives 1.5 + 0.4 = 1.9 seconds.
    const float delay = (app ? app->NoThanksDelay() : 1.5f) + kDeclineExtraDelay;
    // The callbacks run later and test this reference, as the button may be gone by then.
    engine::Ref<engine::Button> button(decline);
    // Counted from the opening: the board's own delay has already passed.
    TweenPresets::ScaleIn(decline->transform(), kDeclineInSeconds, 0)
        .SetDelay(delay - loss_popup::kBoardDelay)
        .OnStart([button] {
            if (button) button->gameObject().SetActive(true);
        })
        .OnComplete([button] {
            if (button) button->SetInteractable(true);
        });
}

}  // namespace Sticker::UI
