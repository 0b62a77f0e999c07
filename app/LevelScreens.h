#pragma once
// What the app flow sees of the level screens (the in-level display, the result screen, the key
// counter, the ad-break screen, the remove-ads offer and the key-pack popup). The level-screens layer derives its
// controllers from these bases, which register as their scene singletons; each Instance() is null
// while no such screen exists, and callers then skip the screen's part.
#include <functional>
#include <memory>
#include <string>

#include "app/meta/RewardSO.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Kvt {
class PanelCurrency;
}

namespace Sticker {

// The key counter: a mirror of the player's keys that runs ahead of a fly-in.
class KeyCurrencyUIController : public Vemo::SceneSingleton<KeyCurrencyUIController> {
public:
    int KeyCount = 0;
    // Adds to the shown count, then, unless the app hides the key panels, flies key icons from the
    // screen position to the panel.
    void AddKeyWithCurrencyEffect(int amount, engine::Vector2 position);

protected:
    virtual void FlyKeys(int amount, engine::Vector2 position) {}
};

// The not-enough-keys popup, told how many keys are missing; nothing while it is showing.
class KeypacksOfferPopupUI : public Vemo::SceneSingleton<KeypacksOfferPopupUI> {
public:
    virtual void Show(int price) = 0;
};

// The in-level display; listens to Events::GAMEOVER and opens the fail popup for a loss. The level
// drives it through these calls; the level-screens layer fills them (the defaults do nothing, so a
// level without its display still plays).
class InGameUIController : public Vemo::SceneSingleton<InGameUIController> {
public:
    static constexpr int sortingIndex = 9999;
    static constexpr float defaultBoardStickerUISpacing = -15;
    static constexpr int GetBelowOverlaySortingIndex = 9994;
    static constexpr int GetOverlaySortingIndex = 9996;
    static constexpr int BoardUISortingIndex = 10001;
    static constexpr int GetDragSortingIndex = 10002;

    // Read by the tray cells: an unplaced sticker's outline and the peel mechanic's silhouette.
    engine::Color SilhouetteColor{1, 1, 1, 1};
    engine::Color ReverseBlackColor{0, 0, 0, 1};
    // True while the display is slid away at the end of a level.
    bool IsAllInGameUIHiding = false;
    // Raised by the display's buttons; the level binds them (pause menu, placement cheats).
    engine::Event<> onButtonHomeClicked;
    engine::Event<> onButtonCheatZClicked;
    engine::Event<> onButtonCheatXClicked;
    engine::Event<> onButtonCheatCClicked;

    virtual void GameOver(bool isWin, bool bDeath) = 0;

