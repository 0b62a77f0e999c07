/*
 * Opens and closes the shop board, keeps the level held meanwhile, and drives the product tiles
 * and the scroll view. OnStarted wires the canvases, window events, tiles and the level's shop
 * button, and OnRemoved undoes the listeners. Show and Hide flip isShowing_ at once, while the
 * level's pause is taken only after the scale-in and released only after the scale-out. The
 * section scrolls wait for the layout, then turn world corners into a scroll position.
 */
#include "screens/ShopUIController.h"

#include <algorithm>
#include <utility>

#include "app/Events.h"
#include "app/LevelScreens.h"
#include "app/meta/DailyChallengesController.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/vemo/Wait.h"
#include "play/GameController.h"
#include "screens/InGameUIController.h"
#include "screens/ShopMonthCardUIController.h"

namespace Sticker::UI {

// ---- product tiles

void ShopProductTileUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("shineEffect", shineEffect);
    fields.ReadRef("button", button);
}

void ShopProductTileUI::Setup() {
    // A tile disabled before this call keeps its button off, since enabled_ is never set back to
    // true.
    if (button) button->SetInteractable(enabled_);
    if (auto* monthCard = gameObject().GetComponent<ShopMonthCardUIController>()) monthCard->Reflash_OutSide();
}

void ShopProductTileUI::Disable() {
    // PlayShineEffect reads this flag, so once it is cleared no later window event can start the
    // shine again.
    enabled_ = false;
    StopShineEffect();
    if (button) button->SetInteractable(false);
}

void ShopProductTileUI::PlayShineEffect() {
    if (enabled_ && shineEffect) shineEffect->Play();
}

void ShopProductTileUI::StopShineEffect() {
    if (shineEffect) shineEffect->Stop();
}

// ---- the shop

void ShopUIController::ReadFields(engine::FieldReader& fields) {
    fields.Read("isDeactivate", isDeactivate);
    fields.ReadRef("shopWindowUI", shopWindowUI);
    fields.ReadRefs("packs", packs);
    fields.ReadRefs("removeAdsPacks", removeAdsPacks);
    fields.ReadRef("unlockAllDailyChallengePack", unlockAllDailyChallengePack);
    fields.ReadRef("overlayCanvas", overlayCanvas);
    fields.ReadRef("canvas", canvas);
    fields.ReadRef("rectBoard", rectBoard);
    fields.ReadRef("buttonClose", buttonClose);
}

void ShopUIController::OnCreated() {
    SceneSingleton::OnCreated();
    // Only the instance that the singleton settled on wires itself; a duplicate leaves here
    // without listeners, and OnStarted and OnRemoved make the same test.
    if (Instance() != this) return;
    if (buttonClose) buttonClose->onClick.AddListener([this] { ButtonClose_OnClick(); }, this);
    // Without this flag the board and close button keep the state the scene gave them.
    if (!isDeactivate) return;
    if (rectBoard) rectBoard->gameObject().SetActive(false);
    if (buttonClose) {
        buttonClose->SetInteractable(false);
        buttonClose->gameObject().SetActive(false);
    }
    isShowing_ = false;
}

// The holdsPlay listener below ORs its answer into the flag it is handed, so it can add a hold but
// never cancels one that another listener has set.
void ShopUIController::OnStarted() {
    if (Instance() != this) return;
    // While it shows it holds play: nested books stay shut and the ad break's countdown stands.
    if (GameController* level = GameController::Instance())
        level->holdsPlay.Add([this](bool& held) { held = held || IsShowing(); }, this);
    if (canvas) {
        // The board's offset is one above the overlay's, so the overlay sorts directly beneath it:
        // a base of 5 puts the overlay at 1005 and the board at 1006.
        const int order = Sticker::InGameUIController::GetOverlaySortingIndex;
        for (auto [c, offset] : {std::pair{canvas.Get(), kBoardOrderOffset}, std::pair{overlayCanvas.Get(), kOverlayOrderOffset}}) {
            if (!c) continue;
            c->renderMode = engine::RenderMode::ScreenSpaceCamera;
            c->worldCamera = engine::Ref<engine::Camera>(engine::Camera::main());
            c->planeDistance = 1;
            c->sortingLayerName = kSortingLayer;
            c->sortingOrder = order + offset;
        }
        // Hidden until Show turns it on; Hide turns it off again before the board has scaled out.
        if (overlayCanvas) overlayCanvas->gameObject().SetActive(false);
    }
    if (ShopWindowUI* window = shopWindowUI.Get()) {
        window->OnWindowEnabled.Add([this] { PlayShineEffect(); }, this);
        window->OnWindowDisabled.Add([this] { StopShineEffect(); }, this);
        // The scroll view is looked up on the window's own object and replaces whatever scrollRect
        // held; ScrollTo does nothing when there is none.
        scrollRect = engine::Ref<engine::ScrollRect>(window->ScrollView());
    }
    for (auto& pack : packs)
        if (pack) pack->Setup();
    ApplyAvailability();
    // The level's display opens the shop from its shop button.
    if (InGameUIController* hud = InGameUIController::Instance(); hud && hud->buttonShop) {
        hud->buttonShop->onClick.AddListener([this] { Show(); }, this);
        // Kept so that OnRemoved can take the listener off this very button without asking for the
        // display's instance again.
        hudShopButton_ = hud->buttonShop;
    }
}

