/*
 * Runs a looping pointing hand: a drag from a tray cell to its slot, or a tap on the slot. Both
 * gestures pick their sticker through InitialCell and share one sequence, which BuildGesture fills
 * with timed callbacks that start short tweens on the hand. Those tweens run outside the sequence,
 * so stopping a gesture takes both clearing the sequence and killing the tweens, as HideIconHand
 * does. The callbacks hold Refs and test them, since their objects can go while the loop runs.
 */
#include "play/HandGestureController.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/TweenSequences.h"
#include "play/GameController.h"
#include "play/ui/StickerUI.h"

namespace Sticker {

void HandGestureController::ReadFields(engine::FieldReader& fields) {
    fields.Read("iconHandLoopDuration", iconHandLoopDuration);
    fields.Read("maxIconHandScale", maxIconHandScale);
    fields.ReadRef("handContainer", handContainer);
    fields.ReadRef("iconHand", iconHand);
}

void HandGestureController::OnCreated() {
    SceneSingleton::OnCreated();
    if (handContainer) handContainer->SetActive(false);
}

void HandGestureController::OnRemoved() {
    TweenSequences::Clear(sequencePlaceSticker);
    SceneSingleton::OnRemoved();
}

// Stops at the first unfilled cell even if it has no slot: the answer is then null and later cells
// are not tried. When a cell does come back, `level` is set and the slot lookup has just
// succeeded, which is why the callers use both without checking.
UI::StickerUI* HandGestureController::InitialCell(GameController*& level) const {
    level = GameController::Instance();
    if (!level) return nullptr;
    for (const auto& cell : level->stickerUIList)
        if (cell && !cell->IsFilled) return level->GetRelatedStickerSlot(*cell) ? cell.Get() : nullptr;
    return nullptr;
}

float HandGestureController::HandAlpha() const { return iconHand ? iconHand->color.a : 0; }

void HandGestureController::SetHandAlpha(float alpha) {
    if (iconHand) iconHand->color.a = alpha;
}

// The hand keeps its own depth wherever it goes.
void HandGestureController::Follow(const engine::Transform* target) {
    if (!handContainer || !target) return;
    engine::Transform& hand = handContainer->transform();
    const engine::Vector3 to = target->position();
    hand.SetPosition({to.x, to.y, hand.position().z});
}

void HandGestureController::ShowAt(engine::Transform& target) {
    // Moved before it is switched on, so it does not show for a moment where it last was.
    Follow(&target);
    handContainer->SetActive(true);
}

// Both gestures: the hand lifts in on `target` over d, following it, sets down in `setDown`,
// lifts off and fades in `liftOff` at `liftOffAt`, then waits `pause` before the loop restarts.
// The steps between set-down and lift-off are the caller's to add.
engine::Sequence& HandGestureController::BuildGesture(engine::Ref<engine::Transform> target, float setDown, float liftOffAt,
                                                      float liftOff, float pause) {
    engine::Ref<HandGestureController> self(this);
    const float d = iconHandLoopDuration;
    auto alpha = [self] { return self ? self->HandAlpha() : 0.0f; };
    auto setAlpha = [self](float a) {
        if (self) self->SetHandAlpha(a);
    };
    // Reads the target's position anew on each tween update, so the hand stays on a target that
    // moves.
    auto follow = [self, target] {
        if (self && target) self->Follow(target.Get());
    };
    engine::Sequence& s = TweenSequences::Loop(sequencePlaceSticker);
    s.InsertCallback(0, [self, target, d, alpha, setAlpha, follow] {
        if (!self || !self->handContainer || !target) return;
        self->SetHandAlpha(0);
        engine::DOScale(self->handContainer->transform(), self->maxIconHandScale, d)
            .From(engine::Vector3(0, 0, 0))
            .SetUpdate(true)
            .OnStart([self, target] {
                if (self && target) self->ShowAt(*target);
            })
            .OnUpdate(follow);
        engine::DOFloat(self, alpha, setAlpha, 1, d).SetEase(engine::Ease::InQuint).SetUpdate(true);
    });
    s.InsertCallback(d, [self, setDown, follow] {
        if (!self || !self->handContainer) return;
        engine::DOScale(self->handContainer->transform(), 1, setDown).SetEase(engine::Ease::InOutBack, 2).SetUpdate(true).OnUpdate(follow);
    });
    s.InsertCallback(liftOffAt, [self, liftOff, alpha, setAlpha] {
        if (!self || !self->handContainer) return;
        engine::DOScale(self->handContainer->transform(), self->maxIconHandScale, liftOff).SetUpdate(true);
        engine::DOFloat(self, alpha, setAlpha, 0, liftOff).SetEase(engine::Ease::OutQuint).SetUpdate(true);
    });
    // The sequence holds callbacks, not the tweens they start, so `pause` has to outlast `liftOff`
    // for the fade to end before the next loop: 0.5 against 0.25 for the drag, 1.0 against 0.5 for
    // the tap.
    s.AppendInterval(pause);
    return s;
}

void HandGestureController::AnimatePlaceSticker() {
    if (sequencePlaceSticker.IsActive() || !handContainer) return;
    GameController* level = nullptr;
    UI::StickerUI* cell = InitialCell(level);
    if (!cell) return;
    const float d = iconHandLoopDuration;
    engine::Ref<HandGestureController> self(this);
    engine::Ref<Items::StickerSlot> slot(level->GetRelatedStickerSlot(*cell));
    // With d = 0.5 the hand lifts in until 0.5, sets down until 0.75, drags from 0.85 to 1.6 and
    // lifts off at 1.85.
    engine::Sequence& s = BuildGesture(engine::Ref<engine::Transform>(&cell->transform()), 0.25f, d + 1.35f, 0.25f, 0.5f);
    // Must start after the set-down ends at d + 0.25: until then `follow` puts the hand back on
    // the cell at each update and would undo the move.
    s.InsertCallback(d + 0.35f, [self, slot] {
        if (!self || !self->handContainer || !slot) return;
        engine::Transform& hand = self->handContainer->transform();
        const engine::Vector3 to = slot->transform().position();
        engine::DOMove(hand, {to.x, to.y, hand.position().z}, 0.75f).SetEase(engine::Ease::OutCubic).SetUpdate(true);
    });
}

void HandGestureController::AnimateTapSticker() {
    // The sequence is shared, so a running drag blocks a tap too, until HideIconHand clears it.
    if (sequencePlaceSticker.IsActive() || !handContainer) return;
    GameController* level = nullptr;
    UI::StickerUI* cell = InitialCell(level);
    if (!cell) return;
    Items::StickerSlot* slot = level->GetRelatedStickerSlot(*cell);
    BuildGesture(engine::Ref<engine::Transform>(&slot->transform()), 0.5f, iconHandLoopDuration + 0.55f, 0.5f, 1.0f);
}

void HandGestureController::HideIconHand() {
    // The sequence goes first so that no callback can start another tween. The scale and move
    // tweens belong to the container's transform, the alpha tween to this component, hence two
    // kills.
    TweenSequences::Clear(sequencePlaceSticker);
    if (!handContainer) return;
    engine::DOKill(handContainer->transform());
    if (iconHand) engine::DOKill(*this);
    handContainer->SetActive(false);
}

}  // namespace Sticker
