/*
 * Teaches placing a sticker by looping a hand from a cell of the sticker list to its slot. The
 * start of the simulation leads through StartTutorial to PlayRoutine, which picks the cell, locks
 * the other controls, moves the camera and starts the hand. Placing a sticker leads through
 * CompleteTutorial to StopTutorial. The locks sit on shared objects (list cells, HUD buttons,
 * camera input), so whatever PlayRoutine locks, StopTutorial has to release.
 */
#include "play/TutorialBookUIController.h"

#include "app/LevelScreens.h"
#include "engine/Transform.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/TweenSequences.h"
#include "play/CameraController.h"
#include "play/GameController.h"
#include "play/items/StickerSlot.h"
#include "play/ui/StickerUI.h"

namespace Sticker {

void TutorialBookUIController::OnCreated() { ShowHand(false); }

// Subscribes only when the lesson will play. The handlers capture a bare this, so they are
// registered with it as owner and OnRemoved must take them off.
void TutorialBookUIController::OnStarted() {
    GameController* gc = GameController::Instance();
    if (!gc || !WillPlay()) return;
    gc->onSimulationStarted.Add([this] { StartTutorial(); }, this);
    gc->onStickerUIPlaced.Add([this] { CompleteTutorial(); }, this);
}

void TutorialBookUIController::OnRemoved() {
    TweenSequences::Clear(sequencePlaceSticker);
    if (GameController* gc = GameController::Instance()) {
        gc->onSimulationStarted.RemoveAll(this);
        gc->onStickerUIPlaced.RemoveAll(this);
    }
}

void TutorialBookUIController::PlayTutorial() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    gc->EnableStickerUIInput();
    // Set before the routine starts: on restored progress the routine completes the lesson and
    // StopTutorial clears the flag, which a later assignment could turn on again.
    gc->IsTutorialRunning = true;
    StartRoutine(PlayRoutine());
}

engine::Routine TutorialBookUIController::PlayRoutine() {
    GameController* gc = GameController::Instance();
    if (!gc) co_return;
    // Restored progress: there is nothing left to teach.
    if (!gc->IsFieldEmpty()) {
        // Goes through the normal completion, so the lesson is also stored as done.
        CompleteTutorial();
        co_return;
    }
    engine::Ref<UI::StickerUI> initial;
    for (auto& cell : gc->stickerUIList)
        if (cell && !cell->IsFilled) {
            initial = cell;
            break;
        }
    if (!initial) co_return;
    CameraController* camera = CameraController::Instance();
    if (camera) camera->SetInputEnabled(false);
    ForceDisablePowerUps(true);
    Items::StickerSlot* slot = gc->GetRelatedStickerSlot(*initial);
    const engine::Vector3 target = slot ? slot->transform().position() : engine::Vector3{};
    // Locks every cell and then frees the chosen one, so the taught sticker is the only one the
    // player can use.
    for (auto& cell : gc->stickerUIList)
        if (cell) cell->IsInteractable = false;
    initial->IsInteractable = true;
    if (camera) camera->MoveCameraToTarget(target, kCameraSeconds, engine::Ease::OutExpo, {}, true);
    co_await engine::WaitForSeconds{kCameraSeconds};
    // Looked up again, and initial tested again, since either may be gone after the wait.
    if (CameraController* c = CameraController::Instance()) c->SetInputEnabled(false);
    if (initial) AnimatePlaceSticker(*initial, target);
}

void TutorialBookUIController::SetHandAlpha(float alpha) {
    if (iconHand) iconHand->color.a = alpha;
}

void TutorialBookUIController::AnimatePlaceSticker(UI::StickerUI& cell, engine::Vector3 target) {
    if (!handContainer) return;
    engine::Ref<TutorialBookUIController> self(this);
    engine::Ref<UI::StickerUI> from(&cell);
    const float d = iconHandLoopDuration;
    auto alpha = [self] { return self && self->iconHand ? self->iconHand->color.a : 0.0f; };
    auto setAlpha = [self](float a) {
        if (self) self->SetHandAlpha(a);
    };
    engine::Sequence& s = TweenSequences::Loop(sequencePlaceSticker);
    s.InsertCallback(0, [self, from, d, alpha, setAlpha] {
        if (!self || !self->handContainer || !from) return;
        engine::Transform& hand = self->handContainer->transform();
        // Read on each pass, so the hand starts from where the cell is now. The slot's position
        // stays the one taken before the camera moved.
        const engine::Vector3 at = from->transform().position();
        // Keeps the hand's own z, so its depth does not change with the cell's.
        hand.SetPosition({at.x, at.y, hand.position().z});
        self->ShowHand(true);
        self->SetHandAlpha(0);
        engine::DOScale(hand, self->maxIconHandScale, d).From(engine::Vector3(0, 0, 0)).SetUpdate(true);
        engine::DOFloat(self, alpha, setAlpha, 1, d).SetEase(engine::Ease::InQuint).SetUpdate(true);
    });
    s.InsertCallback(d, [self] {
        if (self && self->handContainer)
            engine::DOScale(self->handContainer->transform(), 1, 0.25f).SetEase(engine::Ease::InOutBack, 2).SetUpdate(true);
    });
    s.InsertCallback(d + 0.35f, [self, target] {
        if (!self || !self->handContainer) return;
        engine::Transform& hand = self->handContainer->transform();
        engine::DOMove(hand, {target.x, target.y, hand.position().z}, 0.75f).SetEase(engine::Ease::OutCubic).SetUpdate(true);
    });
    s.InsertCallback(d + 1.35f, [self, alpha, setAlpha] {
        if (!self || !self->handContainer) return;
        engine::DOScale(self->handContainer->transform(), self->maxIconHandScale, 0.25f).SetUpdate(true);
        engine::DOFloat(self, alpha, setAlpha, 0, 0.25f).SetEase(engine::Ease::OutQuint).SetUpdate(true);
    });
    // Counted from the last callback at 1.85 s, not from the end of its fade, which leaves about
    // 0.25 s without a hand between passes.
    s.AppendInterval(0.5f);
}

void TutorialBookUIController::StopTutorial() {
    // Cleared first, so no callback can start a new tween after the kills below. Those are needed
    // because the callbacks' tweens are not part of the sequence: the container's scale and move,
    // and the alpha fades started on this lesson.
    TweenSequences::Clear(sequencePlaceSticker);
    if (handContainer) engine::DOKill(handContainer->transform());
    engine::DOKill(*this);
    ShowHand(false);
    GameController* gc = GameController::Instance();
    if (gc)
        for (auto& cell : gc->stickerUIList)
            if (cell) cell->IsInteractable = true;
    ForceDisablePowerUps(false);
    if (CameraController* camera = CameraController::Instance()) camera->SetInputEnabled(true);
    if (gc) gc->IsTutorialRunning = false;
}

}  // namespace Sticker
