/*
 * Runs the interface shown during a level: its canvases and their sorting, the counters, the
 * buttons, the power-up rewards and the popup of a time-out. Board objects are known only by scene
 * paths at first and are looked up on creation and again on start, while button clicks are passed
 * on as events for others to handle. At a level's end the parts slide off the screen and can be
 * slid back; both directions work from the parts' current positions, so showing expects a hide to
 * have finished. References are tested before use, since a scene may lack some of the parts.
 */
#include "screens/InGameUIController.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "app/AppController.h"
#include "app/Events.h"
#include "app/GeneralManager.h"
#include "app/LevelMode.h"
#include "app/LevelSession.h"
#include "app/ScreenOrientationController.h"
#include "app/UserData.h"
#include "app/leveltime/FailUIController.h"
#include "app/leveltime/PopupMotion.h"
#include "engine/Resources.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiSystem.h"
#include "foundation/behaviours/ClickableSprite.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/helpers/TweenSequences.h"
#include "play/GameController.h"
#include "play/ScreenCaptureController.h"
#include "screens/FreePrizeButton.h"
#include "screens/FreePrizePopupUIController.h"
#include "screens/FreePrizeProgressBarGiftUI.h"
#include "screens/FreePrizeResultGiftUI.h"
#include "screens/HealthPointUI.h"
#include "screens/OfferTypes.h"
#include "screens/HeartUI.h"
#include "screens/BlimpController.h"
#include "screens/PowerupUI.h"
#include "foundation/kvt/CurrencyEffectController.h"
#include "screens/ButtonWelcomeGift.h"
#include "screens/SecretGiftUIController.h"
#include "screens/RetryUIController.h"
#include "screens/ReviveUIController.h"
#include "screens/RewardPopupController.h"
#include "screens/KeyCurrencyUIController.h"
#include "screens/Timer.h"
#include "screens/WelcomeGiftController.h"
#include "screens/WelcomeGiftUI.h"
#include "screens/ResultUIController.h"
#include "screens/RewardPopUp.h"
#include "screens/SetActive.h"
#include "screens/ShopUIController.h"

