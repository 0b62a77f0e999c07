// The level's frame loop: board taps, the compass countdown, idle help and the open nested book's
// place on the screen; and the start of play.
#include "app/LevelMode.h"
#include "engine/LayerMask.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "foundation/helpers/InputUtils.h"
#include "play/CameraController.h"
#include "play/GameController.h"
#include "play/items/Book.h"
#include "play/items/StickerSlot.h"

namespace Sticker {

namespace {

// The HUD and the tray bar take taps before the board does.
bool PointerOverScreens() {
    return InputUtils::IsPointerOverLayer(GameController::SortingLayerUI) ||
           InputUtils::IsPointerOverLayer(GameController::SortingLayerStickerBoard);
}

}  // namespace

void GameController::StartSimulation() {
    if (HasSimulationStarted) return;
    engine::Time::SetTimeScale(1);
    SetupSimulation();
    if (CameraController* camera = CameraController::Instance()) camera->SetInputEnabled(true);
    HasSimulationStarted = true;
    onSimulationStarted.Invoke();
    idleTimer = idleDuration;
    handGestureIdleTimer = handGestureIdleDuration;
}

void GameController::SetupSimulation() {
    if (currentSpawnMode == SpawnMode::Immediate) {
        if (frameHooks.spawnStickersUIImmediate) frameHooks.spawnStickersUIImmediate(true);
        else SpawnStickersUIImmediate(true);
    } else if (frameHooks.spawnStickersUI) {
        frameHooks.spawnStickersUI();
    } else {
        SpawnStickersUI(stickerUIList);
    }
}

void GameController::OnFrame() {
    if (Instance() != this) return;
    if (handleTouchDisableCounter > 0) handleTouchDisableCounter -= engine::Time::deltaTime();
    else HandleTouchSticker();
    UpdateCompass();
    UpdateIdle();
    UpdateNestedBookPosition();
}

void GameController::HandleTouchSticker() {
    if (!isTouchStickerInputEnabled) {
        preventNestedBookOpened = false;
        return;
    }
    CameraController* camera = CameraController::Instance();
    if (engine::Input::GetMouseButtonDown(0)) {
        if (currentNestedBook) preventNestedBookOpened = true;
        // Decided at the press: a press over the HUD never peels, wherever it is released.
        isAllowedToPeelSticker = CurrentGameMechanicMode == GameMechanicMode::Reverse && !PointerOverScreens();
    }
    if (camera && camera->IsDragging) preventNestedBookOpened = true;
    if (!engine::Input::GetMouseButtonUp(0) || PointerOverScreens()) return;
    // The release ends a pan, a tray drag or a press made over an open nested book.
    if (preventNestedBookOpened) {
        preventNestedBookOpened = false;
        return;
    }
    if (!frameHooks.getTouchedSticker) return;
    const engine::Vector3 at = engine::Input::mousePosition();
    if (CurrentGameMechanicMode == GameMechanicMode::Normal) frameHooks.getTouchedSticker(at);
    else if (isAllowedToPeelSticker && !(camera && camera->IsZooming)) frameHooks.getTouchedSticker(at);
}

void GameController::UpdateCompass() {
    if (frameHooks.isCompassPaused && frameHooks.isCompassPaused()) return;
    // Only a running compass looks for a target and ends: at 0 there is no power-up to follow.
    if (!(powerupCompassTimer > 0)) return;
    if (!isPowerupCompassUsingAudioAds) powerupCompassTimer -= engine::Time::deltaTime();

    if (!targetPowerupCompass && book && frameHooks.firstUnplacedTraySticker) {
        const int index = frameHooks.firstUnplacedTraySticker();
        if (index >= 0 && static_cast<std::size_t>(index) < book->stickerSets.size()) {
            if (Items::StickerSlot* slot = book->stickerSets[static_cast<std::size_t>(index)].stickerSlot.Get()) {
                targetPowerupCompass = slot;
                Items::Book* owner = slot->BookParent();
                Items::StickerSlot* follow = slot;
                if (owner && !owner->bookData.isMainBook && !slot->gameObject().activeInHierarchy()) {
                    // In a closed nested book: the compass points at the sticker that opens it.
                    targetPowerupCompassReference = owner->StickerTrigger();
                    follow = targetPowerupCompassReference.Get();
                }
                if (follow && frameHooks.compassFollowSticker) frameHooks.compassFollowSticker(*follow);
            }
        }
    }

    if (powerupCompassTimer <= 0) {
        isPowerupCompassActive = false;
        isPowerupCompassUsingAudioAds = false;
        powerupCompassTimer = 0;
        targetPowerupCompass.Reset();
        targetPowerupCompassReference.Reset();
        if (frameHooks.disableCompass) frameHooks.disableCompass();
    }
}

void GameController::UpdateIdle() {
    if (IsPauseHandGestureAndPowerUpRedirect) return;
    // A finger held on the board is not idle; a finger panning the camera is.
    CameraController* camera = CameraController::Instance();
    if (engine::Input::touchCount() > 0 && !(camera && camera->IsDragging)) return;
    const float dt = engine::Time::deltaTime();
    if (idleTimer > 0) {
        idleTimer -= dt;
        if (idleTimer <= 0) {
            idleTimer = idleDuration;
            if (!isPowerupHintActive && frameHooks.playHintPulse) frameHooks.playHintPulse();
        }
    }
    if (handGestureIdleTimer > 0) {
        handGestureIdleTimer -= dt;
        if (handGestureIdleTimer <= 0) {
            handGestureIdleTimer = handGestureIdleDuration;
            const bool firstLevel = CurrentLevelMode == &LevelMode::Normal && CurrentLevel == 1;
            if (firstLevel && PlacedStickersCount <= 9 && !IsTutorialRunning && !IsTutorialNestedRunning &&
                frameHooks.animatePlaceSticker)
                frameHooks.animatePlaceSticker();
        }
    }
}

void GameController::ResetIdle() {
    idleTimer = idleDuration;
    handGestureIdleTimer = handGestureIdleDuration;
    if (frameHooks.stopHintPulse) frameHooks.stopHintPulse();
    if (frameHooks.hideIconHand) frameHooks.hideIconHand();
}

// Pinned to one screen point at one on-screen size, however the board is framed.
void GameController::UpdateNestedBookPosition() {
    Items::Book* nested = currentNestedBook.Get();
    if (!nested || isScalingNestedBook) return;
    nested->transform().SetPosition(NestedBookScreenPosition());
    nested->transform().SetLocalScale(NestedBookScreenScale(*nested));
}

}  // namespace Sticker
