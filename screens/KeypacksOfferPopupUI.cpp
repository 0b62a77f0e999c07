/*
 * Opens and closes the offer in one of two layouts, chosen by the build flag each time it is
 * needed. Show records the price, raises the overlay and, outside the ads-only build, chains two
 * scale-ins: the body, then its close button. HideImmediately shrinks the body while the overlay
 * fades, and the end of that fade does the real clean-up. isShowing_ drops as soon as closing
 * starts, before those tweens finish.
 */
#include "screens/KeypacksOfferPopupUI.h"

#include "app/GeneralManager.h"
#include "app/energy/EnergyTime.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/helpers/TweenPresets.h"
#include "screens/PremiumConfirmationUIController.h"
#include "screens/SetActive.h"

namespace Sticker::UI {

namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

void KeypacksOfferPopupUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("overlayUI", overlayUI);
    fields.ReadRef("adsOnlyPanel", adsOnlyPanel);
    fields.ReadRef("adsOnlyCloseButton", adsOnlyCloseButton);
    fields.ReadRef("otherPanel", otherPanel);
    fields.ReadRef("popupUI", popupUI);
    fields.ReadRef("closeButton", closeButton);
    fields.ReadRef("productShine", productShine);
}

// Without a GeneralManager the popup counts as ads-only, so the layout that needs no pop-in is the
// fallback.
bool KeypacksOfferPopupUI::IsAdsOnly() {
    const GeneralManager* general = GeneralManager::Instance();
    return !general || general->IsIAA;
}

void KeypacksOfferPopupUI::OnStarted() {
    if (!IsAdsOnly()) engine::Log::Info(std::string("keypack.InitializePopupAnimation:") + BoolText(false));
    for (const engine::Ref<engine::Button>& button : {closeButton, adsOnlyCloseButton})
        if (button) button->onClick.AddListener([this] { HideImmediately(); }, this);
    if (overlayUI) overlayUI->gameObject().SetActive(false);
}

void KeypacksOfferPopupUI::OnRemoved() {
    for (const engine::Ref<engine::Button>& button : {closeButton, adsOnlyCloseButton})
        if (button) button->onClick.RemoveAll(this);
    SceneSingleton::OnRemoved();
}

void KeypacksOfferPopupUI::Show(int price) {
    // A call while the offer is open is dropped, so MissingKeys keeps the price of the first one.
    if (isShowing_) return;
    isShowing_ = true;
    missing_ = price;
    const bool adsOnly = IsAdsOnly();
    SetActive(adsOnlyPanel, adsOnly);
    SetActive(otherPanel, !adsOnly);
    if (overlayUI) {
        overlayUI->gameObject().SetActive(true);
        // Set on each opening because the previous close faded this same image out.
        overlayUI->color.a = kOverlayAlpha;
    }
    engine::Log::Info(std::string("keypack.Show:") + BoolText(adsOnly));
    if (adsOnly) return;
    // The other build: the body pops in, then its close button.
    if (closeButton) {
        // The button starts at zero size and dead to input; it takes presses only after both
        // scale-ins of 0.25 s, about half a second after opening.
        closeButton->transform().SetLocalScale({0, 0, 0});
        closeButton->SetInteractable(false);
    }
    if (popupUI) {
        popupUI->SetActive(true);
        if (productShine) productShine->Play();
        engine::Ref<KeypacksOfferPopupUI> self(this);
        TweenPresets::ScaleIn(popupUI->transform(), kScaleIn, 0)
            .OnComplete([self] {
                KeypacksOfferPopupUI* popup = self.Get();
                if (!popup || !popup->closeButton) return;
                engine::Ref<engine::Button> close = popup->closeButton;
                TweenPresets::ScaleIn(close->transform(), kScaleIn, 0).OnComplete([close] {
                    if (engine::Button* button = close.Get()) button->SetInteractable(true);
                });
            });
    }
}

void KeypacksOfferPopupUI::HideImmediately() {
    isShowing_ = false;
    // Both buttons go dead at once so that a second press cannot start the closing tweens again;
    // the clean-up below revives them.
    for (const engine::Ref<engine::Button>& button : {closeButton, adsOnlyCloseButton})
        if (button) button->SetInteractable(false);
    const engine::Ref<engine::GameObject> body = IsAdsOnly() ? adsOnlyPanel : popupUI;
    if (engine::GameObject* go = body.Get()) TweenPresets::ScaleOutDeactivate(go->transform(), kScaleOut);
    engine::Ref<KeypacksOfferPopupUI> self(this);
    // Runs when the overlay's 0.25 s fade ends, by which time the 0.15 s shrink of the body is
    // over, so the panels do not vanish in mid-shrink. Without an overlay it runs straight away.
    // The popup may be gone by then, hence the check through self.
    auto closed = [self] {
        KeypacksOfferPopupUI* popup = self.Get();
        if (!popup) return;
        SetActive(popup->adsOnlyPanel, false);
        SetActive(popup->otherPanel, false);
        if (popup->productShine) popup->productShine->Stop();
        if (popup->overlayUI) popup->overlayUI->gameObject().SetActive(false);
        // The ads-only button depends on this: Show never makes it interactable again.
        for (const engine::Ref<engine::Button>& button : {popup->closeButton, popup->adsOnlyCloseButton})
            if (button) button->SetInteractable(true);
        // Over the confirmation that asked for the keys, its overlay comes back.
        if (!EnergyUIController::Instance())
            if (PremiumConfirmationUIController* dialog = PremiumConfirmationUIController::Instance()) dialog->ShowOverlay();
    };
    if (overlayUI) TweenPresets::FadeOut(*overlayUI, kFadeOut).OnComplete(closed);
    else closed();
}

}  // namespace Sticker::UI