namespace Sticker::UI {

namespace {

// Looks only on the rect's own object, not on its parents; an empty reference or an object without
// a canvas gives null.
engine::Canvas* OwnCanvas(const engine::Ref<engine::RectTransform>& rect) {
    return rect ? rect->gameObject().GetComponent<engine::Canvas>() : nullptr;
}
// An object of a loaded scene by its path from a scene root, active or not.
engine::GameObject* FindInScenes(std::string_view path) {
    if (path.empty()) return nullptr;
    // For "Root/A/B" the root name is "Root" and the rest searched below it is "A/B". Without a
    // slash the whole path is the root's name and the root itself is the result.
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
        for (auto& root : scene->roots()) {
            if (root->name() != rootName) continue;
            if (slash == std::string_view::npos) return root.get();
            // A failed search does not end the loop: another root of the same name, in this scene
            // or a later one, may still hold the path.
            if (engine::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
    return nullptr;
}
// Fills a reference from a scene path. A field that is already set is kept, so calling this again
// only looks for what is still missing.
template <typename T>
void Resolve(engine::Ref<T>& field, const std::string& path) {
    if (field || path.empty()) return;
    engine::GameObject* object = FindInScenes(path);
    if (!object) return;
    // A GameObject is not a component and is taken as found; other types are fetched from the
    // object, and the field stays empty if it has no such component.
    if constexpr (std::is_same_v<T, engine::GameObject>) field = engine::Ref<T>(object);
    else field = engine::Ref<T>(object->GetComponent<T>());
}

// Without an AppController there is no switch to obey, and the counter counts as shown.
bool PlacedUIShown() {
    const AppController* app = AppController::Instance();
    return !app || app->TogglePlacedUI();
}

}  // namespace

// Ties the component classes used by the level's screens to their type names. The offer and shop
// types are added through their own functions, called from here so that a caller needs just this
// one call.
void InGameUIController::RegisterTypes() {
    engine::TypeRegistry::Register<InGameUIController>(kTypeName);
    engine::TypeRegistry::Register<HealthPointUI>(HealthPointUI::kTypeName);
    engine::TypeRegistry::Register<HeartUI>(HeartUI::kTypeName);
    engine::TypeRegistry::Register<PowerupUI>(PowerupUI::kTypeName);
    engine::TypeRegistry::Register<KeyCurrencyUIController>(KeyCurrencyUIController::kTypeName);
    engine::TypeRegistry::Register<PanelKey>(PanelKey::kTypeName);
    engine::TypeRegistry::Register<Timer>(Timer::kTypeName);
    engine::TypeRegistry::Register<WelcomeGiftController>(WelcomeGiftController::kTypeName);
    engine::TypeRegistry::Register<ButtonWelcomeGift>(ButtonWelcomeGift::kTypeName);
    engine::TypeRegistry::Register<WelcomeGiftUI>(WelcomeGiftUI::kTypeName);
    // The reward popup with its claims, and the popups of a lost level.
    engine::TypeRegistry::Register<RewardPopupController>(RewardPopupController::kTypeName);
    engine::TypeRegistry::Register<PopupPrizeUI>(PopupPrizeUI::kTypeName);
    engine::TypeRegistry::Register<PowerupRewardPopupController>(PowerupRewardPopupController::kTypeName);
    engine::TypeRegistry::Register<BlimpRewardPopupController>(BlimpRewardPopupController::kTypeName);
    engine::TypeRegistry::Register<ResultRewardPopupController>(ResultRewardPopupController::kTypeName);
    engine::TypeRegistry::Register<SecretGiftRewardPopupController>(SecretGiftRewardPopupController::kTypeName);
    // ---- secret gift and gift blimp
    engine::TypeRegistry::Register<SecretGiftUIController>(SecretGiftUIController::kTypeName);
    engine::TypeRegistry::Register<Sticker::BlimpController>(Sticker::BlimpController::kTypeName);
    engine::TypeRegistry::Register<ClickableSprite>(ClickableSprite::kTypeName);
    engine::TypeRegistry::Register<ReviveUIController>(ReviveUIController::kTypeName);
    engine::TypeRegistry::Register<RetryUIController>(RetryUIController::kTypeName);
    // The result screen and its reward lists.
    engine::TypeRegistry::Register<ResultUIController>(ResultUIController::kTypeName);
    engine::TypeRegistry::Register<ResultUICollectibleSticker>(ResultUICollectibleSticker::kTypeName);
    engine::TypeRegistry::Register<RewardGroupUI>(RewardGroupUI::kTypeName);
    engine::TypeRegistry::Register<RewardPopUp>(RewardPopUp::kTypeName);
    engine::TypeRegistry::Register<RewardPopUpItem>(RewardPopUpItem::kTypeName);
    // The ad break, the offers and the premium chest.
    RegisterOfferTypes();
    // ---- free prize
    engine::TypeRegistry::Register<UI::FreePrizeButton>(UI::FreePrizeButton::kTypeName);
    engine::TypeRegistry::Register<FreePrizePopupUIController>(FreePrizePopupUIController::kTypeName);
    engine::TypeRegistry::Register<FreePrizeProgressBarGiftUI>(FreePrizeProgressBarGiftUI::kTypeName);
    engine::TypeRegistry::Register<FreePrizeResultGiftUI>(FreePrizeResultGiftUI::kTypeName);
    // The shop and its items (the level's and the menu's).
    RegisterShopTypes();
}

// The component is looked up on the button's object at each call; the result is null when the
// button is not wired or carries no such component, so callers must test it.
FreePrizeButton* InGameUIController::FreePrizeButton() const {
    return buttonFreePrize ? buttonFreePrize->gameObject().GetComponent<UI::FreePrizeButton>() : nullptr;
}

void InGameUIController::PulsateFreePrizeButton() {
    if (UI::FreePrizeButton* button = FreePrizeButton()) button->Pulsate();
}

void InGameUIController::SpawnReward(const RewardSO* reward, engine::Vector2 startPosition, int amount,
                                     std::function<void()> onComplete) {
    if (!reward) return;
    // A bundle is unpacked here: its power-up elements each fly with their own amount, asked for
    // by -1 and without a callback, and elements of other kinds are passed over. The amount
    // argument counts only for a single power-up.
    if (const auto* bundle = dynamic_cast<const RewardBundleSO*>(reward)) {
        for (const auto& element : bundle->rewards)
            if (const auto* powerUp = dynamic_cast<const RewardPowerUpSO*>(element.get()))
                SpawnRewardPowerUp(*powerUp, startPosition, -1, {});
        return;
    }
    if (const auto* powerUp = dynamic_cast<const RewardPowerUpSO*>(reward))
        SpawnRewardPowerUp(*powerUp, startPosition, amount, std::move(onComplete));
}

void InGameUIController::SpawnRewardPowerUp(const RewardPowerUpSO& reward, engine::Vector2 startPosition, int amount,
                                            std::function<void()> onComplete) {
    // Flights go through the powerupFlyIn hook, which OnCreated sets to FlyPowerUp. With no hook
    // or a reward of type None this returns at once, and onComplete is not run.
    if (reward.Type() == PowerupType::None || !powerupFlyIn) return;
    // An amount of -1 means the reward's own: with a reward of 2, passing -1 flies 2 and passing 5
    // flies 5.
    powerupFlyIn(reward.Type(), startPosition, amount == -1 ? reward.Amount() : amount, std::move(onComplete));
}

// Shows the amount on the power-up's button for as long as the currency effect flies towards its
// panel. The button is held by a Ref because the flight ends later, when the button may be gone.
void InGameUIController::FlyPowerUp(PowerupType type, engine::Vector2 startPosition, int amount, std::function<void()> onComplete) {
    engine::Ref<PowerupUI> button(PowerUp(type));
    if (button) button->ShowCurrencyAmount();
    // The caller's callback runs while the amount is still showing; the amount is hidden only
    // after it.
    auto done = [button, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        if (button) button->HideCurrencyAmount();
    };
    Kvt::CurrencyEffectController::Instance().SpawnCurrency(amount, startPosition, PanelCurrency(type), false, "", {}, {}, std::move(done), {}, 1, 0);
}

// None has no button and falls through to null, as does a value outside the enum. The switch has
// no default, so a compiler can warn when a new type is added without a case.
PowerupUI* InGameUIController::PowerUp(PowerupType type) const {
    switch (type) {
        case PowerupType::Compass: return powerUpCompass.Get();
        case PowerupType::Hint: return powerUpHint.Get();
        case PowerupType::Clock: return powerUpClock.Get();
        case PowerupType::None: break;
    }
    return nullptr;
}

// Kept parallel to PowerUp: FlyPowerUp asks both with the same type, one for the button showing
// the amount and one for the flight's target.
Kvt::PanelCurrency* InGameUIController::PanelCurrency(PowerupType type) const {
    switch (type) {
        case PowerupType::Compass: return panelCurrencyCompass.Get();
        case PowerupType::Hint: return panelCurrencyHint.Get();
        case PowerupType::Clock: return panelCurrencyClock.Get();
        case PowerupType::None: break;
    }
    return nullptr;
}

namespace {
// Skips null entries, so the methods below can pass their buttons without testing whether a level
// has them.
template <typename Fn> void ForEachPowerUp(std::initializer_list<PowerupUI*> buttons, Fn fn) {
    for (PowerupUI* button : buttons)
        if (button) fn(*button);
}
}  // namespace

void InGameUIController::ForceDisablePowerUpCompass() { ForEachPowerUp({PowerUpCompass()}, [](PowerupUI& b) { b.ForceDisable(); }); }
void InGameUIController::ForceDisablePowerUpHint() { ForEachPowerUp({PowerUpHint()}, [](PowerupUI& b) { b.ForceDisable(); }); }
void InGameUIController::ForceDisablePowerUpClock() { ForEachPowerUp({PowerUpClock()}, [](PowerupUI& b) { b.ForceDisable(); }); }
void InGameUIController::RevokeForceDisablePowerUpCompass() {
    ForEachPowerUp({PowerUpCompass()}, [](PowerupUI& b) { b.RevokeForceDisable(); });
}
void InGameUIController::RevokeForceDisablePowerUpHint() { ForEachPowerUp({PowerUpHint()}, [](PowerupUI& b) { b.RevokeForceDisable(); }); }
void InGameUIController::RevokeForceDisablePowerUpClock() { ForEachPowerUp({PowerUpClock()}, [](PowerupUI& b) { b.RevokeForceDisable(); }); }
// Pausing covers the three power-ups together, unlike the forced disabling above, which is set and
// revoked one button at a time. ResumePowerUpUpdateUI is the counterpart and reaches the same
// three.
void InGameUIController::PausePowerUpUpdateUI() {
    ForEachPowerUp({PowerUpCompass(), PowerUpHint(), PowerUpClock()}, [](PowerupUI& b) { b.PauseUpdateUI(); });
}
void InGameUIController::ResumePowerUpUpdateUI() {
    ForEachPowerUp({PowerUpCompass(), PowerUpHint(), PowerUpClock()}, [](PowerupUI& b) { b.ResumeUpdateUI(); });
}

// In portrait the spacing is a fixed value. In landscape it is the room left beside three cells
// and a margin: a row of 1000 with cells of 200 leaves 400 less kLandscapeCellMargin, held between
// 0 and kMaxLandscapeSpacing, so a row that is too narrow gives 0 and not a negative overlap.
float InGameUIController::TraySpacing(bool portrait, float rowWidth, float cellWidth) {
    if (portrait) return defaultBoardStickerUISpacing;
    return std::clamp(rowWidth - (3 * cellWidth + kLandscapeCellMargin), 0.0f, kMaxLandscapeSpacing);
}

void InGameUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("canvas", canvas);
    fields.ReadRef("canvasInGameButton", canvasInGameButton);
    fields.ReadRef("healthPointUICanvas", healthPointUICanvas);
    fields.Read("sortingLayerName", sortingLayerName);
    fields.Read("planeDistance", planeDistance);
    // The board's objects are read as path strings, not as references; ResolveBoardRefs turns them
    // into references once their scene can be searched.
    fields.Read("boardUI", boardPaths_.boardUI);
    fields.Read("iconTextPlaced", boardPaths_.iconTextPlaced);
    fields.Read("iconTextFound", boardPaths_.iconTextFound);
    fields.Read("textCurrentPlaced", boardPaths_.textCurrentPlaced);
    fields.Read("textTargetPlaced", boardPaths_.textTargetPlaced);
    fields.Read("rectPlaced", boardPaths_.rectPlaced);
    fields.Read("rectPlacedPosition", boardPaths_.rectPlacedPosition);
    fields.Read("rectTapTheSticker", boardPaths_.rectTapTheSticker);
    fields.ReadRef("levelCountdown", levelCountdown);
    fields.Read("content", boardPaths_.content);
    fields.Read("contentDummy", boardPaths_.contentDummy);
    fields.ReadRef("rectTopButtons", rectTopButtons);
    fields.ReadRef("rectBottomButtons", rectBottomButtons);
    fields.ReadRef("rectCheats", rectCheats);
    fields.ReadRef("panelSaved", panelSaved);
    fields.ReadRef("textSaved", textSaved);
    fields.ReadRef("buttonHome", buttonHome);
    fields.ReadRef("buttonShop", buttonShop);
    fields.ReadRef("buttonCompass", buttonCompass);
    fields.ReadRef("buttonHint", buttonHint);
    fields.ReadRef("buttonClock", buttonClock);
    fields.ReadRef("buttonFreePrize", buttonFreePrize);
    fields.ReadRef("buttonDownload", buttonDownload);
    fields.ReadRef("buttonCheatZ", buttonCheatZ);
    fields.ReadRef("buttonCheatX", buttonCheatX);
    fields.ReadRef("buttonCheatC", buttonCheatC);
    fields.ReadRef("buttonWelcomeGift", buttonWelcomeGift);
    fields.ReadRef("healthPointUI", healthPointUI);
    fields.ReadRef("panelCurrencyStar", panelCurrencyStar);
    fields.ReadRef("powerUpCompass", powerUpCompass);
    fields.ReadRef("powerUpHint", powerUpHint);
    fields.ReadRef("powerUpClock", powerUpClock);
    fields.ReadRef("panelCurrencyHint", panelCurrencyHint);
    fields.ReadRef("panelCurrencyCompass", panelCurrencyCompass);
    fields.ReadRef("panelCurrencyClock", panelCurrencyClock);
    fields.Read("SilhouetteColor", SilhouetteColor);
    fields.Read("ReverseBlackColor", ReverseBlackColor);
}

// ---- life

void InGameUIController::ResolveBoardRefs() {
    // Runs from both OnCreated and OnStarted. A path that finds nothing leaves its field empty, so
    // the second run can still fill it.
    const BoardPaths& p = boardPaths_;
    Resolve(boardUI, p.boardUI);
    Resolve(iconTextPlaced, p.iconTextPlaced);
    Resolve(iconTextFound, p.iconTextFound);
    Resolve(textCurrentPlaced, p.textCurrentPlaced);
    Resolve(textTargetPlaced, p.textTargetPlaced);
    Resolve(rectPlaced, p.rectPlaced);
    Resolve(rectPlacedPosition, p.rectPlacedPosition);
    Resolve(rectTapTheSticker, p.rectTapTheSticker);
    Resolve(content, p.content);
    Resolve(contentDummy, p.contentDummy);
}

void InGameUIController::OnCreated() {
    Sticker::InGameUIController::OnCreated();
    // A second controller that did not become the instance stops here. If it subscribed too, a
    // time-out would be handled twice.
    if (Sticker::InGameUIController::Instance() != this) return;
    Events::GAMEOVER().Add([this](bool isWin, bool bDeath) { GameOver(isWin, bDeath); }, this);
    ResolveBoardRefs();
    // The hook captures this controller and hands the request to FlyPowerUp; SpawnRewardPowerUp
    // does nothing until it is set.
    powerupFlyIn = [this](PowerupType type, engine::Vector2 from, int amount, std::function<void()> onComplete) {
        FlyPowerUp(type, from, amount, std::move(onComplete));
    };
}

void InGameUIController::OnStarted() {
    // Looks again for board objects that were not there to be found when this object was created;
    // those already found are left alone.
    ResolveBoardRefs();
    if (canvas) {
        canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = engine::Ref<engine::Camera>(engine::Camera::main());
        canvas->sortingLayerName = sortingLayerName;
        canvas->sortingOrder = sortingIndex;
        canvas->planeDistance = planeDistance;
    }
    if (canvasInGameButton) canvasInGameButton->sortingOrder = sortingIndex;
    if (engine::Canvas* board = OwnCanvas(boardUI)) {
        // The board's canvas needs this to sort by its own layer and order, set on the next lines,
        // instead of following the canvas it is nested in.
        board->overrideSorting = true;
        board->sortingLayerName = sortingLayerName;
        board->sortingOrder = BoardUISortingIndex;
    }
    // Only starts the wait; the daily changes come after the delay, on top of what the rest of
    // this method sets up.
    StartRoutine(LayoutDaily());
    ApplyAppSwitches();

    SetActive(buttonDownload, false);
    SetActive(panelSaved, false);
    // The place given in the scene is the shown position, and the hidden one lies
    // kDownloadOutDistance below it. Both must be recorded before any slide moves the button; the
    // saved panel travels between the same two points.
    if (buttonDownload) {
        buttonDownloadInPos = buttonDownload->transform().localPosition();
        buttonDownloadOutPos = buttonDownloadInPos - engine::Vector3{0, kDownloadOutDistance, 0};
    }
    // Hides the cheat buttons without the debug flag; their handlers test the flag again on each
    // click.
    SetActive(rectCheats, GeneralManager::IsDebug());

    // Sets the spacing for the present orientation first, since the event below only reports later
    // changes.
    UpdateTraySpacing();
    if (ScreenOrientationController* orientation = ScreenOrientationController::Instance())
        orientation->onScreenOrientationChanged.Add([this] { UpdateTraySpacing(); }, this);

    // The handler is passed as a member pointer so one helper serves all these buttons; a button
    // missing from the scene is skipped.
    auto bind = [this](const engine::Ref<engine::Button>& button, void (InGameUIController::*handler)()) {
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); }, this);
    };
    bind(buttonHome, &InGameUIController::ButtonHome_OnClick);
    bind(buttonCheatZ, &InGameUIController::ButtonCheatZ_OnClick);
    bind(buttonCheatX, &InGameUIController::ButtonCheatX_OnClick);
    bind(buttonCheatC, &InGameUIController::ButtonCheatC_OnClick);
    bind(buttonDownload, &InGameUIController::ButtonDownload_OnClick);
    // The target event is captured by reference and raised again for each click, so listeners of
    // the controller need not know the PowerupUI. OnRemoved takes these listeners off the buttons.
    auto forward = [this](const engine::Ref<PowerupUI>& button, engine::Event<>& to) {
        if (button) button->onPowerupClicked.Add([&to] { to.Invoke(); }, this);
    };
    forward(powerUpCompass, onPowerupCompassClicked);
    forward(powerUpHint, onPowerupHintClicked);
    forward(powerUpClock, onPowerupClockClicked);
}

