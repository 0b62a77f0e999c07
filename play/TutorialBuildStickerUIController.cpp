#include "play/TutorialBuildStickerUIController.h"

#include "app/LevelScreens.h"
#include "app/ScreenOrientationController.h"
#include "engine/Resources.h"
#include "play/GameController.h"
#include "play/items/Book.h"

namespace Sticker {

void TutorialBuildStickerUIController::ReadFields(engine::FieldReader& fields) {
    TutorialTapSticker::ReadFields(fields);
    fields.Read("handContainerOffset", handContainerOffset);
}

bool TutorialBuildStickerUIController::LevelHasBuildStickerToTeach(const GameController& gc) {
    const Items::Book* page = gc.MainBook();
    if (!page) return false;
    for (const auto& set : page->stickerSets)
        if (set.isBuildSticker && set.nestedBook) return true;
    return false;
}

void TutorialBuildStickerUIController::OnStarted() {
    GameController* gc = GameController::Instance();
    if (!gc || !WillPlay()) return;
    SetupOverlayCanvas();
    // The lesson is in every level's scene but teaches only where a build sticker opens a book:
    // elsewhere it neither starts nor takes another tap (the nested-book lesson's) as its own.
    gc->onSimulationStarted.Add(
        [this] {
            GameController* level = GameController::Instance();
            if (!level || !LevelHasBuildStickerToTeach(*level)) return;
            level->onFirstStickerInteractableClicked.Add([this] { CompleteTutorial(); }, this);
            StartTutorial();
        },
        this);
}

void TutorialBuildStickerUIController::PlayTutorial() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    // Set only now that it plays: a flag left on in later levels would keep the board's input on
    // through every pause.
    gc->IsTutorialRunning = true;
    gc->SetGameHasNestedTutorial();
    gc->PauseGame();
    ScreenOrientationController::LockCurrentOrientation();
    StartRoutine(PlayRoutine());
}

engine::Routine TutorialBuildStickerUIController::PlayRoutine() {
    co_await engine::WaitForSeconds{kFramingDelay};
    GameController* gc = GameController::Instance();
    if (!gc) co_return;
    const int i = gc->BuildStickerTutorial();
    targetPosition = gc->GetStickerPosition(i);
    PlaceLabel(targetPosition);
    PlaceHand(targetPosition + handContainerOffset);
    AnimateOverlay(InGameUIController::GetOverlaySortingIndex + 2);
}

void TutorialBuildStickerUIController::StopTutorial() {
    GameController* gc = GameController::Instance();
    // Resumed while the running flag still holds: the board's input stays as the lesson left it.
    if (gc) {
        gc->UnpauseGame();
        gc->IsTutorialRunning = false;
    }
    HideHandLabelAndOverlay();
    ScreenOrientationController::UnlockCurrentOrientation();
}

}  // namespace Sticker
