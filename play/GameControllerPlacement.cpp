// Drag, drop and placement: a finger on a tray cell lifts a piece above it; on release the piece
// is accepted only on its own slot, counts at once, and is pressed onto the page.
#include <algorithm>
#include <cmath>

#include "app/AppController.h"
#include "app/LevelScreens.h"
#include "app/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/behaviours/VibrationController.h"
#include "foundation/helpers/InputUtils.h"
#include "play/GameController.h"
#include "play/InteractableStickerAnimation.h"
#include "play/MarkController.h"
#include "play/MovingStickerController.h"
#include "play/SpawnFollowCurveController.h"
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
// The z a piece is held at while dragged. GetInputPosition works on the plane z = 0, so click,
// drag and release each put this value in themselves.
constexpr float kDraggedZ = -1;
// Turns a main-book sprite height into the height used for the lift, together with the camera's
// orthographic size: height 4 at size 10 gives 4 * 10 * 0.05 = 2.
constexpr float kLiftFactor = 0.05f;
constexpr float kNestedLiftShare = 0.5f;
// This share and the next place the two tray test points, measured in unscaled sprite heights from
// the piece's position. For a height of 2 the drop test looks 0.6 above it and the return test 1
// below it.
constexpr float kDropTestShare = 0.3f;
constexpr float kReturnTestShare = 0.5f;

// The sprite's own height, not scaled by the piece's transform.
float PieceHeight(const StickerPiece& piece) {
    // Without a renderer or sprite the height is 0, so the piece gets no lift and both tray test
    // points fall on its own position.
    engine::SpriteRenderer* r = piece.SpriteRenderer();
    return r && r->sprite ? r->sprite->WorldSize().y : 0;
}

// With no main camera the world point comes back unchanged.
engine::Vector3 ToScreen(engine::Vector3 world) {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->WorldToScreenPoint(world) : world;
}

bool OverTray(engine::Vector3 screen) { return InputUtils::IsCustomPointerOverLayer(engine::LayerMask::kStickerBoard, screen); }
}  // namespace

// The depth passed to the camera is its distance to the plane z = 0: a camera at z = -10 passes
// 10. With no camera the touch coordinates are used as world coordinates.
engine::Vector3 GameController::GetInputPosition(engine::Vector2 touch) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {touch.x, touch.y, 0};
    return cam->ScreenToWorldPoint({touch.x, touch.y, -cam->transform().position().z});
}

// Gives the dragged piece the open nested book's x and y scale, but only if one of that book's
// slots has this index; otherwise the scale stays as it was. Click, drag and release all call it,
// so the piece keeps up if the book's scale changes during the drag.
void GameController::TrySetNestedStickerSize(int stickerIndex) {
    Items::Book* nested = currentNestedBook.Get();
    StickerPiece* piece = currentDraggedStickerPiece.Get();
    if (!nested || !piece) return;
    for (const auto& set : nested->stickerSets)
        if (set.stickerSlot && set.stickerSlot->StickerIndex() == stickerIndex) {
            const engine::Vector3 bookScale = nested->transform().localScale();
            const engine::Vector3 own = piece->transform().localScale();
            piece->transform().SetLocalScale({bookScale.x, bookScale.y, own.z});
            return;
        }
}

// ---- the three phases of a drag