// The cheats complete levels and feed the sticker counter: never without the debug flag.
void InGameUIController::ButtonCheatZ_OnClick() {
    if (GeneralManager::IsDebug()) onButtonCheatZClicked.Invoke();
}
void InGameUIController::ButtonCheatX_OnClick() {
    if (GeneralManager::IsDebug()) onButtonCheatXClicked.Invoke();
}
void InGameUIController::ButtonCheatC_OnClick() {
    if (GeneralManager::IsDebug()) onButtonCheatCClicked.Invoke();
}

void InGameUIController::OnRemoved() {
    if (ScreenOrientationController* orientation = ScreenOrientationController::Instance())
        orientation->onScreenOrientationChanged.RemoveAll(this);
    // Both slides are cleared on removal, as either may still be running on parts of this screen.
    TweenSequences::Clear(showInGameUISequence);
    TweenSequences::Clear(hideInGameUISequence);
    for (PowerupUI* button : {PowerUpCompass(), PowerUpHint(), PowerUpClock()})
        if (button) button->onPowerupClicked.RemoveAll(this);
    // Only the instance subscribed to the event in OnCreated. The test is made before the base
    // class's OnRemoved, so it does not depend on what that does to Instance().
    if (Sticker::InGameUIController::Instance() == this) Events::GAMEOVER().RemoveAll(this);
    Sticker::InGameUIController::OnRemoved();
}

