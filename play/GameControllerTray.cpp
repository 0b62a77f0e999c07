// The tray: which stickers its three cells offer, batch by batch or refilled at once.
#include <algorithm>

#include "app/LevelScreens.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "foundation/helpers/TweenSequences.h"
#include "play/GameController.h"
#include "play/items/Book.h"
#include "play/items/StickerPiece.h"
#include "play/items/StickerSlot.h"
#include "play/ui/StickerUI.h"

namespace Sticker {

using Items::StickerSlot;
using UI::StickerUI;

namespace {
// Accepts a missing slot, piece or collider, so the tray code can call it without checks of its
// own.
void SetPieceColliderEnabled(StickerSlot* slot, bool on) {
    if (!slot) return;
    if (Items::StickerPiece* piece = slot->GetStickerPiece())
        if (auto* c = piece->Collider()) c->SetEnabled(on);
}
}  // namespace

// Null without a book or for an index out of range. The pointer goes into the book's vector, so it
// must not be kept across a change to that vector.
Items::Book::StickerSet* GameController::SetOf(int i) {
    if (!book || i < 0 || static_cast<std::size_t>(i) >= book->stickerSets.size()) return nullptr;
    return &book->stickerSets[static_cast<std::size_t>(i)];
}

// An index out of range or a missing slot counts as filled. Callers take true as nothing left to
// place here, which stops a click and lets the tray move on.
bool GameController::IsSlotFilled(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= stickerSlotsList.size()) return true;
    const auto& slot = stickerSlotsList[static_cast<std::size_t>(i)];
    return !slot || slot->IsFilled();
}

void GameController::SetupStickerUI() {
    // All drop triggers start switched off; in Collision mode a click turns on the one it needs.
    if (CurrentGameMechanicMode == GameMechanicMode::Normal && book)
        for (auto& set : book->stickerSets)
            if (set.collider) set.collider->SetEnabled(false);
    for (auto& cell : stickerUIList) {
        if (!cell) continue;
        // The old handlers go first, so running the setup again does not make one touch fire
        // twice.
        cell->OnClicked.RemoveAll(this);
        cell->OnDragged.RemoveAll(this);
        cell->OnReleased.RemoveAll(this);
        cell->OnClicked.Add([this](int i, int ui, engine::Vector2 p, bool over) { OnStickerClicked(i, ui, p, over); }, this);
        cell->OnDragged.Add([this](int i, engine::Vector2 p, bool over) { OnStickerDragged(i, p, over); }, this);
        cell->OnReleased.Add([this](int i, int ui, engine::Vector2 p, bool over) { OnStickerReleased(i, ui, p, over); }, this);
    }
}

// The index must lie within stickerSlotsList, as it is not checked here. A missing slot is allowed
// and gives null sprites.
void GameController::InitializeCell(StickerUI& cell, int i) {
    StickerSlot* slot = stickerSlotsList[static_cast<std::size_t>(i)].Get();
    const Items::Book::StickerSet* set = SetOf(i);
    if (set && set->customStickerUI)
        cell.InitializeWithCustomStickerUI(*set->customStickerUI, slot ? slot->ColoredSprite() : nullptr, i);
    else
        cell.Initialize(slot ? slot->OutlineSprite() : nullptr, slot ? slot->ColoredSprite() : nullptr, i);
}

void GameController::HideCustomCell(Items::Book::StickerSet& set) {
    if (!set.customStickerUI) return;
    if (auto* canvas = set.customStickerUI->gameObject().GetComponent<engine::Canvas>()) canvas->SetEnabled(false);
    set.customStickerUI->gameObject().SetActive(false);
}

// ---- batches