void GameController::OnStickerClicked(int stickerIndex, int stickerUIIndex, engine::Vector2 position, bool) {
    // IsSlotFilled also answers true for an index outside stickerSlotsList or for a missing slot,
    // so the unchecked access to that list further down depends on this guard.
    if (!isStickerUIInputEnabled || isStickerStillDragged || IsSlotFilled(stickerIndex)) return;
    if (stickerUIIndex < 0 || static_cast<std::size_t>(stickerUIIndex) >= stickerUIList.size()) return;
    UI::StickerUI* cell = stickerUIList[static_cast<std::size_t>(stickerUIIndex)].Get();
    if (!cell || !cell->IsInteractable) return;
    Items::Book::StickerSet* set = SetOf(stickerIndex);
    StickerSlot* slot = stickerSlotsList[static_cast<std::size_t>(stickerIndex)].Get();
    if (!set || !slot) return;

    isStickerStillDragged = true;
    // In Collision mode a set's trigger is on only while its sticker is dragged. SetupStickerUI
    // switches them all off and OnStickerReleased switches this one off again.
    if (snapMode == SnapMode::Collision && set->collider) set->collider->SetEnabled(true);

    StickerPiece* piece = SpawnStickerPiece(stickerIndex, true);
    if (!piece) {
        // Undo both steps taken before the spawn. A flag left true would make each later click
        // return at the guard.
        isStickerStillDragged = false;
        if (snapMode == SnapMode::Collision && set->collider) set->collider->SetEnabled(false);
        return;
    }
    currentDraggedStickerPiece = piece;
    // The slot's scale comes first, as the default; the nested book's scale then replaces x and y
    // where it applies.
    piece->transform().SetLocalScale(slot->transform().localScale());
    TrySetNestedStickerSize(stickerIndex);

    const engine::Vector3 w = GetInputPosition(position);
    float h = PieceHeight(*piece);
    float p = kNestedLiftShare;
    Items::Book* slotBook = slot->BookParent();
    // A sticker of a nested book is lifted by half its height on screen: sprite height 2 in a book
    // scaled to 0.5 gives h = 1 and a lift of 0.5.
    if (slotBook && slotBook != mainBook.Get()) {
        h *= slotBook->transform().localScale().y;
    } else {
        engine::Camera* cam = engine::Camera::main();
        h *= (cam ? cam->orthographicSize : 1) * kLiftFactor;
        // h from [1, 5] onto [1.25, 0.3]: a small sticker rides further above the finger.
        const float t = std::clamp((h - 1) / 4, 0.0f, 1.0f);
        // Worked through for h = 3: t = 0.5, p = 1.25 - 0.475 = 0.775, and the lift h * p is
        // 2.325. The clamp keeps p between 0.3 and 1.25 for any h outside [1, 5].
        p = 1.25f + (0.3f - 1.25f) * t;
    }
    stickerHeightScaler = h;
    offsetHeightPercentage = p;
    // Stored with a minus sign because drag and release subtract it: a lift of 2 is kept as y =
    // -2, and subtracting that puts the piece 2 above the finger.
    offsetPos = {0, -h * p, 0};
    piece->transform().SetPosition({w.x, w.y + h * p, kDraggedZ});
    piece->SetSortingOrder(InGameUIController::GetDragSortingIndex);

    currentStickerIndex = stickerIndex;
    currentStickerUIIndex = stickerUIIndex;
    // Kept for HandleNormalGameMechanicPause, which has to end a drag without a touch position of
    // its own.
    lastDragScreenPosition_ = position;
    // The cell is hidden, not marked filled, so HandleIncorrectStickerPlacement can bring it back
    // with Show.
    cell->Hide();
    onStickerUIClicked.Invoke();
}

void GameController::OnStickerDragged(int stickerIndex, engine::Vector2 position, bool) {
    StickerPiece* piece = currentDraggedStickerPiece.Get();
    // An event for another sticker, or one that arrives after the piece is gone, is ignored.
    if (!isStickerUIInputEnabled || stickerIndex != currentStickerIndex || !piece) return;
    lastDragScreenPosition_ = position;
    const engine::Vector3 w = GetInputPosition(position) - offsetPos;
    piece->transform().SetPosition({w.x, w.y, kDraggedZ});
    TrySetNestedStickerSize(stickerIndex);
    preventNestedBookOpened = true;
}

