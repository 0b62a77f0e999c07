/*
 * Runs the placed card of a collection set, which opens when the whole set is complete. Initialize
 * asks CardRules for that, stores the answer in IsLocked and then lets BookUI set up the card;
 * UpdateUI, OnFrame and the progress routine read the flag afterwards. isComingSoon overrides it:
 * such a card shows its lock picture and ignores taps.
 */
#include "menus/BookUICollection.h"

#include "engine/Resources.h"
#include "app/LevelMode.h"
#include "engine/Log.h"
#include "menus/CardRules.h"
#include "menus/CollectionSetUIController.h"

namespace Sticker {

const LevelMode& BookUICollection::LevelMode() const { return Sticker::LevelMode::Collection; }

void BookUICollection::OnCreated() {
    BookUI::OnCreated();
    Show(rectComingSoon, isComingSoon);
    if (isComingSoon) Show(imageLockOverlay, true);
    SetButtonDirect(true);
    Show(rectNotification, false);
    if (ProgressBarUI* bar = progressCollection.Get()) bar->gameObject().SetActive(false);
}

void BookUICollection::OnFrame() {
    if (!isComingSoon && !IsLocked) BookUI::OnFrame();
}

void BookUICollection::Initialize() {
    if (!metadata) return;
    const int collection = LevelNumber();
    bool noticeNow = false;
    const bool complete = CardRules::CollectionComplete(collection, isComingSoon, noticeNow);
    if (noticeNow) Show(rectNotification, true);
    useCustomIsLocked = true;
    IsLocked = !complete;
    // Only an active card starts the routine. Its condition holds a Ref and turns false once the
    // card is gone or unlocked.
    if (gameObject().activeInHierarchy())
        StartRoutine(CardRules::CollectionProgress(progressCollection, collection,
                                                   [self = engine::Ref<BookUICollection>(this)] { return self && self->IsLocked; }));
    BookUI::Initialize();
    SetButtonInteractable(!isComingSoon && !IsLocked && !IsDownloading());
}

void BookUICollection::UpdateUI() {
    BookUI::UpdateUI();
    if (isComingSoon) {
        if (engine::Image* lock = imageLock.Get()) lock->gameObject().SetActive(true);
        return;
    }
    // Runs after BookUI::UpdateUI so that this card's rule has the last word: a locked card shows
    // the bar with its button off, an open one hides the bar and keeps the button off only during
    // a download.
    SetButtonInteractable(!IsLocked && !IsDownloading());
    if (ProgressBarUI* bar = progressCollection.Get()) bar->gameObject().SetActive(IsLocked);
}

void BookUICollection::ButtonSelect_OnClick() {
    if (isComingSoon || !metadata) return;
    if (CollectionSetUIController* popup = CollectionSetUIController::Instance()) popup->Show(*metadata);
    else engine::Log::Warning("BookUICollection: no collection set popup in this scene");
    Show(rectNotification, false);
}

void BookUICollection::ReadFields(engine::FieldReader& fields) {
    BookUI::ReadFields(fields);
    fields.Read("isComingSoon", isComingSoon);
    fields.ReadRef("rectComingSoon", rectComingSoon);
    fields.ReadRef("rectNotification", rectNotification);
    fields.ReadRef("progressCollection", progressCollection);
}

}  // namespace Sticker
