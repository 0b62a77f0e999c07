// Nested books: opening one over the board at a fixed place of the screen, closing it, its
// completion (reveal, optional custom animation, then it closes by itself), and what tutorials
// and slots ask about books.
#include <algorithm>
#include <array>

#include "app/LevelScreens.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/device/Device.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/kvt/KvtController.h"
#include "play/CameraController.h"
#include "play/CurrencyEffectInBoardController.h"
#include "play/CustomNestedCompleteController.h"
#include "play/GameController.h"
#include "play/InteractableStickerAnimation.h"
#include "play/MarkController.h"
#include "play/RevealController.h"
#include "play/SoundController.h"
#include "play/items/Book.h"
#include "play/items/StickerPiece.h"
#include "play/items/StickerSlot.h"

namespace Sticker {

namespace {
constexpr float kOpenStartScale = 0.01f;
constexpr float kOpenOvershoot = 2;
constexpr float kLandscapeFramingDrop = 1.5f;
constexpr float kBuildFramingDuration = 1;
}  // namespace

// Gives the world point where an open nested book sits. The target is half the screen width
// (integer division, so a width of 1081 gives 540) and a fixed share of the height less an offset,
// converted through the camera. OpenNestedBook uses it once and UpdateNestedBookPosition repeats
// it per frame, so the book stays put on screen when the camera changes.
engine::Vector3 GameController::NestedBookScreenPosition() const {
    CameraController* camera = CameraController::Instance();
    engine::Camera* view = camera && camera->cam ? camera->cam.Get() : engine::Camera::main();
    const float x = static_cast<float>(engine::Screen::width() / 2);
    const float y = kNestedScreenHeightShare * static_cast<float>(engine::Screen::height()) - kNestedScreenYOffset;
    // With no camera there is nothing to convert with, so the result is in pixels, not world
    // units.
    if (!view) return {x, y, 0};
    engine::Vector3 p = view->ScreenToWorldPoint({x, y, view->nearClipPlane});
    // The converted depth is dropped, which puts the book on the z = 0 plane.
    p.z = 0;
    return p;
}

// Works from InitialScale rather than the book's current scale, so calling it on each frame does
// not compound. With an initial scale of (0.5, 0.5, 1) and a camera factor of 2 the result is (1,
// 1, 1); z is left alone.
engine::Vector3 GameController::NestedBookScreenScale(const Items::Book& nested) const {
    CameraController* camera = CameraController::Instance();
    const float k = camera ? camera->GetDifferentCameraSizeToScale() : 1;
    const engine::Vector3 s = nested.InitialScale();
    return {s.x * k, s.y * k, s.z};
}

// Both refusals come before CloseNestedBook, so a request that is turned down leaves the book
// already on screen open. onComplete is not called for a refused request; it runs when the opening
// tween completes.
void GameController::OpenNestedBook(int stickerIndex, std::function<void()> onComplete) {
    if (IsShowingInGameUI()) return;
    Items::Book* nested = NestedBookOf(stickerIndex);
    if (!nested) return;
    // One book at a time: the one on screen goes first, so the completion closes the right one.
    CloseNestedBook();

    // Tray input stays off while the book grows; the tween's completion turns it back on.
    isStickerUIInputEnabled = false;
    // Happens once, at the first opening after the flag was set: the piece gets its slot's sorting
    // order back, which undoes the raise made by BuildStickerTutorial. NestedBookOf has already
    // checked stickerIndex against book, so the indexing here needs no second check.
    if (firstPlacedStickerInteractable) {
        if (Items::StickerSlot* slot = book->stickerSets[static_cast<std::size_t>(stickerIndex)].stickerSlot.Get())
            if (Items::StickerPiece* piece = slot->GetStickerPiece()) piece->SetSortingOrder(slot->GetSortingOrder());
        onFirstStickerInteractableClicked.Invoke();
        firstPlacedStickerInteractable = false;
    }

    // Must be set before the tween starts: UpdateNestedBookPosition skips a scaling book, and
    // without the flag it would write the full scale over the tween on the next frame. The index
    // and the book are stored before the event, so listeners already see the new state.
    isScalingNestedBook = true;
    currentNestedBookStickerIndex = stickerIndex;
    currentNestedBook = nested;
    nested->transform().SetLocalScale({kOpenStartScale, kOpenStartScale, kOpenStartScale});
    nested->gameObject().SetActive(true);
    onNestedBookOpened.Invoke(stickerIndex);

    // The per-frame placement is suspended while the book scales, so the position has to be set
    // here once.
    nested->transform().SetPosition(NestedBookScreenPosition());
    engine::Ref<GameController> self(this);
    engine::DOScale(nested->transform(), NestedBookScreenScale(*nested), kNestedOpenDuration)
        .SetEase(engine::Ease::OutBack, kOpenOvershoot)
        .OnComplete([self, onComplete] {
            // The caller's callback runs before the controller is checked, so it is called even if
            // the controller is gone by then. It also runs while isScalingNestedBook is still
            // true.
            if (onComplete) onComplete();
            if (!self) return;
            self->isStickerUIInputEnabled = true;
            self->isScalingNestedBook = false;
        });

    nested->SetCloseButtonEnabled(true);
    // The board must not pan behind the open book. The drag flag is cleared too, because
    // HandleTouchSticker takes a set flag for a pan and would swallow the next release.
    if (CameraController* camera = CameraController::Instance()) {
        camera->SetInputEnabled(false);
        camera->IsDragging = false;
    }
    MoveBoardOverlaysToNestedLayer(true);
}

// Moves what is drawn over the board to the layer that fits the open or closed state. The dragged
// piece is passed no flag; both callers have already changed currentNestedBook when they get here.
void GameController::MoveBoardOverlaysToNestedLayer(bool nested) {
    if (Items::StickerPiece* dragged = currentDraggedStickerPiece.Get()) dragged->UpdateSortingLayer();
    if (InGameUIController* hud = InGameUIController::Instance()) hud->UpdateSortingLayer(nested);
    if (CurrencyEffectInBoardController* flights = CurrencyEffectInBoardController::Instance()) flights->UpdateSortingLayer(nested);
    if (MarkController* marks = MarkController::Instance())
        marks->UpdateSortingLayer(nested ? SortingLayerNestedBook : SortingLayerDefault);
}

// Does nothing when no book is open, so OpenNestedBook can call it without asking first. The
// background reset and the closed event come first because they need currentNestedBook and its
// index, which are cleared further down.
void GameController::CloseNestedBook() {
    Items::Book* nested = currentNestedBook.Get();
    if (!nested) return;
    ResetNestedBackgroundPosition();
    onNestedBookClosed.Invoke(currentNestedBookStickerIndex);
    // A book closed while it still scales open must not be grown back by its tween.
    engine::DOKill(nested->transform());
    isScalingNestedBook = false;
    nested->gameObject().SetActive(false);
    currentNestedBook.Reset();
    // 0 is also a valid sticker index, so whether a book is open must be read from
    // currentNestedBook and not from this field.
    currentNestedBookStickerIndex = 0;
    if (CameraController* camera = CameraController::Instance()) camera->SetInputEnabled(true);
    MoveBoardOverlaysToNestedLayer(false);
    // Closing the book ends a running nested tutorial, while HasNestedTutorial keeps its value.
    if (HasNestedTutorial && IsTutorialNestedRunning) IsTutorialNestedRunning = false;
}

// Null means no board book, an index out of range, or a sticker that holds no nested book. The
// negative test must come before the cast, which would turn -1 into a huge unsigned number.
Items::Book* GameController::NestedBookOf(int stickerIndex) const {
    if (!book || stickerIndex < 0 || static_cast<std::size_t>(stickerIndex) >= book->stickerSets.size()) return nullptr;
    return book->stickerSets[static_cast<std::size_t>(stickerIndex)].nestedBook.Get();
}

void GameController::ResetNestedBackgroundPosition() {
    Items::Book* nested = currentNestedBook.Get();
    if (!nested) return;
    auto backgrounds = nested->Backgrounds();
    // Starts at 1, so the first background keeps its depth; the others go back to local z = 0 with
    // x and y unchanged.
    for (std::size_t k = 1; k < backgrounds.size(); ++k) {
        engine::Vector3 p = backgrounds[k]->transform().localPosition();
        p.z = 0;
        backgrounds[k]->transform().SetLocalPosition(p);
    }
}

void GameController::SetNestedBookOnFilled() {
    if (IsNestedBookComplete()) OnNestedBookComplete();
}

bool GameController::IsNestedBookComplete() const {
    const Items::Book* nested = currentNestedBook.Get();
    return nested && nested->IsCompleted();
}

void GameController::OnNestedBookComplete() { StartRoutine(NestedBookCompleteRoutine()); }

// Runs over many frames, during which the book may be destroyed, so it holds its own reference and
// tests it again after the waits. It does not rely on currentNestedBook still being the same book.
engine::Routine GameController::NestedBookCompleteRoutine() {
    engine::Ref<Items::Book> nested = currentNestedBook;
    if (!nested) co_return;
    IsNestedBookRevealing = true;
    // The counters are for the fill branch below, which expects one finished fill per background:
    // three backgrounds mean waiting for a count of 3, and none means no wait at all.
    completedFillAnimationCount = 0;
    fillAnimationCount = static_cast<int>(nested->Backgrounds().size());
    // The player can't use the button to close the book halfway through its reveal.
    nested->SetCloseButtonEnabled(false);
    if (Items::StickerSlot* trigger = SlotOf(currentNestedBookStickerIndex))
        if (auto* wiggle = trigger->gameObject().GetComponent<InteractableStickerAnimation>()) engine::Destroy(*wiggle);
    co_await engine::WaitForSeconds(kNestedCompleteDelay);
    if (!nested) co_return;

    if (SoundController* sound = SoundController::Instance()) sound->PlayCompleteSFX();
    if (RevealController* reveal = nested->gameObject().GetComponent<RevealController>()) {
        reveal->SetupRevealController(*nested);
        StartRoutine(reveal->AnimateFill(particleFinalNestedTemplate.Get(), engine::SpriteMaskInteraction::VisibleInsideMask,
                                         kNestedRevealDuration));
        // If the sweep is destroyed, the condition turns true and the routine goes on instead of
        // waiting forever. The lambda may capture by reference because sweep lives in the
        // coroutine's frame across the wait.
        engine::Ref<RevealController> sweep(reveal);
        auto revealed = [&sweep] { return !sweep || sweep->IsAllBackgroundRevealed(); };
        co_await engine::Until(revealed);
    } else {
        // A book without its own sweep gets the level controller's fill, so it still colours in.
        for (Items::Background* background : nested->Backgrounds())
            StartRoutine(AnimateFill(background, nested.Get(), kNestedRevealDuration));
        auto filled = [this] { return completedFillAnimationCount >= fillAnimationCount; };
        co_await engine::Until(filled);
    }
    co_await engine::WaitForSeconds(kNestedAfterRevealDelay);
    if (!nested) co_return;

    // The extra delay needs both a custom controller under the book and a listener to the event;
    // if either is absent, the book closes straight after the reveal delay.
    if (nested->gameObject().GetComponentInChildren<CustomNestedCompleteController>(true) && !onCustomNestedBookComplete.Empty()) {
        engine::Log::Info("GameController: custom nested completion of sticker " + std::to_string(currentNestedBookStickerIndex));
        onCustomNestedBookComplete.Invoke();
        co_await engine::WaitForSeconds(kNestedCustomCompleteDelay);
    }
    // Another book may have been opened meanwhile (the hint's redirect): only this one closes.
    if (nested && currentNestedBook == nested) CloseNestedBook();
}

// Looks in stickerSlotsList, not in book->stickerSets as NestedBookOf does, so each has its own
// bounds check.
Items::StickerSlot* GameController::SlotOf(int stickerIndex) const {
    if (stickerIndex < 0 || static_cast<std::size_t>(stickerIndex) >= stickerSlotsList.size()) return nullptr;
    return stickerSlotsList[static_cast<std::size_t>(stickerIndex)].Get();
}

Items::Book* GameController::GetBookParent(const Items::StickerSlot& stickerSlot) const {
    engine::GameObject* parent = stickerSlot.gameObject().parentObject();
    if (Items::Book* b = parent ? parent->GetComponent<Items::Book>() : nullptr) return b;
    return mainBook.Get();
}

// Searches the nested books by the slots' own StickerIndex. The main book is skipped because it is
// the fallback, so an index found nowhere also returns it.
Items::Book* GameController::GetBookParent(int stickerIndex) const {
    for (const auto& b : bookList) {
        if (!b || b == mainBook) continue;
        for (const auto& set : b->stickerSets)
            if (set.stickerSlot && set.stickerSlot->StickerIndex() == stickerIndex) return b.Get();
    }
    return mainBook.Get();
}

// Picks the build sticker whose nested book starts with the lowest StickerIndex. With 10 sets the
// search starts at 9: a build sticker at 2 whose book starts at 7 is taken, then one at 5 whose
// book starts at 4 replaces it, and 5 is returned. If none starts below the last index, the last
// index is returned; no book or no sets gives -1.
int GameController::GetFirstBuildStickerIndex() const {
    if (!book) return -1;
    const int last = static_cast<int>(book->stickerSets.size()) - 1;
    int result = last, lowestFirst = last;
    for (std::size_t i = 0; i < book->stickerSets.size(); ++i) {
        const auto& set = book->stickerSets[i];
        if (!set.isBuildSticker || !set.nestedBook || set.nestedBook->stickerSets.empty()) continue;
        const Items::StickerSlot* first = set.nestedBook->stickerSets.front().stickerSlot.Get();
        if (!first) continue;
        if (first->StickerIndex() < lowestFirst) {
            lowestFirst = first->StickerIndex();
            result = static_cast<int>(i);
        }
    }
    return result;
}

// Lifts the sticker's piece above the overlay and frames it with the camera. Board taps are
// enabled only when the camera move ends, and camera input is turned off at the same moment so the
// framing holds. An index of -1 is tolerated, since SlotOf returns null for it.
int GameController::BuildStickerTutorial() {
    const int i = GetFirstBuildStickerIndex();
    if (Items::StickerSlot* slot = SlotOf(i))
        if (Items::StickerPiece* piece = slot->GetStickerPiece()) piece->SetSortingOrder(InGameUIController::GetOverlaySortingIndex + 1);
    CameraController* camera = CameraController::Instance();
    if (!camera) return i;
    const bool bothLandscapes = engine::Device::autorotateToLandscapeLeft() && engine::Device::autorotateToLandscapeRight();
    engine::Vector3 target = GetStickerPosition(i);
    // Aiming lower makes the sticker appear higher on the screen: a slot at y = 4 is framed around
    // 2.5.
    if (bothLandscapes) target.y -= kLandscapeFramingDrop;
    engine::Ref<GameController> self(this);
    engine::Ref<CameraController> cam(camera);
    camera->MoveCameraToTarget(target, kBuildFramingDuration, engine::Ease::OutExpo, [self, cam] {
        if (self) self->isTouchStickerInputEnabled = true;
        if (cam) {
            cam->SetInputEnabled(false);
            cam->IsDragging = false;
        }
    }, false);
    camera->SetZoomBasedOnStickerSize(GetStickerSize(i));
    return i;
}

// A missing slot gives the zero vector, which a caller can't tell from a sticker at the origin.
engine::Vector3 GameController::GetStickerPosition(int stickerIndex) const {
    const Items::StickerSlot* slot = SlotOf(stickerIndex);
    return slot ? slot->transform().position() : engine::Vector3{};
}

engine::Vector2 GameController::GetStickerSize(int stickerIndex) const {
    Items::StickerSlot* slot = SlotOf(stickerIndex);
    engine::SpriteRenderer* r = slot ? slot->SpriteRenderer() : nullptr;
    if (!r) return {};
    const engine::Rect b = r->bounds();
    return {b.width, b.height};
}

Items::StickerPiece* GameController::GetPlacedSticker() const {
    Items::StickerSlot* slot = SlotOf(currentStickerIndex);
    return slot ? slot->GetStickerPiece() : nullptr;
}

engine::Vector3 GameController::GetPlacedStickerPosition() const { return GetStickerPosition(currentStickerIndex); }
engine::Vector2 GameController::GetPlacedStickerSize() const { return GetStickerSize(currentStickerIndex); }

void GameController::SetGameHasNestedTutorial() {
    HasNestedTutorial = true;
    IsTutorialNestedRunning = true;
}

bool GameController::IsShowingInGameUI() const {
    bool showing = false;
    if (AdBreakUIController* adBreak = AdBreakUIController::Instance()) showing = adBreak->IsShowing();
    if (RemoveAdsUIController* offer = RemoveAdsUIController::Instance()) showing = showing || offer->IsShowing();
    // The shop, the free-prize popup and the welcome gift add themselves.
    holdsPlay.Invoke(showing);
    return showing;
}

}  // namespace Sticker