void GameController::OnStickerReleased(int stickerIndex, int stickerUIIndex, engine::Vector2 position, bool) {
    StickerPiece* piece = currentDraggedStickerPiece.Get();
    // Input switched off by a pause does not stop a release: the drag must end.
    if (stickerIndex != currentStickerIndex || !piece) return;
    onStickerUIReleased.Invoke();
    // A listener may have ended the drag already.
    if (!(piece = currentDraggedStickerPiece.Get())) return;

    // Placed again from the release position, since the last drag event may have come from a
    // different point and all the tests below measure the piece.
    const engine::Vector3 w = GetInputPosition(position) - offsetPos;
    piece->transform().SetPosition({w.x, w.y, kDraggedZ});
    const engine::Vector3 P = piece->transform().position();
    // The point is above the piece's position, so a piece that merely dips its lower part into the
    // tray can still be accepted.
    const engine::Vector3 D = ToScreen({P.x, P.y + kDropTestShare * PieceHeight(*piece), P.z});

    Items::Book::StickerSet* set = SetOf(stickerIndex);
    StickerSlot* slot = set ? set->stickerSlot.Get() : nullptr;
    // Does nothing outside Collision mode or for a set without a collider, so any branch may call
    // it.
    auto switchTriggerOff = [&] {
        if (snapMode == SnapMode::Collision && set && set->collider) set->collider->SetEnabled(false);
    };
    Items::Book* nested = currentNestedBook.Get();
    // While a nested book is open, a sticker whose slot belongs to another book is refused,
    // however close it was dropped.
    if (!slot || (nested && slot->BookParent() != nested)) {
        HandleIncorrectStickerPlacement(stickerUIIndex);
        // A stale snap must never accept a later drop.
        switchTriggerOff();
    } else {
        const engine::Vector3 S = slot->transform().position();
        TrySetNestedStickerSize(stickerIndex);
        // The last check of both snap modes, reached once the piece counts as snapped. The slot
        // must rise above the tray and the piece must not be over it; a refusal also clears the
        // snap, so that it does not carry over to the next drop.
        auto boardTest = [&] {
            if (!IsStickerSlotOverBoardUI(stickerIndex) || OverTray(D)) {
                slot->ResetSnap();
                HandleIncorrectStickerPlacement(stickerUIIndex);
            } else {
                HandleCorrectStickerPlacement(stickerIndex, stickerUIIndex, position, S);
            }
        };
        if (snapMode == SnapMode::Collision) {
            // IsSnapped is read before the trigger is switched off, and the trigger goes off
            // whether the drop was accepted or not.
            if (!slot->IsSnapped) HandleIncorrectStickerPlacement(stickerUIIndex);
            else boardTest();
            switchTriggerOff();
        } else if (snapMode == SnapMode::Distance) {
            // Only x and y are measured, because the dragged piece sits at its own z and that
            // depth would otherwise add to the distance.
            const float dx = P.x - S.x, dy = P.y - S.y;
            // The limit itself is a miss: offsets 0.3 and 0.4 make 0.5, which fails for a limit of
            // 0.5. The negated comparison refuses NaN as well.
            if (!(std::sqrt(dx * dx + dy * dy) < minimumSnapDistance)) HandleIncorrectStickerPlacement(stickerUIIndex);
            else boardTest();
        }
    }
    // Cleared after the outcome, because both handlers find the piece through this reference.
    currentDraggedStickerPiece.Reset();
    isStickerStillDragged = false;
}

// True when the slot's top edge is above the tray's top edge. A slot that lies entirely below that
// edge cannot take a drop, even with the piece right on it.
bool GameController::IsStickerSlotOverBoardUI(int stickerIndex) {
    if (stickerIndex < 0 || static_cast<std::size_t>(stickerIndex) >= stickerSlotsList.size()) return false;
    StickerSlot* slot = stickerSlotsList[static_cast<std::size_t>(stickerIndex)].Get();
    if (!slot) return false;
    InGameUIController* hud = InGameUIController::Instance();
    // Without the HUD nothing covers the page.
    return !hud || slot->GetTopYPosition() > hud->GetTopBoardYPosition();
}

// ---- outcomes