// Decides which tiles stay on offer. The ads-only build disables both kinds and asks nothing
// further; otherwise each goes by what the player already has.
void ShopUIController::ApplyAvailability() {
    if (ShopWindowUI::IsAdsOnlyBuild()) {
        DisableRemoveAdsPack();
        DisableUnlockAllDailyPack();
        return;
    }
    const Kvt::KvtController* kvt = Kvt::KvtController::Instance();
    if (kvt && kvt->HasRemoveAds()) DisableRemoveAdsPack();
    DailyChallengesController* daily = DailyChallengesController::Instance();
    if (!daily) return;
    // With everything unlocked the tile stays in view but inert; with just this month completed
    // the whole tile is hidden instead.
    if (daily->IsUnlockAll()) DisableUnlockAllDailyPack();
    else if (daily->IsThisMonthCompleted() && unlockAllDailyChallengePack)
        unlockAllDailyChallengePack->gameObject().SetActive(false);
}

void ShopUIController::OnRemoved() {
    // Tested before the base class's own removal runs, as a duplicate has no listeners to take
    // off.
    if (Instance() == this) {
        if (GameController* level = GameController::Instance()) level->holdsPlay.RemoveAll(this);
        if (ShopWindowUI* window = shopWindowUI.Get()) {
            window->OnWindowEnabled.RemoveAll(this);
            window->OnWindowDisabled.RemoveAll(this);
        }
        if (buttonClose) buttonClose->onClick.RemoveAll(this);
        if (hudShopButton_) hudShopButton_->onClick.RemoveAll(this);
    }
    SceneSingleton::OnRemoved();
}

void ShopUIController::Show() {
    if (isShowing_) return;
    // Set before the tween starts, so a second press is ignored and IsShowing already holds play
    // during the scale-in. Without a board the shop counts as showing, but no pause is taken.
    isShowing_ = true;
    if (overlayCanvas) overlayCanvas->gameObject().SetActive(true);
    if (!rectBoard) return;
    // The tween's callbacks can run after the shop is gone, so they hold a Ref and look it up
    // again each time.
    engine::Ref<ShopUIController> self(this);
    TweenPresets::ScaleIn(rectBoard->transform(), kInSeconds, 0)
        .OnStart([self] {
            ShopUIController* shop = self.Get();
            if (!shop) return;
            if (shop->rectBoard) shop->rectBoard->gameObject().SetActive(true);
            if (shop->buttonClose) {
                // The close button stays hidden and dead until the board has fully scaled in, then
                // scales in by itself.
                shop->buttonClose->gameObject().SetActive(false);
                shop->buttonClose->SetInteractable(false);
            }
        })
        .OnComplete([self] {
            ShopUIController* shop = self.Get();
            if (!shop) return;
            if (engine::Button* close = shop->buttonClose.Get()) {
                close->gameObject().SetActive(true);
                close->SetInteractable(true);
                TweenPresets::ScaleIn(close->transform(), kInSeconds, 0);
            }
            // Over a level its hold stops the countdown; in the menu only the event is raised.
            if (LevelSession::Instance()) shop->pause_.Take(true);
            else Events::STARTGAMETIME().Invoke(false);
        });
}

void ShopUIController::Hide(std::function<void()> onComplete) {
    if (!isShowing_) return;
    // IsShowing turns false at once, while the pause lasts until the scale-out ends. A second Hide
    // in between returns above, and its onComplete never runs.
    isShowing_ = false;
    if (buttonClose) buttonClose->SetInteractable(false);
    if (overlayCanvas) overlayCanvas->gameObject().SetActive(false);
    engine::Ref<ShopUIController> self(this);
    // Shared by the tweened and the boardless close. It checks that the pause is held because a
    // close during the scale-in comes before it was taken. The caller's onComplete runs last, with
    // the board already hidden, and is dropped if the shop is gone.
    auto closed = [self, onComplete = std::move(onComplete)] {
        ShopUIController* shop = self.Get();
        if (!shop) return;
        shop->StopShineEffect();
        if (shop->rectBoard) shop->rectBoard->gameObject().SetActive(false);
        // The level resumes only when no other popup holds it.
        if (shop->pause_.IsHeld()) shop->pause_.Release();
        else Events::STARTGAMETIME().Invoke(true);
        if (onComplete) onComplete();
    };
    // A scale-in still running is stopped by the scale-out, so its pause never comes after this.
    if (rectBoard) TweenPresets::ScaleOut(rectBoard->transform(), kOutSeconds).OnComplete(closed);
    else closed();
}