    // mode: 0 place, 1 peel; any other value hides both counter icons.
    virtual void SetIconTextBoard(int gameMechanicMode) {}
    virtual void SetCurrentPlacedSticker(int amount) {}
    virtual void SetTargetPlacedSticker(int amount) {}
    virtual void ShowTapTheStickerInstruction(bool value) {}
    virtual void ShowHealthPointUI() {}
    virtual void HideHealthPointUI() {}
    virtual int GetHealthPoint() const { return 0; }
    virtual void UpdateSortingLayer(bool isNestedBookActive) {}
    // World heights of the board bar, the top bar and the bottom bar (they change with the zoom).
    virtual float GetBoardOffset() { return 0; }
    virtual float GetRectTopButtonsOffset() { return 0; }
    virtual float GetRectBottomButtonsOffset() { return 0; }
    // World y of the board bar's top edge.
    virtual float GetTopBoardYPosition() { return 0; }
    virtual void HideInGameUIAnimation(float duration) {}
    // The dummy tray row slides in from the right; onComplete runs when it is placed.
    virtual void SetupContentDummyOnRightSide(std::function<void()> onComplete) {
        if (onComplete) onComplete();
    }
    virtual void HideContentDummy() {}
    virtual void ForceDisablePowerUpCompass() {}
    virtual void ForceDisablePowerUpHint() {}
    virtual void ForceDisablePowerUpClock() {}
    virtual void RevokeForceDisablePowerUpCompass() {}
    virtual void RevokeForceDisablePowerUpHint() {}
    virtual void RevokeForceDisablePowerUpClock() {}
    // The in-game buttons' canvas below a tutorial's overlay, and back on top.
    virtual void SetCanvasInGameButtonBelowOverlay() {}
    virtual void ResetCanvasInGameButton() {}
    virtual void HideBoardUI() {}
    virtual void HidePowerupButtons() {}
    virtual void HideShopButton() {}
    virtual void ShowDownloadButton() {}
    virtual void MoveDownloadImageButton(bool moveIn) {}
    virtual void MoveSavedPanel(bool moveIn, bool isSaveSuccess) {}
    // Switches the display's canvases on or off (a capture hides them).
    virtual void SetCanvasesEnabled(bool enabled) {}
    // ---- power-up buttons
    // Raised by a button used with power-ups in stock; the level binds them to its power-ups.
    engine::Event<> onPowerupCompassClicked;
    engine::Event<> onPowerupHintClicked;
    engine::Event<> onPowerupClockClicked;
    // Freezes / resumes the shown counts of all three buttons (a grant flying in).
    virtual void PausePowerUpUpdateUI() {}
    virtual void ResumePowerUpUpdateUI() {}
    // ---- placement marks
    // The star counter the placement stars fly to; null without one.
    virtual Kvt::PanelCurrency* PanelCurrencyStar() { return nullptr; }
    // One pulse of the free-prize button as a star lands (skipped while the display has none).
    virtual void PulsateFreePrizeButton() {}
};

// The win screen; among its steps it deletes the won level's saved countdown. The level fills it
// before it shows: thumbnail (possibly later, when a download arrives), title, Daily caption, the
// reward already granted, and whether a next level is on offer.
class ResultUIController : public Vemo::SceneSingleton<ResultUIController> {
public:
    bool IsNewLevelAvailable = false;
    // Raised by the screen's Next and Rate buttons and when its confetti starts; the level binds them.
    engine::Event<> onButtonNextClicked;
    engine::Event<> onButtonRateClicked;
    engine::Event<> onConfettiShown;

    virtual void Show(std::function<void()> onComplete) = 0;
    virtual void SetBookThumbnail(const engine::SpritePtr& sprite) {}
    virtual void SetBookTitle(const std::string& title) {}
    virtual void ChangeTextCompletedToDaily() {}
    virtual void SetReward(std::shared_ptr<const RewardSO> reward) {}
};

// The popups of a peel level's loss: the revive (offered once) and then the retry. The accept
// button runs onAccept and leaves the popup up (the advertisement's reward hides it); the decline
// button runs onDecline and hides it.
class ReviveUIController : public Vemo::SceneSingleton<ReviveUIController> {
public:
    virtual void Show(std::function<void()> onAccept, std::function<void()> onDecline) = 0;
    virtual void Hide() = 0;
};

class RetryUIController : public Vemo::SceneSingleton<RetryUIController> {
public:
    virtual void Show(std::function<void()> onAccept, std::function<void()> onDecline) = 0;
    virtual void Hide() = 0;
};

// The ad-break screen. Its countdown and the remove-ads-offer-shown flag are shared by every copy
// and belong to the run.
class AdBreakUIController : public Vemo::SceneSingleton<AdBreakUIController> {
public:
    static float ShowAdBreakTimer();
    static void SetShowAdBreakTimer(float seconds);
    static bool HasShowRemoveAds();
    static void SetHasShowRemoveAds(bool shown);

    // The screen is up; the level's end routines wait for it to close.
    virtual bool IsShowing() const { return false; }
    // A window over the level holds the countdown and lets it go (the secret gift's).
    virtual void Pause() {}
    virtual void Unpause() {}
    // The countdown starts again from the interstitial timer.
    void Reset();
    // The same, and the remove-ads offer may show again.
    static void ResetAdBreak();
};

// The remove-ads offer: shows nothing while ad removal is owned (always in the ads-only build).
class RemoveAdsUIController : public Vemo::SceneSingleton<RemoveAdsUIController> {
public:
    virtual void Show() = 0;
    virtual bool IsShowing() const = 0;
};

// The main menu's shop page, for what leads there from the menu (the no-ad card bar); the menu
// layer fills it.
class MenuShopPage : public Vemo::SceneSingleton<MenuShopPage> {
public:
    virtual void SelectShop() = 0;
};

}  // namespace Sticker
