/*
 * Drives one strip through locked, unlocked and coloured. The set-up code registers slots with
 * AddStickerSlot, then calls UpdateComicStripForFirstTime, which prepares the pictures, builds the
 * frame and applies the lock. From then on each sticker placed in the level arrives through the
 * GameController event, and is counted here if its slot belongs to the strip and then checked
 * against the unlock threshold. The last own slot starts a coroutine that pauses the level, frames
 * the picture, waits for the reveal and resumes. SetupComplete jumps to the coloured state for
 * restored progress, without camera or reveal.
 */
#include "play/ComicStripController.h"

#include <algorithm>
#include <string>

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "play/CameraController.h"
#include "play/GameController.h"
#include "play/RevealController.h"
#include "play/SoundController.h"
#include "play/items/Background.h"
#include "play/items/StickerSlot.h"

namespace Sticker {

void ComicStripController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("worldCanvas", worldCanvas);
    fields.ReadRef("textProgress", textProgress);
    fields.ReadRef("progressBar", progressBar);
    fields.ReadRefs("stripLockedBackgrounds", stripLockedBackgrounds);
    fields.ReadRefs("stripCompleteBackgrounds", stripCompleteBackgrounds);
    fields.ReadRef("revealController", revealController);
    fields.ReadRef("particleTransition", particleTransition);
    fields.ReadRef("spriteBorderBlack", spriteBorderBlack);
}

void ComicStripController::OnStarted() {
    // The event's int is used as the index of the sticker just placed, not as a count; it is
    // looked up among this strip's slots. The second argument is the owner that RemoveAll uses in
    // OnRemoved, and without that removal the lambda would keep a dangling this.
    if (GameController* gc = GameController::Instance())
        gc->onPlacedStickersCountChanged.Add([this](int i) { ComicStripController_UpdateComicStrip(i); }, this);
}

void ComicStripController::OnRemoved() {
    if (GameController* gc = GameController::Instance()) gc->onPlacedStickersCountChanged.RemoveAll(this);
}

void ComicStripController::AddStickerSlot(Items::StickerSlot& stickerSlot) {
    // Slots are keyed by sticker index, so registering an index twice replaces the slot and the
    // map's size stays the number of distinct stickers needed to complete the strip.
    stickerSlotsDict[stickerSlot.StickerIndex()] = &stickerSlot;
}

void ComicStripController::UpdateComicStripForFirstTime() {
    InitializeBackgrounds();
    GenerateBlackBorder();
    HandleUnlockComicStrip();
}

std::vector<Items::Background*> ComicStripController::GetBackgrounds() const {
    std::vector<Items::Background*> out;
    for (const auto& b : stripLockedBackgrounds)
        if (b) out.push_back(b.Get());
    // Starts at 1 because element 0 is the base picture, which is left out.
    for (std::size_t i = 1; i < stripCompleteBackgrounds.size(); ++i)
        if (stripCompleteBackgrounds[i]) out.push_back(stripCompleteBackgrounds[i].Get());
    return out;
}

void ComicStripController::ComicStripController_UpdateComicStrip(int stickerIndex) {
    HandleStickerPlacedInsideComicStrip(stickerIndex);
    HandleUnlockComicStrip();
}

// The unlock is a one-way latch driven by the level-wide count, not by this strip's own. With
// unlockAt 12, a count of 11 only refreshes the label to "11/12" and the bar; 12 reveals the
// slots, swaps covers for pictures and hides the canvas. Later calls return at once. Without a
// GameController the count is taken as 0.
void ComicStripController::HandleUnlockComicStrip() {
    if (isUnlocked) return;
    GameController* gc = GameController::Instance();
    const int placed = gc ? gc->PlacedStickersCount : 0;
    UpdateText(placed);
    UpdateProgressBar(placed);
    if (placed < comicStrip.unlockAt) {
        // Slots are hidden only on the first pass; later calls below the threshold find them
        // hidden already.
        if (isFirstSetup)
            for (auto& [index, slot] : stickerSlotsDict)
                if (slot) slot->HideSticker();
    } else {
        for (auto& [index, slot] : stickerSlotsDict)
            if (slot) slot->RevealSticker();
        isUnlocked = true;
        SetBackgroundsActive(stripLockedBackgrounds, false);
        SetBackgroundsActive(stripCompleteBackgrounds, true);
        Hide();
    }
    // The flag drops on the first pass whether or not the strip opened, but the covers are shown
    // only if it is still locked: Show also switches the complete pictures off, which would undo
    // an unlock made just above.
    if (isFirstSetup) {
        isFirstSetup = false;
        if (!isUnlocked) Show();
    }
}

void ComicStripController::HandleStickerPlacedInsideComicStrip(int stickerIndex) {
    if (!stickerSlotsDict.contains(stickerIndex)) return;
    ++placedStickersCount;
    // Testing for equality starts the completion once, on the sticker that brings the count to the
    // number of slots: with 5 slots, on the fifth. The count must therefore start from the
    // restored value that SetupComplete sets.
    if (placedStickersCount == static_cast<int>(stickerSlotsDict.size())) CompleteComicStrip();
}

void ComicStripController::CompleteComicStrip() {
    SetBackgroundsActive(stripCompleteBackgrounds, true);
    // The reveal controller gets its pictures before the routine starts, because the routine later
    // runs AnimateFill on it and waits for those pictures.
    if (revealController) {
        std::vector<Items::Background*> pictures;
        for (auto& b : stripCompleteBackgrounds)
            if (b) pictures.push_back(b.Get());
        revealController->SetupRevealControllerBasedOnBackgrounds(pictures);
    }
    StartRoutine(CompleteRoutine());
}

