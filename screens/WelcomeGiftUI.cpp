/*
 * Shows and hides the gift window and turns a rewarded video into the claimed gift. At the start
 * it asks WelcomeGiftController whether a gift can be claimed, and only then listens to its ticks
 * for the text and to its stop for closing. Show and Hide flip isShowing_ at once and leave the
 * visible change to tweens, whose callbacks hold weak handles because the scene may go before they
 * finish. Claim hands the ad a callback that closes the window, claims the gift and then starts
 * the reward's flight.
 */
#include "screens/WelcomeGiftUI.h"

#include "app/AppController.h"
#include "app/UserData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/CameraUtils.h"
#include "foundation/helpers/TweenPresets.h"
#include "play/GameController.h"
#include "play/ui/ImageShineEffect.h"
#include "screens/InGameUIController.h"
#include "screens/WelcomeGiftController.h"

namespace Sticker::UI {

void WelcomeGiftUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("buttonClaim", buttonClaim);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("canvasGroupPanel", canvasGroupPanel);
    fields.ReadRef("textRemaining", textRemaining);
    fields.ReadRef("shineEffectButtonClaim", shineEffectButtonClaim);
    fields.ReadRef("positionIconGift", positionIconGift);
}

// Visibility and input change together: at alpha 0 the panel must also stop blocking raycasts, or
// an unseen window would swallow touches meant for the level.
void WelcomeGiftUI::SetPanelLive(bool live) {
    if (!canvasGroupPanel) return;
    canvasGroupPanel->alpha = live ? 1.0f : 0.0f;
    canvasGroupPanel->interactable = live;
    canvasGroupPanel->blocksRaycasts = live;
}

void WelcomeGiftUI::OnCreated() {
    SceneSingleton::OnCreated();
    if (Instance() != this) return;
    // The panel is made inert through its canvas group and its object is not switched off here.
    SetPanelLive(false);
    if (buttonClose) buttonClose->onClick.AddListener([this] { ButtonClose_OnClick(); }, this);
    if (buttonClaim) buttonClaim->onClick.AddListener([this] { ButtonClaim_OnClick(); }, this);
    if (imageOverlay) imageOverlay->gameObject().SetActive(false);
}

// The hold on play is registered even when there is no gift to claim; it stays without effect
// until Show sets isShowing_. The handler can only raise the flag, so it never cancels a hold set
// by another listener.
void WelcomeGiftUI::OnStarted() {
    if (Instance() != this) return;
    // While it shows it holds play (nested books stay shut).
    if (GameController* level = GameController::Instance())
        level->holdsPlay.Add([this](bool& held) { held = held || IsShowing(); }, this);
    WelcomeGiftController* gift = WelcomeGiftController::Instance();
    // Decided once per scene. OnRemoved uses the same flag to know whether there are gift
    // listeners to take off.
    canClaimGift = gift && gift->CanClaim();
    if (!canClaimGift) return;
    gift->TimeTick.Add(
        [this](float left) {
            if (textRemaining) textRemaining->text = WelcomeGiftController::TimeLeftText(left, true);
        },
        this);
    gift->TimeStop.Add([this] { Hide(); }, this);
}

void WelcomeGiftUI::Show() {
    if (isShowing_) return;
    isShowing_ = true;
    if (shineEffectButtonClaim) shineEffectButtonClaim->Play();
    if (imageOverlay) {
        imageOverlay->gameObject().SetActive(true);
        TweenPresets::FadeIn(*imageOverlay, kOverlayAlpha, kInSeconds);
    }
    if (canvasGroupPanel) {
        engine::Ref<WelcomeGiftUI> self(this);
        // The panel becomes visible and clickable when the delayed tween begins, not when Show is
        // called: the overlay starts at 0 s, the panel at 0.15 s, and its scaling ends at about
        // 0.4 s.
        TweenPresets::ScaleIn(canvasGroupPanel->transform(), kInSeconds, 0).SetDelay(kPanelDelay).OnStart([self] {
            if (WelcomeGiftUI* window = self.Get()) window->SetPanelLive(true);
        });
    }
}

void WelcomeGiftUI::Hide() {
    if (!isShowing_) return;
    // Cleared before the tweens run, so play is released at once and a second Hide, such as one
    // from TimeStop, returns early.
    isShowing_ = false;
    if (imageOverlay) {
        engine::Ref<engine::GameObject> overlay(&imageOverlay->gameObject());
        // The overlay object is switched off only after its fade, which would otherwise be cut
        // short. It takes 0.25 s, longer than the panel's 0.15 s.
        TweenPresets::FadeOut(*imageOverlay, kInSeconds).OnComplete([overlay] {
            if (engine::GameObject* o = overlay.Get()) o->SetActive(false);
        });
    }
    engine::Ref<WelcomeGiftUI> self(this);
    // Shared by both endings: after the scale-out when there is a panel, or directly when there is
    // none, so the shine effect stops either way.
    auto inert = [self] {
        WelcomeGiftUI* window = self.Get();
        if (!window) return;
        if (window->shineEffectButtonClaim) window->shineEffectButtonClaim->Stop();
        window->SetPanelLive(false);
    };
    if (canvasGroupPanel) TweenPresets::ScaleOut(canvasGroupPanel->transform(), kOutSeconds).OnComplete(inert);
    else inert();
}

void WelcomeGiftUI::Claim() {
    AppController* app = AppController::Instance();
    if (!app) return;
    engine::Ref<WelcomeGiftUI> self(this);
    app->ShowRewardedAd(kPlacement, [self] {
        if (WelcomeGiftUI* window = self.Get()) {
            if (window->buttonClose) window->buttonClose->SetInteractable(false);
            // Hidden before the gift is claimed, because the claim can raise TimeStop, which calls
            // Hide again and then finds nothing to do.
            window->Hide();
            if (WelcomeGiftController* gift = WelcomeGiftController::Instance()) {
                gift->Claim();
                InGameUIController* hud = InGameUIController::Instance();
                engine::Camera* camera = engine::Camera::main();
                if (hud && camera && window->positionIconGift) {
                    // The icon's place in the world is converted for the HUD's canvas, where the
                    // flying reward starts.
                    const engine::Vector2 from =
                        CameraUtils::ConvertToScreenPoint(*camera, window->positionIconGift->position(), hud->Canvas());
                    hud->SpawnReward(gift->Reward(), from, -1, {});
                }
            }
        }
        // Returned even when the window is gone, since the ad flow expects a value from this
        // callback.
        return UserData::GetAccumulatedRewards(kPlacement);
    });
}

void WelcomeGiftUI::OnRemoved() {
    if (Instance() == this) {
        if (canClaimGift)
            if (WelcomeGiftController* gift = WelcomeGiftController::Instance()) {
                gift->TimeTick.RemoveAll(this);
                gift->TimeStop.RemoveAll(this);
            }
        if (buttonClose) buttonClose->onClick.RemoveAll(this);
        if (buttonClaim) buttonClaim->onClick.RemoveAll(this);
        if (GameController* level = GameController::Instance()) level->holdsPlay.RemoveAll(this);
    }
    SceneSingleton::OnRemoved();
}

}  // namespace Sticker::UI
