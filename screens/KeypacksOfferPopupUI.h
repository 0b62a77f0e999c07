#pragma once
// The not-enough-keys offer (premium chest, premium cards, the energy window's key refill). The
// ads-only build shows its ads-only panel at once, without a pop-in; the other build's panel with
// its product tile pops in. Closing gives the premium confirmation its overlay back, unless an
// energy window is what opened it.
#include "app/LevelScreens.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "play/ui/ImageShineEffect.h"

namespace Sticker::UI {

class KeypacksOfferPopupUI : public Sticker::KeypacksOfferPopupUI {
public:
    static constexpr const char* kTypeName = "Sticker.UI.KeypacksOfferPopupUI";
    static constexpr float kOverlayAlpha = 0.95f, kScaleIn = 0.25f, kFadeOut = 0.25f, kScaleOut = 0.15f;
    static KeypacksOfferPopupUI* Instance() {
        return dynamic_cast<KeypacksOfferPopupUI*>(Sticker::KeypacksOfferPopupUI::Instance());
    }

    engine::Ref<engine::Image> overlayUI;
    engine::Ref<engine::GameObject> adsOnlyPanel;
    engine::Ref<engine::Button> adsOnlyCloseButton;
    // The other build's panel: its body, close button and product tile's shine.
    engine::Ref<engine::GameObject> otherPanel;
    engine::Ref<engine::GameObject> popupUI;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<ImageShineEffect> productShine;

    // The keys missing at the last opening.
    int MissingKeys() const { return missing_; }
    bool IsShowing() const { return isShowing_; }
    void Show(int price) override;
    void HideImmediately();

    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    static bool IsAdsOnly();
    bool isShowing_ = false;
    int missing_ = 0;
};

}  // namespace Sticker::UI
