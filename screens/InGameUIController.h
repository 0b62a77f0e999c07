#pragma once
// The in-level display of the "Game" scene: top bar (home, shop and gift buttons), bottom bar
// (power-up buttons), the board bar with the sticker counter and the tray row, the hearts of the
// peel mechanic and the download button. The level drives it through the calls of its base; its
// own decisions are the canvas orders, the counter icon, the tray row's spacing, the slide-away at
// the end of a level and the answer to a time-out.
#include <functional>
#include <string>

#include "app/LevelScreens.h"
#include "app/meta/RewardSO.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kvt/PanelCurrency.h"

namespace Sticker::UI {

class FreePrizeButton;
class HealthPointUI;
class PowerupUI;

class InGameUIController : public Sticker::InGameUIController {
public:
    static constexpr const char* kTypeName = "Sticker.InGameUIController";
    // Where the counter sits in a Daily level, a tenth of a second after start.
    static constexpr engine::Vector3 kDailyCounterPosition{0, 206, 0};
    static constexpr float kDailyLayoutDelay = 0.1f;
    static constexpr float kLandscapeCellMargin = 400, kMaxLandscapeSpacing = 200;
    static constexpr float kDownloadOutDistance = 800, kMoveSeconds = 0.75f, kMoveOutDelay = 0.2f;
    static constexpr float kHideOvershoot = 0.25f;
    static constexpr const char* kFailLog = "Game Over show FailUI";
    static constexpr const char* kDownloadPlacement = "download_image_rv";

    static InGameUIController* Instance() { return dynamic_cast<InGameUIController*>(Sticker::InGameUIController::Instance()); }
    // The screens' types that scene data names.
    static void RegisterTypes();
    // Row spacing of the tray: -15 in portrait, else what three cells leave of the row (0 to 200).
    static float TraySpacing(bool portrait, float rowWidth, float cellWidth);

    // Scene values.
    engine::Ref<engine::Canvas> canvas, canvasInGameButton, healthPointUICanvas;
    std::string sortingLayerName = "Default";
    float planeDistance = 1;
    engine::Ref<engine::RectTransform> boardUI;
    engine::Ref<engine::GameObject> iconTextPlaced, iconTextFound;
    engine::Ref<engine::Text> textCurrentPlaced, textTargetPlaced;
    engine::Ref<engine::RectTransform> rectPlaced, rectPlacedPosition, rectTapTheSticker;
    engine::Ref<engine::GameObject> levelCountdown;
    engine::Ref<engine::RectTransform> content, contentDummy;
    engine::Ref<engine::RectTransform> rectTopButtons, rectBottomButtons, rectCheats;
    engine::Ref<engine::RectTransform> panelSaved;
    engine::Ref<engine::Text> textSaved;
    engine::Ref<engine::Button> buttonHome, buttonShop, buttonCompass, buttonHint, buttonClock, buttonFreePrize,
        buttonDownload, buttonCheatZ, buttonCheatX, buttonCheatC;
    engine::Ref<engine::RectTransform> buttonWelcomeGift;
    engine::Ref<HealthPointUI> healthPointUI;
    // ---- power-up buttons
    engine::Ref<PowerupUI> powerUpCompass, powerUpHint, powerUpClock;
    engine::Ref<Kvt::PanelCurrency> panelCurrencyHint, panelCurrencyCompass, panelCurrencyClock;
    // The shop window, for a button whose empty action is Buy; skipped while unset.
    std::function<void()> openShop;
    // ---- placement marks
    engine::Ref<Kvt::PanelCurrency> panelCurrencyStar;

    engine::Sequence showInGameUISequence, hideInGameUISequence;
    engine::Vector3 buttonDownloadInPos, buttonDownloadOutPos;

    engine::Canvas* Canvas() const { return canvas.Get(); }
    const std::string& SortingLayerName() const { return sortingLayerName; }