void GameController::SpawnStickersUI(const std::vector<engine::Ref<StickerUI>>& list) {
    // The cells are reset before the early return below, so a finished level leaves the tray
    // empty.
    const int cells = std::min(maxSpawnCount, static_cast<int>(list.size()));
    for (int k = 0; k < cells; ++k)
        if (list[static_cast<std::size_t>(k)]) list[static_cast<std::size_t>(k)]->ResetUI();
    if (IsFinished || maxSpawnCount < 1 || !book) return;
    const int count = static_cast<int>(std::min(book->stickerSets.size(), stickerSlotsList.size()));
    // Works on a copy: startStickerIndex stays at the batch's start, and HandleSpawnStickersUI is
    // what moves it on. With sticker 1 a build sticker and a start of 0, three cells get 0, 2 and
    // 3.
    int cursor = startStickerIndex;
    for (int k = 0; k < cells; ++k) {
        while (cursor < count && book->stickerSets[static_cast<std::size_t>(cursor)].isBuildSticker) ++cursor;
        // When the stickers run out, the remaining cells stay reset.
        if (cursor >= count) break;
        StickerUI* cell = list[static_cast<std::size_t>(k)].Get();
        if (cell) {
            InitializeCell(*cell, cursor);
            StickerSlot* slot = stickerSlotsList[static_cast<std::size_t>(cursor)].Get();
            const bool peel = CurrentGameMechanicMode == GameMechanicMode::Reverse;
            // The two mechanics mirror each other: in Normal a cell shows its sticker until it is
            // placed, in Reverse it stays hidden until its slot counts as filled. An unfilled
            // Reverse sticker also gets its piece's collider, so that it can be touched on the
            // page.
            if (IsSlotFilled(cursor)) {
                cell->SetIsFilled();
                peel ? cell->Show() : cell->Hide();
            } else if (peel) {
                cell->Hide();
                SetPieceColliderEnabled(slot, true);
            } else {
                cell->Show();
            }
        }
        // Advances even for a missing cell, so that cell's sticker is passed over in this batch.
        ++cursor;
    }
}

void GameController::HandleSpawnStickersUI() {
    // The next batch waits until each sticker on offer is placed.
    for (const auto& cell : stickerUIList)
        if (cell && !IsSlotFilled(cell->StickerIndex)) return;
    if (stickerUIList.size() < 3 || !stickerUIList[2] || !book) return;
    const int count = static_cast<int>(std::min(book->stickerSets.size(), stickerSlotsList.size()));
    // The third cell holds the highest index of a full batch, so the search goes on right after
    // it.
    startStickerIndex = stickerUIList[2]->StickerIndex + 1;
    while (startStickerIndex < count) {
        // Build stickers are never offered: the candidates skip them, as a batch's cursor does.
        std::vector<int> candidates;
        for (int c = startStickerIndex; c < count && candidates.size() < stickerUIList.size(); ++c)
            if (!book->stickerSets[static_cast<std::size_t>(c)].isBuildSticker) candidates.push_back(c);
        if (candidates.empty()) return;
        // A batch whose stickers are all filled already is stepped over; one open sticker is
        // enough to offer the batch.
        if (std::any_of(candidates.begin(), candidates.end(), [this](int c) { return !IsSlotFilled(c); })) {
            startStickerIndex = candidates.front();
            if (CurrentGameMechanicMode == GameMechanicMode::Reverse) HandleScaleOutbackStickerUIList();
            else SpawnStickersUI(stickerUIList);
            return;
        }
        // Past the last candidate, so each round makes progress: candidates 3, 5 and 6, all
        // filled, move the start to 7.
        startStickerIndex = candidates.back() + 1;
    }
}

void GameController::HandleScaleOutbackStickerUIList() {
    engine::Ref<GameController> self(this);
    // In Reverse the new batch is built in the dummy cells first and then carried over to the real
    // ones. The HUD may run this later, so the controller is checked again.
    auto fill = [self] {
        GameController* gc = self.Get();
        if (!gc) return;
        gc->SpawnStickersUI(gc->dummyStickerUIList);
        gc->MigrateDummyToRealStickerUIListByScaleOutback();
        if (InGameUIController* hud = InGameUIController::Instance()) hud->HideContentDummy();
    };
    if (InGameUIController* hud = InGameUIController::Instance()) hud->SetupContentDummyOnRightSide(fill);
    else fill();
}

