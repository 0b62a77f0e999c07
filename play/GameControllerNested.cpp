// Nested books: opening one over the board, closing it, its completion, and what tutorials and
// slots ask about books.
#include "app/LevelScreens.h"
#include "play/GameController.h"
#include "play/items/Book.h"
#include "play/items/StickerPiece.h"
#include "play/items/StickerSlot.h"

namespace Sticker {

void GameController::OpenNestedBook(int stickerIndex, std::function<void()> onComplete) {
    if (IsShowingInGameUI()) return;
    Items::Book* nested = NestedBookOf(stickerIndex);
    if (!nested) return;
    CloseNestedBook();
    currentNestedBookStickerIndex = stickerIndex;
    currentNestedBook = nested;
    nested->gameObject().SetActive(true);
    onNestedBookOpened.Invoke(stickerIndex);
    if (onComplete) onComplete();
}

void GameController::CloseNestedBook() {
    Items::Book* nested = currentNestedBook.Get();
    if (!nested) return;
    onNestedBookClosed.Invoke(currentNestedBookStickerIndex);
    nested->gameObject().SetActive(false);
    currentNestedBook.Reset();
    currentNestedBookStickerIndex = 0;
}

Items::Book* GameController::NestedBookOf(int stickerIndex) const {
    if (!book || stickerIndex < 0 || static_cast<std::size_t>(stickerIndex) >= book->stickerSets.size()) return nullptr;
    return book->stickerSets[static_cast<std::size_t>(stickerIndex)].nestedBook.Get();
}

void GameController::ResetNestedBackgroundPosition() {}
void GameController::SetNestedBookOnFilled() {}
bool GameController::IsNestedBookComplete() const { return false; }
void GameController::OnNestedBookComplete() {}
Items::Book* GameController::GetBookParent(const Items::StickerSlot&) const { return mainBook.Get(); }
Items::Book* GameController::GetBookParent(int) const { return mainBook.Get(); }
int GameController::BuildStickerTutorial() { return GetFirstBuildStickerIndex(); }
int GameController::GetFirstBuildStickerIndex() const {
    return book ? static_cast<int>(book->stickerSets.size()) - 1 : -1;
}
engine::Vector3 GameController::GetStickerPosition(int) const { return {}; }
engine::Vector2 GameController::GetStickerSize(int) const { return {}; }
Items::StickerPiece* GameController::GetPlacedSticker() const { return nullptr; }
engine::Vector3 GameController::GetPlacedStickerPosition() const { return {}; }
engine::Vector2 GameController::GetPlacedStickerSize() const { return {}; }
void GameController::SetGameHasNestedTutorial() {
    HasNestedTutorial = true;
    IsTutorialNestedRunning = true;
}

bool GameController::IsShowingInGameUI() const {
    bool showing = false;
    if (AdBreakUIController* adBreak = AdBreakUIController::Instance()) showing = adBreak->IsShowing();
    holdsPlay.Invoke(showing);
    return showing;
}

}  // namespace Sticker
