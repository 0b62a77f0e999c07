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
    Follow(&target);
    handContainer->SetActive(true);
}

void HandGestureController::AnimatePlaceSticker() {
    if (sequencePlaceSticker.IsActive() || !handContainer) return;
    GameController* level = nullptr;
    UI::StickerUI* cell = InitialCell(level);
    if (!cell) return;
    engine::Ref<HandGestureController> self(this);
    engine::Ref<UI::StickerUI> cellRef(cell);
    engine::Ref<Items::StickerSlot> slotRef(level->GetRelatedStickerSlot(*cell));
    const float d = iconHandLoopDuration;
    auto alpha = [self] { return self ? self->HandAlpha() : 0.0f; };
    auto setAlpha = [self](float a) {
        if (self) self->SetHandAlpha(a);
    };
    auto onCell = [self, cellRef] {
        if (self && cellRef) self->Follow(&cellRef->transform());
    };

    engine::Sequence& s = TweenSequences::Loop(sequencePlaceSticker);
    s.InsertCallback(0, [self, cellRef, d, alpha, setAlpha, onCell] {
        if (!self || !self->handContainer || !cellRef) return;
        self->SetHandAlpha(0);
        engine::DOScale(self->handContainer->transform(), self->maxIconHandScale, d)
            .From(engine::Vector3(0, 0, 0))
            .SetUpdate(true)
            .OnStart([self, cellRef] {
                if (self && cellRef) self->ShowAt(cellRef->transform());
            })
            .OnUpdate(onCell);
        engine::DOFloat(self, alpha, setAlpha, 1, d).SetEase(engine::Ease::InQuint).SetUpdate(true);
    });
    s.InsertCallback(d, [self, onCell] {
        if (!self || !self->handContainer) return;
        engine::DOScale(self->handContainer->transform(), 1, 0.25f).SetEase(engine::Ease::InOutBack, 2).SetUpdate(true).OnUpdate(onCell);
    });
    s.InsertCallback(d + 0.35f, [self, slotRef] {
        if (!self || !self->handContainer || !slotRef) return;
        engine::Transform& hand = self->handContainer->transform();
        const engine::Vector3 to = slotRef->transform().position();
        engine::DOMove(hand, {to.x, to.y, hand.position().z}, 0.75f).SetEase(engine::Ease::OutCubic).SetUpdate(true);
    });
    s.InsertCallback(d + 1.35f, [self, alpha, setAlpha] {
        if (!self || !self->handContainer) return;
        engine::DOScale(self->handContainer->transform(), self->maxIconHandScale, 0.25f).SetUpdate(true);
        engine::DOFloat(self, alpha, setAlpha, 0, 0.25f).SetEase(engine::Ease::OutQuint).SetUpdate(true);
    });
    s.AppendInterval(0.5f);
}

void HandGestureController::AnimateTapSticker() {
    if (sequencePlaceSticker.IsActive() || !handContainer) return;
    GameController* level = nullptr;
    UI::StickerUI* cell = InitialCell(level);
    if (!cell) return;
    engine::Ref<HandGestureController> self(this);
    engine::Ref<Items::StickerSlot> slotRef(level->GetRelatedStickerSlot(*cell));
    const float d = iconHandLoopDuration;
    auto alpha = [self] { return self ? self->HandAlpha() : 0.0f; };
    auto setAlpha = [self](float a) {
        if (self) self->SetHandAlpha(a);
    };
    auto onSlot = [self, slotRef] {
        if (self && slotRef) self->Follow(&slotRef->transform());
    };

    engine::Sequence& s = TweenSequences::Loop(sequencePlaceSticker);
    s.InsertCallback(0, [self, slotRef, d, alpha, setAlpha, onSlot] {
        if (!self || !self->handContainer || !slotRef) return;
        self->SetHandAlpha(0);
        engine::DOScale(self->handContainer->transform(), self->maxIconHandScale, d)
            .From(engine::Vector3(0, 0, 0))
            .SetUpdate(true)
            .OnStart([self, slotRef] {
                if (self && slotRef) self->ShowAt(slotRef->transform());
            })
            .OnUpdate(onSlot);
        engine::DOFloat(self, alpha, setAlpha, 1, d).SetEase(engine::Ease::InQuint).SetUpdate(true);
    });
    s.InsertCallback(d, [self, onSlot] {
        if (!self || !self->handContainer) return;
        engine::DOScale(self->handContainer->transform(), 1, 0.5f).SetEase(engine::Ease::InOutBack, 2).SetUpdate(true).OnUpdate(onSlot);
    });
    s.InsertCallback(d + 0.55f, [self, alpha, setAlpha] {
        if (!self || !self->handContainer) return;
        engine::DOScale(self->handContainer->transform(), self->maxIconHandScale, 0.5f).SetUpdate(true);
        engine::DOFloat(self, alpha, setAlpha, 0, 0.5f).SetEase(engine::Ease::OutQuint).SetUpdate(true);
    });
    s.AppendInterval(1.0f);
}

void HandGestureController::HideIconHand() {
    TweenSequences::Clear(sequencePlaceSticker);
    if (!handContainer) return;
    engine::DOKill(handContainer->transform());
    if (iconHand) engine::DOKill(*this);
    handContainer->SetActive(false);
}

}  // namespace Sticker