void GameController::HandleIncorrectStickerPlacement(int stickerUIIndex) {
    // The cell returns before the piece is looked up, so the sticker is offered again even if the
    // piece no longer exists.
    if (stickerUIIndex >= 0 && static_cast<std::size_t>(stickerUIIndex) < stickerUIList.size())
        if (UI::StickerUI* cell = stickerUIList[static_cast<std::size_t>(stickerUIIndex)].Get()) cell->Show();
    StickerPiece* piece = currentDraggedStickerPiece.Get();
    if (!piece) return;
    // The position is copied before Destroy because the tray test and the wrong mark still need
    // it.
    const engine::Vector3 P = piece->transform().position();
    // Tests half a height below the piece's position, so a piece whose lower edge touches the tray
    // counts as put back.
    const engine::Vector3 R = ToScreen({P.x, P.y - kReturnTestShare * PieceHeight(*piece), P.z});
    engine::Destroy(piece->gameObject());
    // Put back onto the tray: no fuss.
    if (OverTray(R)) return;
    if (MarkController* marks = MarkController::Instance()) marks->SpawnIncorrect({P.x, P.y, 0});
    if (VibrationController* v = VibrationController::Instance()) v->Vibrate();
    if (SoundController* sound = SoundController::Instance()) sound->PlayWrongSFX();
}

void GameController::HandleCorrectStickerPlacement(int stickerIndex, int stickerUIIndex, engine::Vector2, engine::Vector3 targetPos) {
    StickerPiece* piece = currentDraggedStickerPiece.Get();
    if (!piece) return;
    // Takes the slot's whole position, z included, which also ends the dragged depth.
    piece->transform().SetPosition(targetPos);
    // The cell must be marked before the slot is filled: the immediate refill inside
    // SetStickerSlotToFilled reuses cells marked filled, and marking afterwards could hit a cell
    // that already offers the next sticker.
    if (stickerUIIndex >= 0 && static_cast<std::size_t>(stickerUIIndex) < stickerUIList.size())
        if (UI::StickerUI* cell = stickerUIList[static_cast<std::size_t>(stickerUIIndex)].Get()) cell->SetIsFilled();
    SetStickerSlotToFilled(*piece, stickerIndex, true);
    // Raised after the count and the tray refill, so listeners see the state that follows the
    // placement.
    onStickerUIPlaced.Invoke();
    ResetIdle();
    if (AppController* app = AppController::Instance()) app->ResumeAudioAd();
}

// Fills the slot, counts the sticker and refills the tray in one go. With animate the looks, sound
// and reveals wait for OnStickerPutComplete; without it they happen here. Nothing here asks
// whether the slot is still empty: OnStickerClicked does so before a drag, and a second call for
// the same index would be listed and counted twice.
void GameController::SetStickerSlotToFilled(StickerPiece& piece, int i, bool animate) {
    Items::Book::StickerSet* set = SetOf(i);
    StickerSlot* slot = set ? set->stickerSlot.Get() : nullptr;
    if (!slot) return;
    placedStickersIndex.push_back(i);

    // The mesh stands in for the sprite during the peel; the two are swapped back when the piece
    // is down.
    if (engine::SpriteRenderer* r = piece.SpriteRenderer()) r->SetEnabled(false);
    if (engine::GameObject* mesh = piece.MeshObject()) mesh->SetActive(true);
    piece.transform().SetParent(&slot->transform(), true);
    piece.SetSortingOrder(slot->GetSortingOrder());
    piece.SetStickerPieceOnFilled(slot->ColoredSprite());
    // The slot gets its piece before the rest runs: the tray refill asks IsSlotFilled, and
    // OnStickerPutComplete takes the piece from the slot.
    slot->FillStickerSlot(piece);
    OnPowerupNextStep(i);
    CheckIfPlacedStickerIsInteractable(i);

    if (animate) {
        UpdateStickersZPosition(i);
        AnimateStickerPeelEffect(piece, i);
    } else {
        DisableStickerSlotRenderer(i);
        if (engine::SpriteRenderer* r = piece.SpriteRenderer()) r->SetEnabled(true);
        if (engine::GameObject* mesh = piece.MeshObject()) mesh->SetActive(false);
        // The collider stays on only for a piece whose set has a nested book.
        if (auto* c = piece.Collider()) c->SetEnabled(static_cast<bool>(set->nestedBook));
        SpawnPlacementStars(piece.transform().position());
        if (SoundController* sound = SoundController::Instance()) sound->PlayCorrectSFX();
        if (VibrationController* v = VibrationController::Instance()) v->Haptic();
        if (!set->nestedBook) slot->PlayAnimation();
        for (auto& hidden : set->stickersToReveal)
            if (hidden) hidden->RevealSticker();
        HandleMovingSticker(i, true);
        HandleSecretGift(i);
    }

    // Build stickers are left out of the count, and the HUD and the win test below use that same
    // count.
    if (!set->isBuildSticker) {
        ++PlacedStickersCount;
        onPlacedStickersCountChanged.Invoke(i);
    }
    SetNestedBookOnFilled();
    if (InGameUIController* hud = InGameUIController::Instance()) hud->SetCurrentPlacedSticker(PlacedStickersCount);
    // The refill happens at the release, while a peel may still be running. Immediate mode refills
    // before the win test, Normal mode only if the level is not won.
    if (currentSpawnMode == SpawnMode::Immediate) SpawnStickersUIImmediate(false);
    if (PlacedStickersCount >= MaxPlacedStickersCount) OnWin();
    else if (currentSpawnMode == SpawnMode::Normal) HandleSpawnStickersUI();
}

