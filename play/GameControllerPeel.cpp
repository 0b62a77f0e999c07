// The peel mechanic: the tray asks for stickers that lie on the picture; a tap on one peels it off
// (a pop, the page-flip take-out, then its tray cell's reveal), a tap on the bare page costs a
// heart. The board tap test also opens nested books in the place mechanic.
#include "app/AppController.h"
#include "app/LevelScreens.h"
#include "app/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenMakers.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/behaviours/VibrationController.h"
#include "foundation/kvt/KvtController.h"
#include "play/GameController.h"
#include "play/MarkController.h"
#include "play/PeelEffect.h"
#include "play/SoundController.h"
#include "play/items/Book.h"
#include "play/items/StickerPiece.h"
#include "play/items/StickerSlot.h"
#include "play/ui/StickerUI.h"

namespace Sticker {

using Items::StickerPiece;
using Items::StickerSlot;

namespace {

// Without the HUD there is no hearts bar to run out.
bool HasHeartsLeft() {
    const InGameUIController* hud = InGameUIController::Instance();
    return !hud || hud->GetHealthPoint() > 0;
}

}  // namespace

// Finds the topmost sticker under a screen point, then opens its nested book, tries to peel it, or
// counts a miss on the page. Both mechanics come through here; peeling and misses are limited to
// Reverse.
void GameController::GetTouchedSticker(engine::Vector3 inputPosition) {
    const engine::Vector3 world = GetInputPosition(inputPosition.xy());
    // The array is reused between taps, so pointers from the last one are cleared before the
    // query.
    overlapResults.fill(nullptr);
    const int found = engine::Physics2D::OverlapPoint(world.xy(), overlapResults);
    if (found <= 0) return;
    const bool peel = CurrentGameMechanicMode == GameMechanicMode::Reverse;
    bool onPage = false;
    engine::Collider2D* top = nullptr;
    // Only stickers drawn above order 0 can be taken; the first one keeps a tie.
    int topOrder = 0;
    for (int k = 0; k < found; ++k) {
        engine::Collider2D* c = overlapResults[static_cast<std::size_t>(k)];
        if (!c) continue;
        engine::GameObject& o = c->gameObject();
        // The page is noted separately from the stickers, because a miss counts only when the tap
        // landed on a book and not beside it.
        if (peel && o.GetComponent<Items::Book>()) onPage = true;
        if (o.tag() != StickerTag) continue;
        const engine::SpriteRenderer* r = o.GetComponent<engine::SpriteRenderer>();
        // With orders 3, 7 and 7 the second collider wins: 7 beats 3, but the third is not greater
        // than 7.
        if (r && r->sortingOrder > topOrder) {
            topOrder = r->sortingOrder;
            top = c;
        }
    }
    if (top) {
        StickerSlot* slot = top->gameObject().GetComponentInParent<StickerSlot>();
        if (!slot) return;
        const int index = slot->StickerIndex();
        const Items::Book::StickerSet* set = SetOf(index);
        // This branch does not return, so in the peel mechanic the same tap goes on to the peel
        // check below.
        if (set && set->nestedBook) {
            if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->PlayClickSound();
            if (peelHooks.openNestedBook) peelHooks.openNestedBook(index);
            if (peelHooks.powerupNextStep) peelHooks.powerupNextStep(index);
        }
        if (peel && HasHeartsLeft())
            if (StickerPiece* piece = top->gameObject().GetComponent<StickerPiece>()) CheckIfPeeledStickerIsOnBoardUI(*piece, index);
        // Any sticker hit ends the tap here, so touching one the tray did not ask for never counts
        // as a miss.
        return;
    }
    // placedStickersIndex grows at the tap itself, ahead of PlacedStickersCount, so once the last
    // sticker is taken a stray tap costs nothing even while its animation still runs.
    if (peel && onPage && static_cast<int>(placedStickersIndex.size()) < MaxPlacedStickersCount && HasHeartsLeft())
        HandleIncorrectPeelSticker(world);
}

// A sticker can be peeled only if a tray cell carries its index. The cell is marked filled before
// the peel starts, and the search stops at the first match.
void GameController::CheckIfPeeledStickerIsOnBoardUI(StickerPiece& piece, int index) {
    for (auto& ref : stickerUIList) {
        UI::StickerUI* cell = ref.Get();
        if (!cell || cell->StickerIndex != index) continue;
        cell->SetIsFilled();
        PeelStickerBackToBoardUI(piece, index, true);
        return;
    }
    // Not asked for: neither peeled nor charged.
}

void GameController::PeelStickerBackToBoardUI(StickerPiece& piece, int index, bool animate) {
    // The collider goes first, so a second tap during the animation can't hit the same piece and
    // record its index twice.
    if (auto* c = piece.Collider()) c->SetEnabled(false);
    placedStickersIndex.push_back(index);
    if (index >= 0 && static_cast<std::size_t>(index) < stickerSlotsList.size())
        if (StickerSlot* slot = stickerSlotsList[static_cast<std::size_t>(index)].Get()) slot->FillStickerSlot();
    if (peelHooks.powerupNextStep) peelHooks.powerupNextStep(index);
    OnPeelStickerBackToBoardUI(piece);

    if (animate) {
        UpdateStickersZPosition(index);
        // Both counters go up before the sequence starts and come down when the reveal has
        // finished. They hold back new tray stickers while peels are still under way.
        if (currentSpawnMode == SpawnMode::Immediate) ++animateSpawnStickersUIImmediateCount;
        ++pendingPeelCount;
        HandleReversePlaceSequence(piece, index);
        // Nothing more may be tapped: the win's result screen gives the input back.
        if (static_cast<int>(placedStickersIndex.size()) >= MaxPlacedStickersCount)
            if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->DisableInput();
        return;
    }
    // Without animation the whole peel is settled within this call. The position is read before
    // the piece is destroyed.
    HandleCorrectPeelSticker(piece.transform().position());
    engine::Destroy(piece.gameObject());
    DisableStickerSlotRenderer(index);
    // At 0, HandleReverseNextSticker takes its spawning branch at once instead of waiting for
    // other peels.
    if (currentSpawnMode == SpawnMode::Immediate) animateSpawnStickersUIImmediateCount = 0;
    HandleReverseNextSticker(index);
}

// Acts on the player's first peel only; afterwards the stored flag returns early. The flag is set
// before SaveProgress so that this save can include it.
void GameController::OnPeelStickerBackToBoardUI(StickerPiece&) {
    if (UserData::HasPlayedReverseMechanic()) return;
    if (frameHooks.hideIconHand) frameHooks.hideIconHand();
    UserData::SetHasPlayedReverseMechanic(true);
    // The level's own progress is held back until the win (Daily); the flag is not.
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->SaveProgress();
    if (InGameUIController* hud = InGameUIController::Instance()) hud->ShowTapTheStickerInstruction(false);
}

void GameController::HandleReversePlaceSequence(StickerPiece& piece, int index) {
    // Off its slot, so the slot's depth band and renderer no longer move or hide it; the
    // controller is where pieces are made.
    piece.transform().SetParent(&transform(), true);
    engine::Ref<GameController> self(this);
    engine::Ref<StickerPiece> target(&piece);
    // The three steps are placed at fixed times from the start, so the reveal does not wait for
    // the take-out to finish. It captures the index and not the piece, which the take-out may
    // already have destroyed.
    engine::Sequence s = engine::TweenSystem::Current().NewSequence();
    s.InsertCallback(0, [target] {
        StickerPiece* p = target.Get();
        if (!p) return;
        engine::Transform& t = p->transform();
        // The resting scale is read before the jump, because the tween has to bring the piece back
        // to exactly that size.
        const engine::Vector3 rest = t.localScale();
        t.SetLocalScale(rest * kPeelPopScale);
        engine::DOScale(t, rest, kPeelPopDuration).SetEase(engine::Ease::InBack, 2);
    });
    s.InsertCallback(kPeelTakeOutAt, [self, target, index] {
        if (self && target) self->AnimateStickerTakeOutEffect(*target, index);
    });
    s.InsertCallback(kPeelRevealAt, [self, index] {
        if (!self) return;
        engine::Ref<GameController> level = self;
        self->HandleShowStickerUIAfterTapping(index, [level, index] {
            if (!level) return;
            // Must come before HandleReverseNextSticker, which refills the tray in Normal mode
            // only when this count is 0.
            if (level->pendingPeelCount > 0) --level->pendingPeelCount;
            level->HandleReverseNextSticker(index);
        });
    });
}

// Swaps the flat sprite for the mesh that the peel effect bends. The slot's renderer is turned off
// when the effect starts; the stars, the depth reset and the destruction of the piece wait for its
// end.
void GameController::AnimateStickerTakeOutEffect(StickerPiece& piece, int index) {
    if (engine::SpriteRenderer* r = piece.SpriteRenderer()) r->SetEnabled(false);
    if (engine::GameObject* mesh = piece.MeshObject()) mesh->SetActive(true);
    engine::Ref<GameController> self(this);
    engine::Ref<StickerPiece> target(&piece);
    auto started = [self, index] {
        if (self) self->DisableStickerSlotRenderer(index);
    };
    auto done = [self, target] {
        StickerPiece* p = target.Get();
        if (!self || !p) return;
        self->HandleCorrectPeelSticker(p->transform().position());
        self->ResetStickersZPosition();
        engine::Destroy(p->gameObject());
    };
    ::PeelEffect* effect = piece.PeelEffect();
    // A piece without an effect runs both callbacks directly and in the same order, so the slot is
    // still hidden and the piece still removed.
    if (!effect) {
        started();
        done();
        return;
    }
    effect->SetPeelAngle(90);
    effect->AnimateTakeOut(done, started);
}

void GameController::HandleShowStickerUIAfterTapping(int index, std::function<void()> onRevealComplete) {
    for (auto& ref : stickerUIList) {
        UI::StickerUI* cell = ref.Get();
        if (!cell || !cell->ShownInBoardUI() || cell->StickerIndex != index) continue;
        engine::Ref<UI::StickerUI> shown(cell);
        cell->RevealSprite([shown, index, onRevealComplete = std::move(onRevealComplete)] {
            // The cell may have been given another sticker or hidden during the reveal, so it is
            // shown only if it is active and still holds this index. The completion callback runs
            // either way.
            if (UI::StickerUI* c = shown.Get(); c && c->gameObject().activeInHierarchy() && c->StickerIndex == index) c->Show();
            if (onRevealComplete) onRevealComplete();
        });
        return;
    }
}

// Counts a finished peel, then decides between new tray stickers and the win. PlacedStickersCount
// therefore rises after the reveal, not at the tap.
void GameController::HandleReverseNextSticker(int index) {
    ++PlacedStickersCount;
    onPlacedStickersCountChanged.Invoke(index);
    if (InGameUIController* hud = InGameUIController::Instance()) hud->SetCurrentPlacedSticker(PlacedStickersCount);
    if (currentSpawnMode == SpawnMode::Immediate) {
        int& pending = animateSpawnStickersUIImmediateCount;
        // Several quick peels share one respawn. Three peels raise the counter to 3; the first to
        // finish lowers it to 2, the second to 1, and the third finds 1, spawns the new set and
        // resets it to 0.
        if (pending <= 1) {
            SpawnStickersUIImmediate(false);
            pending = 0;
        } else {
            --pending;
        }
    }
    // The win is tested first, so the last sticker does not refill the tray. In Normal mode the
    // refill waits until no peel is pending.
    if (PlacedStickersCount >= MaxPlacedStickersCount) OnWin();
    else if (currentSpawnMode == SpawnMode::Normal && pendingPeelCount == 0) HandleSpawnStickersUI();
}

void GameController::HandleCorrectPeelSticker(engine::Vector3 position) {
    SpawnPlacementStars(position);
    if (SoundController* sound = SoundController::Instance()) sound->PlayCorrectSFX();
    if (VibrationController* v = VibrationController::Instance()) v->Haptic();
    ResetIdle();
}

// Shows and sounds the miss but changes no heart count itself; onIncorrectPeel passes the miss on
// to its listeners. Unlike a correct peel, it does not restart the idle timers.
void GameController::HandleIncorrectPeelSticker(engine::Vector3 position) {
    if (MarkController* marks = MarkController::Instance()) marks->SpawnIncorrect({position.x, position.y, 0});
    if (VibrationController* v = VibrationController::Instance()) v->Vibrate();
    if (SoundController* sound = SoundController::Instance()) sound->PlayWrongSFX();
    onIncorrectPeel.Invoke();
}

}  // namespace Sticker