    void GameOver(bool isWin, bool bDeath) override;
    void SetIconTextBoard(int gameMechanicMode) override;
    void SetCurrentPlacedSticker(int amount) override;
    void SetTargetPlacedSticker(int amount) override;
    void ShowTapTheStickerInstruction(bool value) override;
    void ShowHealthPointUI() override;
    void HideHealthPointUI() override;
    int GetHealthPoint() const override;
    void UpdateSortingLayer(bool isNestedBookActive) override;
    float GetBoardOffset() override { return WorldHeight(boardUI.Get()); }
    float GetRectTopButtonsOffset() override { return WorldHeight(rectTopButtons.Get()); }
    float GetRectBottomButtonsOffset() override { return WorldHeight(rectBottomButtons.Get()); }
    float GetTopBoardYPosition() override;
    void HideInGameUIAnimation(float duration) override;
    void ShowInGameUIAnimationAfterHiding(float duration, std::function<void()> onStart, std::function<void()> onComplete);
    void SetupContentDummyOnRightSide(std::function<void()> onComplete) override;
    void HideContentDummy() override;
    void HideBoardUI() override;
    void HidePowerupButtons() override;
    void HideShopButton() override;
    void ShowDownloadButton() override;
    void MoveDownloadImageButton(bool moveIn) override;
    void MoveSavedPanel(bool moveIn, bool isSaveSuccess) override;
    void SetCanvasesEnabled(bool enabled) override;
    Kvt::PanelCurrency* PanelCurrencyStar() override { return panelCurrencyStar.Get(); }
    // ---- free prize
    // The free prize's button on buttonFreePrize's object; null without one.
    UI::FreePrizeButton* FreePrizeButton() const;
    void PulsateFreePrizeButton() override;
    void SetCanvasInGameButtonBelowOverlay() override;
    void ResetCanvasInGameButton() override;
    // ---- power-up buttons
    PowerupUI* PowerUpCompass() const { return powerUpCompass.Get(); }
    PowerupUI* PowerUpHint() const { return powerUpHint.Get(); }
    PowerupUI* PowerUpClock() const { return powerUpClock.Get(); }
    PowerupUI* PowerUp(PowerupType type) const;
    Kvt::PanelCurrency* PanelCurrency(PowerupType type) const;
    void ForceDisablePowerUpCompass() override;
    void ForceDisablePowerUpHint() override;
    void ForceDisablePowerUpClock() override;
    void RevokeForceDisablePowerUpCompass() override;
    void RevokeForceDisablePowerUpHint() override;
    void RevokeForceDisablePowerUpClock() override;
    void PausePowerUpUpdateUI() override;
    void ResumePowerUpUpdateUI() override;
    void SetSortingOrder(int sortOrder);
    void EnableButtonShop();
    void DisableButtonShop();
    // The tray row's spacing for the current orientation.
    void UpdateTraySpacing();

    // ---- reward fly-in (the welcome gift)
    // Flies a power-up reward's icons (a bundle's power-ups, each its own amount) from a point of
    // the display's canvas to the panel of their type; amount -1 is the reward's own. Other kinds
    // fly nothing.
    void SpawnReward(const RewardSO* reward, engine::Vector2 startPosition, int amount, std::function<void()> onComplete);
    void SpawnRewardPowerUp(const RewardPowerUpSO& reward, engine::Vector2 startPosition, int amount, std::function<void()> onComplete);
    // The power-up buttons' fly-in (their fake-amount labels and panels): the button of the type
    // shows its fake label while the icons fly to the panel of the type. Filled with that at
    // creation; a test may put its own.
    std::function<void(PowerupType, engine::Vector2, int, std::function<void()>)> powerupFlyIn;
    void FlyPowerUp(PowerupType type, engine::Vector2 startPosition, int amount, std::function<void()> onComplete);

    void ButtonHome_OnClick() { onButtonHomeClicked.Invoke(); }
    // Nothing unless the app runs with its debug flag.
    void ButtonCheatZ_OnClick();
    void ButtonCheatX_OnClick();
    void ButtonCheatC_OnClick();
    // For a rewarded video: a capture of the picture; the button is usable again when it ends.
    void ButtonDownload_OnClick();

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    // The top-left world corner's y minus the bottom-left one's: 0 without the rectangle.
    static float WorldHeight(const engine::RectTransform* rect);
    engine::Routine LayoutDaily();
    void StartDownload();
    void ApplyAppSwitches();
    void OpenFailUI();
    // How far the top and bottom parts slide, and how much further the hearts or the gift button
    // take the top.
    struct HideDistances {
        float top = 0, bottom = 0, extra = 0;
    };
    HideDistances Distances(bool heartsShown) const;

    // The board bar is a scene object of its own: its parts are named by scene paths, and a
    // path that names nothing leaves its field empty.
    void ResolveBoardRefs();
    struct BoardPaths {
        std::string boardUI, iconTextPlaced, iconTextFound, textCurrentPlaced, textTargetPlaced, rectPlaced,
            rectPlacedPosition, rectTapTheSticker, content, contentDummy;
    } boardPaths_;

    engine::Vector3 worldCorners_[4];
};

}  // namespace Sticker::UI