void GameController::AnimateStickerPeelEffect(StickerPiece& piece, int i) {
    // The peel can outlast the level, so the callbacks hold a checked reference and an index
    // instead of raw pointers.
    engine::Ref<GameController> self(this);
    auto almost = [self, i] {
        if (self) self->DisableStickerSlotRenderer(i);
    };
    auto done = [self, i] {
        if (self) self->OnStickerPutComplete(i);
    };
    if (::PeelEffect* peel = piece.PeelEffect()) {
        peel->AnimatePut(done, almost);
        return;
    }
    // Without a peel effect both steps run at once, in the order the animation would use: slot
    // picture off, then completion.
    almost();
    done();
}

void GameController::OnStickerPutComplete(int i) {
    Items::Book::StickerSet* set = SetOf(i);
    StickerSlot* slot = set ? set->stickerSlot.Get() : nullptr;
    if (!slot) return;
    // The almost callback has normally done this already; repeating it changes nothing.
    DisableStickerSlotRenderer(i);
    if (StickerPiece* piece = slot->GetStickerPiece()) {
        if (engine::SpriteRenderer* r = piece->SpriteRenderer()) r->SetEnabled(true);
        if (engine::GameObject* mesh = piece->MeshObject()) mesh->SetActive(false);
        if (auto* c = piece->Collider()) c->SetEnabled(static_cast<bool>(set->nestedBook));
    }
    StickerPiece* placed = slot->GetStickerPiece();
    // If the piece has gone in the meantime, stars and reveals start from the slot instead.
    const engine::Vector3 from = placed ? placed->transform().position() : slot->transform().position();
    SpawnPlacementStars(from);
    if (SoundController* sound = SoundController::Instance()) sound->PlayCorrectSFX();
    if (VibrationController* v = VibrationController::Instance()) v->Haptic();
    // A plain sticker plays the slot's animation once. One with a nested book gets a lasting
    // component, and the lookup prevents adding it twice.
    if (!set->nestedBook) slot->PlayAnimation();
    else if (!slot->gameObject().GetComponent<InteractableStickerAnimation>())
        slot->gameObject().AddComponent<InteractableStickerAnimation>();
    HandleMovingSticker(i, true);
    // Follows the UpdateStickersZPosition call made when the peel began.
    ResetStickersZPosition();
    if (currentNestedBook) {
        ResetNestedBackgroundPosition();
        if (HasNestedTutorial && IsTutorialNestedRunning) IsTutorialNestedRunning = false;
    }
    // Each revealed slot shows when its token lands.
    SpawnFollowCurveController* reveals = SpawnFollowCurveController::Instance();
    for (std::size_t k = 0; k < set->stickersToReveal.size(); ++k) {
        engine::Ref<StickerSlot> hidden = set->stickersToReveal[k];
        if (!hidden) continue;
        auto show = [hidden] {
            if (hidden) hidden->RevealSticker();
        };
        // With no controller to fly the tokens, the hidden slots are revealed straight away.
        if (!reveals) {
            show();
            continue;
        }
        engine::SpriteRenderer* look = hidden->SpriteRenderer();
        // The number passed is the position in the list plus one, so the first entry passes 1 and
        // the third passes 3, even if an empty entry between them was skipped.
        reveals->SpawnAndMove(look ? look->sprite : nullptr, from, hidden->transform().position(), static_cast<int>(k) + 1, show);
    }
    HandleSecretGift(i);
}

