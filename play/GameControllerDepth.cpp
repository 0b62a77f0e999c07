// Depth bands: while a placed sticker's peel mesh bends, the page's items step back or forward
// by how their sorting order compares with its slot's, so the mesh never cuts through them.
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "play/GameController.h"
#include "play/items/Background.h"
#include "play/items/Book.h"
#include "play/items/StickerSlot.h"

namespace Sticker {

using Items::Background;
using Items::StickerSlot;

namespace {
// Shifts the local z of backgrounds, slots and foreign stickers around one chosen slot, and later
// sets slots and backgrounds back to zero. UpdateStickersZPosition runs four passes over different
// groups of items; each pass reads the sorting order of slot i anew and turns the comparison into
// a fixed offset that shrinks as an item's order rises. While a nested book is open, its items use
// zero, kFront and kFarFront where the main page uses kBehind, zero and kFront.
constexpr float kBehind = 7, kFront = -7, kFarFront = -15;

void SetLocalZ(engine::Transform& t, float z) {
    const engine::Vector3 p = t.localPosition();
    t.SetLocalPosition({p.x, p.y, z});
}

// Below o: `below`; equal: `equal`; above: `above`.
float Band(int order, int o, float below, float equal, float above) { return order < o ? below : (order > o ? above : equal); }

// Each background takes the band of its order; an equal order keeps the one before it.
void RunningBands(const std::vector<Background*>& list, std::size_t from, int o) {
    // Zero holds until the first background whose order differs from o. With o = 5, the orders 5,
    // 3, 5, 8 give z 0, 7, 7, -7.
    float z = 0;
    for (std::size_t k = from; k < list.size(); ++k) {
        const int order = list[k]->GetSortingOrder();
        if (order != o) z = order < o ? kBehind : kFront;
        SetLocalZ(list[k]->transform(), z);
    }
}

// The search begins at the slot's parent object, not at the slot; a slot with no parent, or with
// no book above it, counts as the main book's.
Items::Book* OwnBook(const StickerSlot& slot, Items::Book* mainBook) {
    engine::GameObject* parent = slot.gameObject().parentObject();
    if (Items::Book* b = parent ? parent->GetComponentInParent<Items::Book>() : nullptr) return b;
    return mainBook;
}
}  // namespace

void GameController::UpdateStickersZPosition(int i) {
    UpdateComicStripBackgroundsZPosition(i);
    UpdateCurrentNestedBookZPosition(i);
    UpdateStickerSlotsZPosition(i);
    UpdateMainBookZPosition(i);
}

void GameController::UpdateComicStripBackgroundsZPosition(int i) {
    // A negative i becomes a huge value in the cast and fails the range check too, so a bad index
    // moves nothing.
    if (comicStripBackgrounds.empty() || static_cast<std::size_t>(i) >= stickerSlotsList.size() || !stickerSlotsList[i]) return;
    std::vector<Background*> list;
    for (auto& b : comicStripBackgrounds)
        if (b) list.push_back(b.Get());
    RunningBands(list, 0, stickerSlotsList[i]->GetSortingOrder());
}

void GameController::UpdateCurrentNestedBookZPosition(int i) {
    Items::Book* nested = currentNestedBook.Get();
    if (!nested || static_cast<std::size_t>(i) >= stickerSlotsList.size() || !stickerSlotsList[i]) return;
    const int o = stickerSlotsList[i]->GetSortingOrder();
    auto backgrounds = nested->Backgrounds();
    // The background at index 0 keeps its z. Nothing here steps back: with o = 4, the orders 3, 4
    // and 6 give 0, -7 and -15.
    for (std::size_t k = 1; k < backgrounds.size(); ++k)
        SetLocalZ(backgrounds[k]->transform(), Band(backgrounds[k]->GetSortingOrder(), o, 0, kFront, kFarFront));
    for (auto& r : nested->nestedForeignStickers)
        if (r) SetLocalZ(r->transform(), Band(r->sortingOrder, o, 0, kFront, kFarFront));
}

void GameController::UpdateStickerSlotsZPosition(int i) {
    if (static_cast<std::size_t>(i) >= stickerSlotsList.size() || !stickerSlotsList[i]) return;
    const int o = stickerSlotsList[i]->GetSortingOrder();
    if (Items::Book* nested = currentNestedBook.Get()) {
        // If slot i is not in the open nested book's sets, the loop below puts every slot at zero.
        bool inNested = false;
        for (const auto& set : nested->stickerSets)
            if (set.stickerSlot && set.stickerSlot->StickerIndex() == i) inNested = true;
        for (auto& slot : stickerSlotsList) {
            if (!slot) continue;
            float z = 0;
            // Slot i steps to -7 and a slot of higher order to -15; another slot of equal order
            // stays at 0.
            if (inNested) z = slot->StickerIndex() == i ? kFront : (slot->GetSortingOrder() > o ? kFarFront : 0);
            SetLocalZ(slot->transform(), z);
        }
        return;
    }
    for (auto& slot : stickerSlotsList) {
        // Slots under another book are skipped and keep the z they have.
        if (!slot || OwnBook(*slot, mainBook.Get()) != mainBook.Get()) continue;
        const int order = slot->GetSortingOrder();
        float z = Band(order, o, kBehind, 0, kFront);
        // A filled neighbour of equal order goes in front of slot i, -7 against 0, while an empty
        // one shares its zero.
        if (order == o && slot->IsFilled() && slot->StickerIndex() != i) z = kFront;
        if (order < o) slot->PauseShineEffect();
        SetLocalZ(slot->transform(), z);
    }
}

void GameController::UpdateMainBookZPosition(int i) {
    Items::Book* page = mainBook.Get();
    if (!page || static_cast<std::size_t>(i) >= stickerSlotsList.size() || !stickerSlotsList[i]) return;
    const int o = stickerSlotsList[i]->GetSortingOrder();
    auto backgrounds = page->Backgrounds();
    // Index 0 stays put and does not feed the running band: with o = 5, the orders 2 and 5 leave
    // the second background at 0, not 7.
    if (backgrounds.size() >= 2) RunningBands(backgrounds, 1, o);
    for (auto& r : page->nestedForeignStickers)
        if (r) SetLocalZ(r->transform(), Band(r->sortingOrder, o, kBehind, 0, kFront));
}

void GameController::ResetStickersZPosition() {
    for (auto& slot : stickerSlotsList) {
        if (!slot) continue;
        SetLocalZ(slot->transform(), 0);
        // Ends the pause set in UpdateStickerSlotsZPosition, unless a nested book is still open.
        if (!currentNestedBook) slot->ContinueShineEffect();
    }
    if (mainBook) {
        auto backgrounds = mainBook->Backgrounds();
        for (std::size_t k = 1; k < backgrounds.size(); ++k) SetLocalZ(backgrounds[k]->transform(), 0);
    }
    for (auto& b : comicStripBackgrounds)
        if (b) SetLocalZ(b->transform(), 0);
}

int GameController::GetHighSortingOrder() const { return book ? book->content.highSortingOrder : 0; }

// The flag picks both sprite and visibility: false puts in the white sprite and also turns the
// renderer off.
void GameController::SetStickerSlotsToColored(bool value) {
    for (auto& slot : stickerSlotsList) {
        if (!slot) continue;
        engine::SpriteRenderer* r = slot->SpriteRenderer();
        Items::Book::StickerSet* set = SetOf(slot->StickerIndex());
        if (!r || !set) continue;
        r->sprite = value ? set->color : set->white;
        r->SetEnabled(value);
    }
}

}  // namespace Sticker