engine::Routine InGameUIController::LayoutDaily() {
    // The level's mode is read after the wait, not before it, so the session as it stands then
    // decides the layout.
    co_await engine::WaitForSeconds{kDailyLayoutDelay};
    const LevelSession* level = LevelSession::Instance();
    // Modes are compared by address, so the session must point at the shared LevelMode::Daily
    // object itself; a copy of it would not count as daily.
    if (!level || level->CurrentLevelMode != &LevelMode::Daily) co_return;
    // A daily level shows neither the countdown nor the clock power-up, and the placed counter
    // moves to a position of its own.
    if (rectPlacedPosition) rectPlacedPosition->transform().SetLocalPosition(kDailyCounterPosition);
    SetActive(levelCountdown, false);
    SetActive(buttonClock, false);
}

void InGameUIController::ApplyAppSwitches() {
    const AppController* app = AppController::Instance();
    // The switches only hide parts and do not show any again, so without an AppController the
    // scene's own setup stands.
    if (!app) return;
    if (!app->TogglePlacedUI()) {
        SetActive(rectPlaced, false);
        SetActive(rectTapTheSticker, false);
    }
    if (app->HideButtonHome()) SetActive(buttonHome, false);
    if (app->HideButtonShop()) SetActive(buttonShop, false);
    if (app->HideButtonFreePrize()) SetActive(buttonFreePrize, false);
    if (app->HidePowerUps()) HidePowerupButtons();
    if (app->HidePanelKeys())
        if (KeyCurrencyUIController* keys = KeyCurrencyUIController::Instance()) keys->HidePanel();
}