void GameController::SpawnPlacementStars(engine::Vector3 from) {
    AppController* app = AppController::Instance();
    // A placement made while the FreePrize ad placement is playing is worth two stars instead of
    // one.
    const int step = app && app->PlayingPlacement() == Kvt::AudiomobPlacement::FreePrize ? 2 : 1;
    auto count = [step] { UserData::AddStickerCount(step); };
    // The count travels with the mark as a callback. Without a MarkController it runs here, so the
    // stars are added either way.
    if (MarkController* marks = MarkController::Instance()) marks->SpawnCorrect(from, step, count);
    else count();
}

void GameController::HandleMovingSticker(int i, bool withDelay) {
    if (i < 0 || static_cast<std::size_t>(i) >= stickerSlotsList.size() || !stickerSlotsList[static_cast<std::size_t>(i)]) return;
    auto* moving = stickerSlotsList[static_cast<std::size_t>(i)]->gameObject().GetComponent<MovingStickerController>();
    if (!moving) return;
    if (withDelay) moving->MoveToAnotherPlaceWithDelay();
    else moving->MoveToAnotherPlaceDirectly();
}

void GameController::CheckIfPlacedStickerIsInteractable(int i) {
    // Skipped while a nested book is open; the index is looked up in the main book's own sets.
    if (currentNestedBook || !mainBook || i < 0 || static_cast<std::size_t>(i) >= mainBook->stickerSets.size()) return;
    if (mainBook->stickerSets[static_cast<std::size_t>(i)].nestedBook && firstPlacedStickerInteractable)
        onFirstPlacedStickerInteractable.Invoke();
}

void GameController::DisableStickerSlotRenderer(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= stickerSlotsList.size() || !stickerSlotsList[static_cast<std::size_t>(i)]) return;
    // Only the renderer goes off, not the object: the placed piece is a child of the slot and has
    // to stay visible.
    if (engine::SpriteRenderer* r = stickerSlotsList[static_cast<std::size_t>(i)]->SpriteRenderer()) r->SetEnabled(false);
}

void GameController::HandleSecretGift(int i) {
    // The win at the release has hidden the gift already.
    if (HasSimulationCompleted) return;
    AppController* app = AppController::Instance();
    // When HideSecretGift answers true, neither hook below runs.
    if (app && app->HideSecretGift()) return;
    StickerSlot* slot = i >= 0 && static_cast<std::size_t>(i) < stickerSlotsList.size() ? stickerSlotsList[static_cast<std::size_t>(i)].Get() : nullptr;
    if (slot && slot->HasSecretGift() && giftHooks.showSecretGift) {
        engine::Vector2 size{};
        if (const engine::SpriteRenderer* r = slot->SpriteRenderer()) size = {r->bounds().width, r->bounds().height};
        giftHooks.showSecretGift(slot->transform().position(), size, PlacedStickersCount);
    }
    // Runs for a slot without a gift too, and after showSecretGift for a slot that has one.
    if (giftHooks.checkSecretGift) giftHooks.checkSecretGift(PlacedStickersCount);
}

void GameController::HandleNormalGameMechanicPause(bool pause) {
    // A drag still held is ended on the return from the pause, not on the way in. It goes through
    // the normal release at the last known finger position, so it can still be accepted.
    if (pause || !currentDraggedStickerPiece) return;
    OnStickerReleased(currentStickerIndex, currentStickerUIIndex, lastDragScreenPosition_, false);
}

void GameController::OnAppPause(bool paused) {
    if (CurrentGameMechanicMode == GameMechanicMode::Normal) HandleNormalGameMechanicPause(paused);
}


}  // namespace Sticker