void GameController::MigrateDummyToRealStickerUIListByScaleOutback() {
    engine::Sequence& s = TweenSequences::Initialize(sequenceSpawnStickersUI);
    engine::Ref<GameController> self(this);
    s.OnStart([self] {
        GameController* gc = self.Get();
        if (!gc) return;
        for (auto& cell : gc->stickerUIList)
            if (cell) cell->ResetUI();
        // The cast turns a negative index into a huge number, so the one comparison rejects both
        // ends. The pieces' colliders stay off until their own cell has its turn in the sequence.
        for (auto& dummy : gc->dummyStickerUIList)
            if (dummy && static_cast<std::size_t>(dummy->StickerIndex) < gc->stickerSlotsList.size())
                SetPieceColliderEnabled(gc->stickerSlotsList[static_cast<std::size_t>(dummy->StickerIndex)].Get(), false);
    });
    const std::size_t n = std::min(dummyStickerUIList.size(), stickerUIList.size());
    for (std::size_t k = 0; k < n; ++k) {
        StickerUI* dummy = dummyStickerUIList[k].Get();
        StickerUI* cell = stickerUIList[k].Get();
        if (!dummy || !cell || dummy->StickerIndex < 0 ||
            static_cast<std::size_t>(dummy->StickerIndex) >= stickerSlotsList.size())
            continue;
        // The index is copied here because the dummy cell may change before the callback runs.
        const int i = dummy->StickerIndex;
        InitializeCell(*cell, i);
        engine::Ref<StickerUI> target(cell);
        // The cells follow each other at 0.05 s: the first at 0, the second at 0.05 and the third
        // at 0.1. Whether the slot is filled is asked at that moment, not when the sequence is
        // built.
        s.InsertCallback(0.05f * static_cast<float>(k), [self, target, i] {
            GameController* gc = self.Get();
            StickerUI* c = target.Get();
            if (!gc || !c) return;
            const bool peel = gc->CurrentGameMechanicMode == GameMechanicMode::Reverse;
            if (gc->IsSlotFilled(i)) {
                c->SetIsFilled();
                peel ? c->ShowByScaleOutback() : c->HideByScaleOutback();
            } else if (peel) {
                c->HideByScaleOutback();
                SetPieceColliderEnabled(gc->stickerSlotsList[static_cast<std::size_t>(i)].Get(), true);
            } else {
                c->ShowByScaleOutback();
            }
        });
    }
}

// ---- immediate refill

void GameController::SpawnStickersUIImmediate(bool isFirstSpawn) {
    if (!book) return;
    // With no stickers this is -1, and none of the loops on the index run.
    const int last = static_cast<int>(std::min(book->stickerSets.size(), stickerSlotsList.size())) - 1;
    auto isBuild = [this](int i) { return book->stickerSets[static_cast<std::size_t>(i)].isBuildSticker; };
    if (isFirstSpawn) {
        for (auto& ref : stickerUIList) {
            StickerUI* cell = ref.Get();
            if (!cell) continue;
            cell->ResetUI();
            while (currentStickerSpawnIndex <= last && IsSlotFilled(currentStickerSpawnIndex)) ++currentStickerSpawnIndex;
            // The index is not moved past a build sticker, so this cell and the ones after it stay
            // reset.
            if (currentStickerSpawnIndex > last || isBuild(currentStickerSpawnIndex)) continue;
            InitializeCell(*cell, currentStickerSpawnIndex);
            ShowStickerUI(*cell);
            ++currentStickerSpawnIndex;
        }
        return;
    }
    // A sticker counts as offered while an unfilled cell holds it, which keeps the refill from
    // showing it twice.
    auto offered = [this](int c) {
        return std::any_of(stickerUIList.begin(), stickerUIList.end(),
                           [c](const engine::Ref<StickerUI>& cell) { return cell && !cell->IsFilled && cell->StickerIndex == c; });
    };
    while (currentStickerSpawnIndex <= last) {
        if (IsSlotFilled(currentStickerSpawnIndex) || offered(currentStickerSpawnIndex)) {
            ++currentStickerSpawnIndex;
            continue;
        }
        // Only cells marked filled are reused, the others keep their sticker. With 0, 1 and 2 on
        // offer, 1 just placed and the index at 3, the free cell takes 3 and sorting gives 0, 2,
        // 3.
        for (auto& ref : stickerUIList) {
            StickerUI* cell = ref.Get();
            if (!cell || !cell->IsFilled) continue;
            if (currentStickerSpawnIndex > last || isBuild(currentStickerSpawnIndex)) continue;
            InitializeCell(*cell, currentStickerSpawnIndex);
            ShowStickerUI(*cell);
            ++currentStickerSpawnIndex;
        }
        SortStickerUI();
        return;
    }
    // No sticker is left to offer: unused cells are marked filled, so the sort moves them behind
    // those still in play.
    for (auto& cell : stickerUIList)
        if (cell && !cell->IsFilled && !cell->ShownInBoardUI()) cell->SetIsFilled();
    SortStickerUI();
}