// Reads the live sizes and passes them to TraySpacing, which does the arithmetic. Called on start
// and after each change of orientation, because the row's width and the rule both depend on it.
void InGameUIController::UpdateTraySpacing() {
    if (!content) return;
    auto* row = content->gameObject().GetComponent<engine::HorizontalLayoutGroup>();
    if (!row) return;
    const bool portrait = ScreenOrientationController::CurrentScreenOrientation() == engine::ScreenOrientation::Portrait;
    // The first child stands for all cells. An empty tray leaves the width at 0, so the landscape
    // spacing then comes from the row's width and the margin alone.
    float cellWidth = 0;
    if (content->transform().childCount() > 0)
        if (auto* first = content->transform().GetChild(0).gameObject().GetComponent<engine::RectTransform>())
            cellWidth = first->rect().width;
    row->spacing = TraySpacing(portrait, content->rect().width, cellWidth);
}

// ---- the time-out

void InGameUIController::GameOver(bool isWin, bool bDeath) {
    // Only a loss that is not yet final goes on, which is the time-out case. A win or a final loss
    // ends here.
    if (isWin || bDeath) return;
    const LevelSession* level = LevelSession::Instance();
    // A countdown that ran out after the end (won or lost) must not open the fail popup over it.
    if (level && level->HasLevelEnded()) return;
    // Raising the event again from its own handler does not loop: the nested call arrives with
    // bDeath true and returns at the first test. Without a session the revive counts as unused and
    // the popup opens.
    if (level && level->isRevive) {
        // The revive of the time-out popup was used: this loss is final.
        Events::GAMEOVER().Invoke(false, true);
        return;
    }
    engine::Log::Info(kFailLog);
    OpenFailUI();
}

void InGameUIController::OpenFailUI() {
    // One fail popup at a time: a second time-out while it is open changes nothing.
    if (FailUIController::Instance()) return;
    engine::Log::Info("Show FailUIController");
    PopupMotion::OpenUnderCanvas(FailUIController::kTemplate);
}

// ---- counter, hearts and layers

void InGameUIController::SetIconTextBoard(int gameMechanicMode) {
    // Each icon is set from its own comparison, so a mode that is neither Normal nor Reverse hides
    // both.
    SetActive(iconTextPlaced, gameMechanicMode == static_cast<int>(GameMechanicMode::Normal));
    SetActive(iconTextFound, gameMechanicMode == static_cast<int>(GameMechanicMode::Reverse));
}

void InGameUIController::SetCurrentPlacedSticker(int amount) {
    if (textCurrentPlaced) textCurrentPlaced->text = engine::NumberText::FromInt(amount);
}

void InGameUIController::SetTargetPlacedSticker(int amount) {
    if (textTargetPlaced) textTargetPlaced->text = engine::NumberText::FromInt(amount);
}

