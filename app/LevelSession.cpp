#include "app/LevelSession.h"

#include "app/Events.h"
#include "app/LoadingController.h"
#include "foundation/kvt/KvtController.h"

namespace Sticker {

void LevelSession::PauseInVideo() {
    Events::STARTGAMETIME().Invoke(false);
    PauseGame();
}

void LevelSession::UnPauseInVideo() {
    if (!HasLevelEnded()) Events::STARTGAMETIME().Invoke(true);
    UnpauseGame();
}

void LevelSession::GoToMenu() {
    LoadingController* loading = LoadingController::Instance();
    if (!loading) return;
    loading->SceneTransition("Game", "Menu", true, [] {
        if (Kvt::KvtController* game = Kvt::KvtController::Instance()) game->SaveProgress();
    });
}

}  // namespace Sticker