void ShopUIController::DisableRemoveAdsPack() {
    for (auto& pack : removeAdsPacks)
        if (pack) pack->Disable();
}

void ShopUIController::DisableUnlockAllDailyPack() {
    if (unlockAllDailyChallengePack) unlockAllDailyChallengePack->Disable();
}

void ShopUIController::PlayShineEffect() {
    // Only tiles listed in packs shine; one named just in removeAdsPacks is not reached from here.
    for (auto& pack : packs)
        if (pack && pack->IsEnabled()) pack->PlayShineEffect();
}

void ShopUIController::StopShineEffect() {
    // Disabled tiles can be skipped, as Disable has already stopped their shine.
    for (auto& pack : packs)
        if (pack && pack->IsEnabled()) pack->StopShineEffect();
}

float ShopUIController::NormalizedPositionY(float firstTop, float lastTop, float target, bool flipped) {
    const float span = lastTop - firstTop;
    // With the first top at 10, the last at -10 and the target at 5, t is -5 / -20 = 0.25, or 0.75
    // flipped. Equal tops, as with a single child, would divide by zero, so t is 0 and flipped
    // gives 1. Only the flipped result is clamped: a target at 12 gives -0.1 plain but 1 flipped.
    const float t = span != 0 ? (target - firstTop) / span : 0;
    return flipped ? std::clamp(1 - t, 0.0f, 1.0f) : t;
}

float ShopUIController::GetNormalizedPositionY(const engine::RectTransform* content, const engine::RectTransform* rectTarget,
                                               bool flipped, int targetCornerIndex) {
    // These early exits give 0 even when flipped is asked for.
    if (!content || !rectTarget || content->transform().childCount() == 0) return 0;
    auto rectOf = [](engine::Transform& t) { return t.gameObject().GetComponent<engine::RectTransform>(); };
    const engine::RectTransform* first = rectOf(content->transform().GetChild(0));
    const engine::RectTransform* last = rectOf(content->transform().GetChild(content->transform().childCount() - 1));
    if (!first || !last) return 0;
    engine::Vector3 f[4], l[4], t[4];
    // World corners let a target nested at another depth be compared with the content's direct
    // children. The Corner enum follows the order in which the corners are filled in.
    first->GetWorldCorners(f);
    last->GetWorldCorners(l);
    rectTarget->GetWorldCorners(t);
    return NormalizedPositionY(f[TopLeft].y, l[TopLeft].y, t[std::clamp(targetCornerIndex, 0, 3)].y, flipped);
}

float ShopUIController::SectionScrollPosition(const engine::RectTransform* content, const engine::RectTransform* section) {
    // With child tops from 0 down to -1000, a section top at -500 gives 0.5 and is used. A top at
    // -700 gives 0.3, below the limit, so its bottom edge counts: at -900 that is 0.1, which
    // scrolls further down.
    const float top = GetNormalizedPositionY(content, section, true, TopLeft);
    return top < kLowSectionPosition ? GetNormalizedPositionY(content, section, true, BottomRight) : top;
}

void ShopUIController::ScrollToKeypacksSection() {
    if (shopWindowUI) StartRoutine(ScrollTo(shopWindowUI->sectionKeyPacks));
}

void ShopUIController::ScrollToMonthCardpacksSection() {
    if (shopWindowUI) StartRoutine(ScrollTo(shopWindowUI->sectionNoAdCardPacks));
}

engine::Routine ShopUIController::ScrollTo(engine::Ref<engine::RectTransform> section) {
    // Switched on before the wait, so that the layout pass of this frame includes it.
    if (scrollRect) scrollRect->gameObject().SetActive(true);
    co_await Vemo::Wait::ForEndOfFrame();  // the layout is built by then
    // Both are looked up only after the wait, since the view or the section may have been
    // destroyed during it.
    engine::ScrollRect* scroll = scrollRect.Get();
    if (!scroll || !section) co_return;
    scroll->SetVerticalNormalizedPosition(SectionScrollPosition(scroll->content.Get(), section.Get()));
}

}  // namespace Sticker::UI