void InGameUIController::ShowTapTheStickerInstruction(bool value) {
    // When the app switch has turned the placed counter off, neither part may come back, so the
    // call is dropped. Otherwise the instruction and the counter take turns: exactly one of them
    // is set active.
    if (!PlacedUIShown()) return;
    SetActive(rectTapTheSticker, value);
    SetActive(rectPlaced, !value);
}

void InGameUIController::ShowHealthPointUI() {
    // The hearts have their own canvas, which is given the layer and order of the main one before
    // they are shown.
    if (healthPointUICanvas) {
        healthPointUICanvas->sortingLayerName = sortingLayerName;
        healthPointUICanvas->sortingOrder = sortingIndex;
    }
    SetActive(healthPointUI, true);
}

void InGameUIController::HideHealthPointUI() { SetActive(healthPointUI, false); }

// Without a hearts bar the result is 0, the same as when all hearts are lost; a caller that must
// tell the two apart needs another check.
int InGameUIController::GetHealthPoint() const { return healthPointUI ? healthPointUI->HealthPoint() : 0; }

// Moves the main canvas and the board to the nested book's layer while it is open, and back to the
// configured layer afterwards. The canvases of the in-game buttons and the hearts are not touched.
void InGameUIController::UpdateSortingLayer(bool isNestedBookActive) {
    // Both choices yield a temporary string, which the const reference keeps alive until the end
    // of the method.
    const std::string& layer = isNestedBookActive ? std::string(GameController::SortingLayerNestedBook) : sortingLayerName;
    if (canvas) canvas->sortingLayerName = layer;
    if (engine::Canvas* board = OwnCanvas(boardUI)) board->sortingLayerName = layer;
}

void InGameUIController::SetCanvasInGameButtonBelowOverlay() {
    // The change lasts until ResetCanvasInGameButton restores the order that OnStarted gave.
    if (canvasInGameButton) canvasInGameButton->sortingOrder = GetBelowOverlaySortingIndex;
}

void InGameUIController::ResetCanvasInGameButton() {
    if (canvasInGameButton) canvasInGameButton->sortingOrder = sortingIndex;
}

void InGameUIController::SetSortingOrder(int sortOrder) {
    // Reaches the main canvas only; the board, button and hearts canvases keep the orders they
    // have.
    if (canvas) canvas->sortingOrder = sortOrder;
}

// Switches the canvas components and not their objects, so parts hidden on their own stay hidden
// when the canvases come back.
void InGameUIController::SetCanvasesEnabled(bool enabled) {
    for (engine::Canvas* c : {canvas.Get(), canvasInGameButton.Get(), healthPointUICanvas.Get(), OwnCanvas(boardUI)})
        if (c) c->SetEnabled(enabled);
}

// ---- geometry

// The canvas is laid out again first: the camera may have zoomed since the last frame.
static void FollowCamera(const engine::RectTransform& rect) {
    // Climbs from the rect's own object to the nearest enabled canvas and lays out that one alone;
    // disabled canvases on the way are passed over, and with none found nothing happens.
    for (engine::GameObject* o = &rect.gameObject(); o; o = o->parentObject())
        if (auto* c = o->GetComponent<engine::Canvas>(); c && c->enabled()) {
            engine::UiSystem::UpdateLayout(*c);
            return;
        }
}

float InGameUIController::WorldHeight(const engine::RectTransform* rect) {
    if (!rect) return 0;
    FollowCamera(*rect);
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corner 1 lies above corner 0, so corners at -2 and 1 give a height of 3 world units. The
    // result changes with the camera, so it should be asked for again after a zoom.
    return corners[1].y - corners[0].y;
}

// The top edge of the board in world units, measured after a fresh layout; 0 without a board,
// which a caller cannot tell from an edge that really lies at 0.
float InGameUIController::GetTopBoardYPosition() {
    if (!boardUI) return 0;
    FollowCamera(*boardUI);
    boardUI->GetWorldCorners(worldCorners_);
    return worldCorners_[1].y;
}

// ---- the slide-away at the end of a level

InGameUIController::HideDistances InGameUIController::Distances(bool heartsShown) const {
    HideDistances d;
    const engine::Rect safe = engine::Screen::safeArea();
    const float bottomInset = safe.y;
    // The safe area is measured from the bottom of the screen: with a height of 2000 and a safe
    // area starting at 60 and 1840 high, the bottom inset is 60 and the top inset 2000 - 1900 =
    // 100.
    const float topInset = static_cast<float>(engine::Screen::height()) - (safe.y + safe.height);
    auto height = [](const engine::Ref<engine::RectTransform>& r) { return r ? r->rect().height : 0.0f; };
    // With those insets and top buttons 150 high this gives 60 + 300 + 150 = 510.
    d.top = bottomInset + 3 * topInset + height(rectTopButtons);
    // The bottom buttons and the board share one distance, the sum of their heights, so they move
    // as a block and keep their spacing.
    d.bottom = height(rectBottomButtons) + height(boardUI);
    // The hearts' height is the extra way unless the welcome gift is active with top buttons
    // present; the block below then replaces this value instead of adding to it.
    if (heartsShown && healthPointUI)
        if (auto* rect = healthPointUI->gameObject().GetComponent<engine::RectTransform>()) d.extra = rect->rect().height;
    if (buttonWelcomeGift && buttonWelcomeGift->gameObject().activeSelf() && rectTopButtons) {
        engine::Vector3 gift[4], bar[4];
        buttonWelcomeGift->GetWorldCorners(gift);
        rectTopButtons->GetWorldCorners(bar);
        // World corners are turned into the gift's local units by its scale: lower edges at 3 and
        // 5 with a scale of 0.01 give 2 / 0.01 = 200. A scale of 0 is taken as 1 to avoid dividing
        // by zero.
        const float scale = buttonWelcomeGift->transform().lossyScale().y;
        d.extra = std::abs(gift[0].y - bar[0].y) / (scale != 0 ? scale : 1);
    }
    return d;
}

