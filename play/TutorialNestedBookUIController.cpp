/*
 * Two GameController events drive the lesson: the first placed sticker that can be tapped starts
 * it, and the first tap on such a sticker completes it. PlayTutorial prepares the game at once and
 * stores targetPosition, then PlayRoutine waits for the camera before it shows the overlay, label
 * and hand there. StopTutorial takes back the pause, the running flag and the power-up block.
 */
#include "play/TutorialNestedBookUIController.h"

#include "app/LevelScreens.h"
#include "play/CameraController.h"
#include "play/GameController.h"
#include "play/items/StickerPiece.h"

namespace Sticker {

void TutorialNestedBookUIController::OnStarted() {
    GameController* gc = GameController::Instance();
    if (!gc || IsSkipTutorial()) return;
    SetupOverlayCanvas();
    gc->onFirstPlacedStickerInteractable.Add([this] { StartTutorial(); }, this);
    gc->onFirstStickerInteractableClicked.Add([this] { CompleteTutorial(); }, this);
}

void TutorialNestedBookUIController::PlayTutorial() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    // Paused before the flag is set, so the board's input goes off.
    gc->PauseGame();
    gc->IsTutorialRunning = true;
    gc->SetGameHasNestedTutorial();
    ForceDisablePowerUps(true);
    targetPosition = gc->GetPlacedStickerPosition();
    if (Items::StickerPiece* piece = gc->GetPlacedSticker()) piece->SetSortingOrder(kPieceOrder);
    StartRoutine(PlayRoutine());
}

// The Ref is copied into the camera callback, which runs after this call has moved on and so tests
// it again.
engine::Routine TutorialNestedBookUIController::PlayRoutine() {
    engine::Ref<GameController> gc(GameController::Instance());
    if (!gc) co_return;
    if (CameraController* camera = CameraController::Instance()) {
        camera->MoveCameraToTarget(
            targetPosition, kCameraSeconds, engine::Ease::OutExpo,
            [gc] {
                if (gc) gc->EnableTouchStickerInput();
            },
            false);
        camera->SetZoomBasedOnStickerSize(gc->GetPlacedStickerSize());
    }
    // Lasts as long as the camera move, 1 second, so the label and hand are placed once the camera
    // has arrived.
    co_await engine::WaitForSeconds{kCameraSeconds};
    // The player may have tapped the sticker while the camera moved.
    if (isHideHand && IsCompleted()) co_return;
    if (CameraController* camera = CameraController::Instance()) camera->SetInputEnabled(false);
    AnimateOverlay(InGameUIController::GetOverlaySortingIndex + 2);
    PlaceLabel(targetPosition);
    PlaceHand(targetPosition);
}

void TutorialNestedBookUIController::StopTutorial() {
    GameController* gc = GameController::Instance();
    if (gc) {
        // Resumed before the flag drops, so the resume still sees a running tutorial.
        gc->UnpauseGame();
        gc->IsTutorialRunning = false;
    }
    HideHandLabelAndOverlay();
    ForceDisablePowerUps(false);
}

}  // namespace Sticker
