/*
 * Counts the holds that popups and videos place on a running level, pausing at each one and
 * resuming when the last is released; it also leads from the level to the menu.
 */
#include "app/LevelSession.h"

#include "app/Events.h"
#include "app/LoadingController.h"
#include "foundation/kvt/KvtController.h"

namespace Sticker {

void LevelPause::Take(bool video) {
    if (held_) return;
    LevelSession* level = LevelSession::Instance();
    if (!level) return;
    level_ = level;
    held_ = true;
    video_ = video;
    level->Hold(video);
}

void LevelPause::Release() {
    if (!held_) return;
    // Cleared first, so a release that comes back here during Unhold does nothing.
    held_ = false;
    if (LevelSession* level = level_.Get()) level->Unhold(video_);
    level_.Reset();
}

void LevelSession::PauseInVideo() {
    if (ownVideoHold_) return;
    ownVideoHold_ = true;
    Hold(true);
}

void LevelSession::UnPauseInVideo() {
    if (!ownVideoHold_) return;
    ownVideoHold_ = false;
    Unhold(true);
}

void LevelSession::Hold(bool video) {
    ++pauseHolds_;
    if (video) {
        ++videoHolds_;
        Events::STARTGAMETIME().Invoke(false);
    }
    // Runs at each hold, not just the first, so an override must bear repeated calls.
    PauseGame();
}

void LevelSession::Unhold(bool video) {
    // The decrement comes before the ended test, so the count stays right after the level is over.
    if (video && --videoHolds_ == 0 && !HasLevelEnded()) Events::STARTGAMETIME().Invoke(true);
    if (--pauseHolds_ == 0) UnpauseGame();
}

void LevelSession::GoToMenu() {
    LoadingController* loading = LoadingController::Instance();
    if (!loading) return;
    // The save runs once the page is in and before the Game scene starts to unload.
    loading->SceneTransition("Game", "Menu", true, [] {
        if (Kvt::KvtController* game = Kvt::KvtController::Instance()) game->SaveProgress();
    });
}

}  // namespace Sticker
