#pragma once
// The welcome gift's window: the time left ("hh : mm : ss") and a claim button that asks for a
// rewarded video; on its reward the gift is granted and flies into the level's display. The
// window closes by itself when the offer runs out.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/vemo/SceneSingleton.h"
#include "play/ui/ImageShineEffect.h"

namespace Sticker::UI {

class WelcomeGiftUI : public Vemo::SceneSingleton<WelcomeGiftUI> {
public:
    static constexpr const char* kTypeName = "Sticker.UI.WelcomeGiftUI";
    static constexpr const char* kPlacement = "welcome_gift";
    static constexpr float kOverlayAlpha = 0.95f, kInSeconds = 0.25f, kPanelDelay = 0.15f, kOutSeconds = 0.15f;

    bool canClaimGift = false;
    engine::Ref<engine::Button> buttonClose, buttonClaim;
    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::CanvasGroup> canvasGroupPanel;
    engine::Ref<engine::Text> textRemaining;
    engine::Ref<ImageShineEffect> shineEffectButtonClaim;
    engine::Ref<engine::Transform> positionIconGift;

    bool IsShowing() const { return isShowing_; }
    void Show();
    void Hide();
    void Claim();
    void ButtonClose_OnClick() { Hide(); }
    void ButtonClaim_OnClick() { Claim(); }

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void SetPanelLive(bool live);
    bool isShowing_ = false;
};

}  // namespace Sticker::UI
