// Debug placements: the HUD's cheat buttons and the developer panel place (peel) stickers by
// themselves, through the same placement and peel a finger would use.
#include "play/GameController.h"
#include "play/items/Book.h"
#include "play/items/StickerPiece.h"
#include "play/items/StickerSlot.h"
#include "play/ui/StickerUI.h"

namespace Sticker {

using Items::StickerPiece;
using Items::StickerSlot;

namespace {

constexpr int kCheatThree = 3;
// "All" leaves this many for the tester to place by hand.
constexpr int kCheatAllLeft = 10;

// The first tray cell whose sticker is still asked for.
UI::StickerUI* FirstUnfilledCell(const std::vector<engine::Ref<UI::StickerUI>>& cells) {
    for (const auto& ref : cells)
        if (UI::StickerUI* cell = ref.Get(); cell && !cell->IsFilled) return cell;
    return nullptr;
}

}  // namespace

void GameController::CheatSpawnOne() {
    if (CurrentGameMechanicMode == GameMechanicMode::Normal) CheatSpawnByOne(true);
    else CheatReverseSpawnByOne(true);
}

void GameController::CheatSpawnThree() {
    if (isStickerStillDragged) return;
    for (int i = 0; i < kCheatThree; ++i) {
        if (CurrentGameMechanicMode == GameMechanicMode::Normal) CheatSpawnByOne(true);
        else CheatReverseSpawnByOne(false);
    }
}

void GameController::CheatSpawnAll() {
    if (isStickerStillDragged) return;
    const long long left = static_cast<long long>(stickerSlotsList.size()) - buildStickersCount - PlacedStickersCount - kCheatAllLeft;
    for (long long i = 0; i < left; ++i) {
        if (CurrentGameMechanicMode == GameMechanicMode::Normal) CheatSpawnByOne(false);
        else CheatReverseSpawnByOne(false);
    }
}

void GameController::CheatSpawnByOne(bool animate) {
    if (isStickerStillDragged) return;
    UI::StickerUI* cell = FirstUnfilledCell(stickerUIList);
    if (!cell) return;
    const int index = cell->StickerIndex;
    // A cell left over from an earlier batch may name a sticker placed already.
    if (IsSlotFilled(index) || !SetOf(index)) return;
    StickerSlot* slot = stickerSlotsList[static_cast<std::size_t>(index)].Get();
    engine::Ref<StickerPiece> piece(SpawnStickerPiece(index, true));
    if (!piece) return;
    currentDraggedStickerPiece = piece;
    piece->transform().SetPosition(slot->transform().position());
    cell->Hide();
    cell->SetIsFilled();
    SetStickerSlotToFilled(*piece, index, animate);
    // Under a nested book's slot the piece takes the book's size from its parent.
    Items::Book* owner = slot->BookParent();
    if (piece && owner && owner != mainBook.Get()) piece->transform().SetLocalScale({1, 1, 1});
    currentDraggedStickerPiece.Reset();
}

void GameController::CheatReverseSpawnByOne(bool animate) {
    if (!animate && animateSpawnStickersUIImmediateCount > 0) return;
    UI::StickerUI* cell = FirstUnfilledCell(stickerUIList);
    if (!cell) return;
    const int index = cell->StickerIndex;
    if (IsSlotFilled(index)) return;
    StickerSlot* slot = stickerSlotsList[static_cast<std::size_t>(index)].Get();
    StickerPiece* piece = slot->gameObject().GetComponentInChildren<StickerPiece>(true);
    if (!piece) return;
    cell->SetIsFilled();
    PeelStickerBackToBoardUI(*piece, index, animate);
}

}  // namespace Sticker