// Sends the top buttons, hearts and welcome gift upwards and the bottom buttons and board
// downwards, all starting together. Each part's object is switched off when its own move ends.
void InGameUIController::HideInGameUIAnimation(float duration) {
    engine::Sequence& sequence = TweenSequences::Initialize(hideInGameUISequence);
    const bool heartsShown = healthPointUI && healthPointUI->gameObject().activeSelf();
    const HideDistances d = Distances(heartsShown);
    engine::Ref<InGameUIController> self(this);
    // The flag goes up when the sequence starts, not when the parts are gone, so it already reads
    // true during the slide.
    sequence.InsertCallback(0, [self] {
        if (self) self->IsAllInGameUIHiding = true;
    });
    auto slide = [&](engine::Transform* part, float by) -> engine::Tween {
        engine::Ref<engine::GameObject> object(&part->gameObject());
        // The target is worked out now from the current position. A second hide begun halfway
        // would therefore aim further out than the first.
        engine::Tween move = engine::DOLocalMove(*part, part->localPosition() + engine::Vector3{0, by, 0}, duration)
                                 .SetEase(engine::Ease::InBack, kHideOvershoot)
                                 .OnComplete([object] {
                                     if (object) object->SetActive(false);
                                 });
        sequence.Insert(0, move);
        return move;
    };
    if (rectTopButtons) slide(&rectTopButtons->transform(), d.top + d.extra);
    if (rectBottomButtons) slide(&rectBottomButtons->transform(), -d.bottom);
    if (boardUI) slide(&boardUI->transform(), -d.bottom);
    // The hearts leave by the same distance as the top buttons, so the two stay in line on the way
    // up.
    if (heartsShown) slide(&healthPointUI->transform(), d.extra + d.top);
    if (buttonWelcomeGift && buttonWelcomeGift->gameObject().activeSelf()) {
        engine::Ref<engine::RectTransform> gift = buttonWelcomeGift;
        // The gift is made untouchable as soon as it begins to leave. This uses OnStart because
        // the slide already has its OnComplete in use for switching the object off.
        slide(&gift->transform(), d.extra + d.top).OnStart([gift] {
            if (!gift) return;
            if (auto* button = gift->gameObject().GetComponent<engine::Button>()) button->SetInteractable(false);
        });
    }
}

void InGameUIController::ShowInGameUIAnimationAfterHiding(float duration, std::function<void()> onStart,
                                                          std::function<void()> onComplete) {
    engine::Sequence& sequence = TweenSequences::Initialize(showInGameUISequence);
    const GameController* level = GameController::Instance();
    // The level's mode decides here, not whether the hearts are active, because the hide has
    // switched their object off.
    const bool peel = level && level->CurrentGameMechanicMode == GameMechanicMode::Reverse;
    const HideDistances d = Distances(peel);
    engine::Ref<InGameUIController> self(this);
    // The flag is cleared at the start of the return, so the interface counts as no longer hiding
    // while it is still sliding in.
    sequence.InsertCallback(0, [self] {
        if (self) self->IsAllInGameUIHiding = false;
    });
    // Mirrors the slide of the hide: the offsets have the opposite sign and the object is switched
    // on as the move starts, since the hide left it inactive. Run on parts still in place, it
    // would push them inwards past their positions.
    auto slide = [&](engine::Transform* part, float by) -> engine::Tween {
        engine::Ref<engine::GameObject> object(&part->gameObject());
        engine::Tween move = engine::DOLocalMove(*part, part->localPosition() + engine::Vector3{0, by, 0}, duration)
                                 .SetEase(engine::Ease::OutBack, kHideOvershoot)
                                 .OnStart([object] {
                                     if (object) object->SetActive(true);
                                 });
        sequence.Insert(0, move);
        return move;
    };
    if (rectTopButtons) slide(&rectTopButtons->transform(), -(d.top + d.extra));
    if (rectBottomButtons) slide(&rectBottomButtons->transform(), d.bottom);
    if (boardUI) slide(&boardUI->transform(), d.bottom);
    if (peel && healthPointUI) slide(&healthPointUI->transform(), -(d.extra + d.top));
    if (buttonWelcomeGift) {
        engine::Ref<engine::RectTransform> gift = buttonWelcomeGift;
        // The gift can be tapped again only once it has arrived. OnComplete is free for this
        // because the slide uses OnStart.
        slide(&gift->transform(), -(d.extra + d.top)).OnComplete([gift] {
            if (!gift) return;
            if (auto* button = gift->gameObject().GetComponent<engine::Button>()) button->SetInteractable(true);
        });
    }
    // The interval comes after the slides, so onComplete runs one more duration after they end:
    // slides of 0.5 seconds finish the sequence at 1 second.
    sequence.AppendInterval(duration);
    sequence.OnStart(std::move(onStart)).OnComplete(std::move(onComplete));
}

// ---- the tray's dummy row