engine::Routine ComicStripController::CompleteRoutine() {
    if (GameController* gc = GameController::Instance()) gc->PauseGame();
    CameraController* camera = CameraController::Instance();
    if (isLastComicStrip) {
        if (SoundController* sound = SoundController::Instance()) sound->PlayComplete2xSFX();
        if (camera) camera->SetFinishedCamera(kFinishedCameraSeconds);
    } else if (camera && !stripCompleteBackgrounds.empty() && stripCompleteBackgrounds.front()) {
        camera->SetFinishedCameraBasedOnBackground(*stripCompleteBackgrounds.front());
    }
    // Gives the camera a second to move before the colouring starts. Both framings above share
    // this wait, though the last strip's is given two seconds.
    co_await engine::WaitForSeconds{kFramingSeconds};
    // A local copy of the reference lives in the coroutine's frame, so the lambda below can
    // capture it by reference across the wait. If the reveal controller is destroyed meanwhile,
    // the reference turns null and the wait ends instead of leaving the level paused.
    if (engine::Ref<RevealController> reveal = revealController) {
        reveal->StartRoutine(reveal->AnimateFill(particleTransition.Get(), engine::SpriteMaskInteraction::VisibleOutsideMask,
                                                 kRevealSeconds));
        auto revealed = [&reveal] { return !reveal || reveal->IsAllBackgroundRevealed(); };
        co_await engine::Until(revealed);
    }
    // The last sticker of the last strip also won the level: the win took the board's input and
    // the blimp away for good, and resuming would hand them back.
    GameController* gc = GameController::Instance();
    if (gc && !gc->HasSimulationCompleted) gc->UnpauseGame();
}

void ComicStripController::InstantCompleteComicStrip() {
    SetBackgroundsActive(stripLockedBackgrounds, false);
    SetBackgroundsActive(stripCompleteBackgrounds, true);
    for (auto& b : stripCompleteBackgrounds)
        if (b) b->UpdateMaterial(1);
}

// In an unfinished level the filled slots are counted, so that later placings continue from there:
// 3 of 5 filled leaves two to go. In a finished level all slots count as placed without being
// asked.
void ComicStripController::SetupComplete() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    const int slots = static_cast<int>(stickerSlotsDict.size());
    if (gc->PlacedStickersCount < gc->MaxPlacedStickersCount) {
        placedStickersCount = static_cast<int>(std::count_if(stickerSlotsDict.begin(), stickerSlotsDict.end(),
                                                             [](const auto& e) { return e.second && e.second->IsFilled(); }));
        if (placedStickersCount == slots) InstantCompleteComicStrip();
    } else {
        placedStickersCount = slots;
        InstantCompleteComicStrip();
    }
}

void ComicStripController::InitializeBackgrounds() {
    for (auto& b : stripLockedBackgrounds)
        if (b) b->Initialize(false);
    // Only the base picture, at index 0, is initialised with true.
    for (std::size_t i = 0; i < stripCompleteBackgrounds.size(); ++i)
        if (stripCompleteBackgrounds[i]) stripCompleteBackgrounds[i]->Initialize(i == 0);
}

void ComicStripController::GenerateBlackBorder() {
    Items::Background* base = stripCompleteBackgrounds.empty() ? nullptr : stripCompleteBackgrounds.front().Get();
    engine::SpriteRenderer* picture = base ? base->Renderer() : nullptr;
    if (!spriteBorderBlack || !picture || !picture->sprite) return;
    // The copy is parented to the strip and activated explicitly, so the template itself may stay
    // inactive in the scene.
    engine::GameObject& made = engine::Instantiate(spriteBorderBlack->gameObject(), &transform(), false);
    made.SetActive(true);
    const engine::Vector3 at = base->transform().position();
    made.transform().SetPosition({at.x, at.y, 0.5f});
    auto* frame = made.GetComponent<engine::SpriteRenderer>();
    const engine::Vector2 size = picture->sprite->WorldSize();
    const engine::Vector3 scale = base->transform().localScale();
    frame->drawMode = engine::SpriteDrawMode::Sliced;
    // Sizes the frame to the picture as scaled: a sprite of 4 by 3 units at scale 2 gives 8 by 6.
    // Sliced mode, set first, makes the renderer use this size rather than stretch the border.
    frame->size = {size.x * scale.x, size.y * scale.y};
    GameController* gc = GameController::Instance();
    frame->sortingOrder = (gc ? gc->GetHighSortingOrder() : 0) + 2;
    border_ = frame;
}

void ComicStripController::UpdateText(int placed) {
    if (textProgress) textProgress->text = std::to_string(placed) + "/" + std::to_string(comicStrip.unlockAt);
}

void ComicStripController::UpdateProgressBar(int placed) {
    if (!progressBar) return;
    // A strip open from the start has nothing to count towards.
    const float value = comicStrip.unlockAt > 0 ? static_cast<float>(placed) / static_cast<float>(comicStrip.unlockAt) : 1.0f;
    // The count is level-wide and can pass the threshold, so 15 of 12 is held at a full bar, while
    // 3 of 12 gives 0.25.
    progressBar->SetValue(std::clamp(value, 0.0f, 1.0f));
}

void ComicStripController::Show() {
    if (worldCanvas) worldCanvas->gameObject().SetActive(true);
    SetBackgroundsActive(stripLockedBackgrounds, true);
    SetBackgroundsActive(stripCompleteBackgrounds, false);
}

// Hides only the label and bar; callers switch the backgrounds themselves.
void ComicStripController::Hide() {
    if (worldCanvas) worldCanvas->gameObject().SetActive(false);
}

void ComicStripController::SetBackgroundsActive(const std::vector<engine::Ref<Items::Background>>& list, bool active) {
    for (const auto& b : list)
        if (b) b->gameObject().SetActive(active);
}

}  // namespace Sticker