void GameController::SortStickerUI() {
    std::stable_sort(stickerUIList.begin(), stickerUIList.end(), [](const engine::Ref<StickerUI>& a, const engine::Ref<StickerUI>& b) {
        // Missing cells sort last, and two missing ones compare as equal, which keeps the ordering
        // valid for the sort.
        if (!a || !b) return static_cast<bool>(a) && !b;
        return a->StickerIndex < b->StickerIndex;
    });
    // A stable partition keeps the index order within each group: 4 filled, 2 and 3 open becomes
    // 2, 3, 4.
    std::stable_partition(stickerUIList.begin(), stickerUIList.end(),
                          [](const engine::Ref<StickerUI>& c) { return c && !c->IsFilled; });
    for (std::size_t k = 0; k < stickerUIList.size(); ++k) {
        StickerUI* cell = stickerUIList[k].Get();
        if (!cell) continue;
        // On-screen order must match the list, because the click handlers and ShowReverseStickerUI
        // use a cell's position as an index into stickerUIList.
        cell->transform().SetSiblingIndex(static_cast<int>(k));
        cell->UpdateUIIndex();
        // Reset comes after the partition, which still needed to know which cells were filled.
        if (cell->IsFilled) cell->ResetUI();
    }
}

// ---- looks and queries

void GameController::ShowStickerUI(StickerUI& cell) {
    if (CurrentGameMechanicMode == GameMechanicMode::Reverse) ShowReverseStickerUI(cell);
    else cell.Show();
}

void GameController::ShowNormalStickerUI(StickerUI& cell) { cell.Show(); }

void GameController::ShowReverseStickerUI(StickerUI& cell) {
    cell.Hide();
    // The sticker is found through the cell's place among its siblings, so this depends on the
    // order SortStickerUI sets.
    const int k = cell.transform().GetSiblingIndex();
    if (k < 0 || static_cast<std::size_t>(k) >= stickerUIList.size() || !stickerUIList[static_cast<std::size_t>(k)]) return;
    const int i = stickerUIList[static_cast<std::size_t>(k)]->StickerIndex;
    if (i >= 0 && static_cast<std::size_t>(i) < stickerSlotsList.size())
        SetPieceColliderEnabled(stickerSlotsList[static_cast<std::size_t>(i)].Get(), true);
}

void GameController::HideStickerUI(int k) {
    if (CurrentGameMechanicMode == GameMechanicMode::Reverse) HideReverseStickerUI(k);
    else HideNormalStickerUI(k);
}

void GameController::HideNormalStickerUI(int k) {
    if (k < 0 || static_cast<std::size_t>(k) >= stickerUIList.size() || !stickerUIList[static_cast<std::size_t>(k)]) return;
    stickerUIList[static_cast<std::size_t>(k)]->SetIsFilled();
    stickerUIList[static_cast<std::size_t>(k)]->Hide();
}

// The reverse of the normal case: the cell is marked filled and then shown, because here it
// displays a sticker once it is done.
void GameController::HideReverseStickerUI(int k) {
    if (k < 0 || static_cast<std::size_t>(k) >= stickerUIList.size() || !stickerUIList[static_cast<std::size_t>(k)]) return;
    stickerUIList[static_cast<std::size_t>(k)]->SetIsFilled();
    stickerUIList[static_cast<std::size_t>(k)]->Show();
}

bool GameController::IsAllActiveStickersUIFilled() const {
    // Missing cells count as filled, and an empty list gives true.
    return std::all_of(stickerUIList.begin(), stickerUIList.end(), [](const engine::Ref<StickerUI>& c) { return !c || c->IsFilled; });
}

bool GameController::IsFieldEmpty() const {
    // Missing slots are ignored, so a list without any slot counts as an empty field.
    return std::none_of(stickerSlotsList.begin(), stickerSlotsList.end(), [](const engine::Ref<StickerSlot>& s) { return s && s->IsFilled(); });
}

StickerSlot* GameController::GetRelatedStickerSlot(const StickerUI& cell) const {
    // Null without a book; PowerupHint relies on that to refuse the hint.
    return book ? book->GetRelatedStickerSlot(cell.StickerIndex) : nullptr;
}

}  // namespace Sticker