void InGameUIController::SetupContentDummyOnRightSide(std::function<void()> onComplete) {
    // Without both rows there is nothing to place, but the caller is still told at once so that
    // its own steps go on.
    if (!contentDummy || !content) {
        if (onComplete) onComplete();
        return;
    }
    engine::Ref<engine::RectTransform> dummy = contentDummy;
    engine::Vector3 to = dummy->transform().localPosition();
    to.x = content->transform().position().x + content->rect().width;
    // The move takes no time. The dummy is hidden as it starts and shown when it ends, so it is
    // not seen at its old place, and the caller is told only after it is visible.
    engine::DOLocalMove(dummy->transform(), to, 0)
        .SetUpdate(true)
        .OnStart([dummy] {
            if (dummy) dummy->gameObject().SetActive(false);
        })
        .OnComplete([dummy, onComplete = std::move(onComplete)] {
            if (dummy) dummy->gameObject().SetActive(true);
            if (onComplete) onComplete();
        });
}

void InGameUIController::HideContentDummy() { SetActive(contentDummy, false); }

// ---- a finished level's preview, the capture buttons

void InGameUIController::HideBoardUI() { SetActive(boardUI, false); }

// The hiding acts on the buttons' objects; the power-ups' own disabled state is a separate matter,
// handled by the ForceDisable methods.
void InGameUIController::HidePowerupButtons() {
    SetActive(buttonCompass, false);
    SetActive(buttonHint, false);
    SetActive(buttonClock, false);
}

void InGameUIController::HideShopButton() { SetActive(buttonShop, false); }

void InGameUIController::EnableButtonShop() {
    // Changes only whether the button takes taps; whether it is visible is left to HideShopButton
    // and the app switch.
    if (buttonShop) buttonShop->SetInteractable(true);
}

void InGameUIController::DisableButtonShop() {
    if (buttonShop) buttonShop->SetInteractable(false);
}

void InGameUIController::ShowDownloadButton() {
    const AppController* app = AppController::Instance();
    // The app's switch comes first and leaves the button as it is. After it GeneralManager
    // decides, and without one the button is shown.
    if (app && app->HideButtonDownload()) return;
    const GeneralManager* general = GeneralManager::Instance();
    SetActive(buttonDownload, !general || general->ShowDownLoadPic());
}

void InGameUIController::ButtonDownload_OnClick() {
    AppController* app = AppController::Instance();
    if (!app) return;
    engine::Ref<InGameUIController> self(this);
    // The reward of the ad is the capture itself. The callback also returns the placement's
    // accumulated rewards, and does so even if this controller is gone by then.
    app->ShowRewardedAd(kDownloadPlacement, [self] {
        if (self) self->StartDownload();
        return UserData::GetAccumulatedRewards(kDownloadPlacement);
    });
}

void InGameUIController::StartDownload() {
    ScreenCaptureController* capture = ScreenCaptureController::Instance();
    // Returns before the button is disabled: without a capture controller no completion would come
    // to enable it again.
    if (!capture) return;
    // Stays off until the capture reports back, so a second tap cannot start another one
    // meanwhile.
    if (buttonDownload) buttonDownload->SetInteractable(false);
    engine::Ref<InGameUIController> self(this);
    engine::Ref<ScreenCaptureController> from(capture);
    // Subscribed before Capture is called, so a completion cannot be missed. The listener serves
    // one capture: it takes itself off, then enables the button whatever the reported flag says.
    capture->onCaptureCompleted.Add(
        [self, from](bool) {
            if (from) from->onCaptureCompleted.RemoveAll(self.Get());
            if (self && self->buttonDownload) self->buttonDownload->SetInteractable(true);
        },
        this);
    capture->Capture(false);
}

// Slides between the two positions recorded in OnStarted. Both targets are absolute, so repeated
// calls do not add up, unlike the offsets of the level's hide and show.
void InGameUIController::MoveDownloadImageButton(bool moveIn) {
    if (!buttonDownload) return;
    engine::Ref<engine::Button> button = buttonDownload;
    if (moveIn) {
        engine::DOLocalMove(button->transform(), buttonDownloadInPos, kMoveSeconds)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true)
            .OnComplete([button] {
                // Coming in, the button takes taps only once it has arrived.
                if (button) button->SetInteractable(true);
            });
        return;
    }
    // Going out, it is disabled at once, since the slide itself waits kMoveOutDelay and the button
    // would otherwise take taps in that time.
    button->SetInteractable(false);
    engine::DOLocalMove(button->transform(), buttonDownloadOutPos, kMoveSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(kMoveOutDelay)
        .SetUpdate(true);
}

void InGameUIController::MoveSavedPanel(bool moveIn, bool isSaveSuccess) {
    if (!panelSaved) return;
    // The text is set on each call, also when moving out, so the caller should pass the same
    // isSaveSuccess both times or the message changes as the panel leaves.
    if (textSaved)
        textSaved->text = TiravoFramework::LanguageManager::Instance().GetText(isSaveSuccess ? "InGameUISaveGallery" : "SaveFail");
    engine::Ref<engine::RectTransform> panel = panelSaved;
    if (moveIn) {
        // The panel starts inactive, set so in OnStarted, and must be switched on before its slide
        // can be seen.
        panel->gameObject().SetActive(true);
        engine::DOLocalMove(panel->transform(), buttonDownloadInPos, kMoveSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
        return;
    }
    // The panel stays active until the slide out has ended; switching it off earlier would make it
    // vanish in place.
    engine::DOLocalMove(panel->transform(), buttonDownloadOutPos, kMoveSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(true)
        .OnComplete([panel] {
            if (panel) panel->gameObject().SetActive(false);
        });
}

}  // namespace Sticker::UI
