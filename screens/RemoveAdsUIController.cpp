/*
 * Shows and hides the remove-ads window as a staged reveal. DeactivateElements sets the blank
 * starting state, Show puts up the overlay and scales the window in with the claim button and
 * texts, and the end of that tween brings the close button, shine and sparkle. Hide scales the
 * window out and then hands control to the caller's callback. Both tweens capture a Ref, not the
 * raw pointer, because the screen can be destroyed while they run.
 */
#include "screens/RemoveAdsUIController.h"

#include <string>

#include "app/AppController.h"
#include "engine/Resources.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/kvt/KvtController.h"
#include "screens/SetActive.h"

namespace Sticker::UI {

void RemoveAdsUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("overlay", overlay);
    fields.ReadRef("window", window);
    fields.ReadRef("particleSparkle", particleSparkle);
    fields.ReadRef("buttonClaim", buttonClaim);
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("imageShineEffect", imageShineEffect);
    fields.ReadRef("textKeysReward", textKeysReward);
    fields.ReadRef("textProduct", textProduct);
}

void RemoveAdsUIController::OnCreated() {
    SceneSingleton::OnCreated();
    if (buttonClose) buttonClose->onClick.AddListener([this] { ButtonClose_OnClick(); }, this);
    DeactivateElements();
}

void RemoveAdsUIController::OnRemoved() {
    if (buttonClose) buttonClose->onClick.RemoveAll(this);
    SceneSingleton::OnRemoved();
}

// The overlay is not reset here: Show turns it on and Hide turns it off.
void RemoveAdsUIController::DeactivateElements() {
    for (const engine::Ref<engine::Button>& button : {buttonClaim, buttonClose})
        if (button) {
            button->SetInteractable(false);
            button->gameObject().SetActive(false);
        }
    SetActive(textKeysReward, false);
    SetActive(textProduct, false);
    SetActive(particleSparkle, false);
    SetActive(window, false);
}

void RemoveAdsUIController::Show() {
    const Kvt::KvtController* kvt = Kvt::KvtController::Instance();
    // Without the Kvt controller ownership cannot be checked, so the offer stays closed, the same
    // as when ad removal is owned.
    if (!kvt || kvt->HasRemoveAds()) return;
    DeactivateElements();
    SetActive(overlay, true);
    const AppController* app = AppController::Instance();
    // An amount of 50 reads "+50"; with no AppController it reads "+0".
    if (textKeysReward) textKeysReward->text = "+" + std::to_string(app ? app->RemoveAdsRewardKeysAmount() : 0);
    if (!window) return;
    engine::Ref<RemoveAdsUIController> self(this);
    TweenPresets::ScaleIn(window->transform(), kScaleIn, 0)
        .OnStart([self] {
            RemoveAdsUIController* offer = self.Get();
            if (!offer) return;
            SetActive(offer->window, true);
            if (offer->buttonClaim) {
                offer->buttonClaim->gameObject().SetActive(true);
                offer->buttonClaim->SetInteractable(true);
            }
            SetActive(offer->textKeysReward, true);
            SetActive(offer->textProduct, true);
        })
        .OnComplete([self] {
            RemoveAdsUIController* offer = self.Get();
            if (!offer) return;
            // The close button becomes pressable after the window has finished scaling in, so a
            // press on it cannot set Hide's scale-out against a running scale-in.
            if (engine::Button* close = offer->buttonClose.Get()) {
                close->gameObject().SetActive(true);
                close->SetInteractable(true);
                TweenPresets::ScaleIn(close->transform(), kScaleIn, 0);
            }
            if (offer->imageShineEffect) offer->imageShineEffect->Play();
            SetActive(offer->particleSparkle, true);
        });
    // The window is live from the first frame of its scale-in.
    SetActive(window, true);
}

void RemoveAdsUIController::Hide(std::function<void()> onComplete) {
    // Blocks a second press during the scale-out, which would start another tween on the same
    // window.
    if (buttonClose) buttonClose->SetInteractable(false);
    SetActive(overlay, false);
    if (!window) {
        // With no window there is nothing to animate, but the caller still gets its callback.
        if (onComplete) onComplete();
        return;
    }
    engine::Ref<RemoveAdsUIController> self(this);
    TweenPresets::ScaleOut(window->transform(), kScaleOut).OnComplete([self, onComplete] {
        if (RemoveAdsUIController* offer = self.Get()) {
            SetActive(offer->particleSparkle, false);
            if (offer->imageShineEffect) offer->imageShineEffect->Stop();
            SetActive(offer->window, false);
        }
        // Runs even when the offer is gone, so a caller waiting on it is not left hanging.
        if (onComplete) onComplete();
    });
}

}  // namespace Sticker::UI
