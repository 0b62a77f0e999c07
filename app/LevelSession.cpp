#include "app/LevelSession.h"

#include "app/Events.h"

namespace Sticker {

void LevelSession::PauseInVideo() {
    Events::STARTGAMETIME().Invoke(false);
    PauseGame();
}

void LevelSession::UnPauseInVideo() {
    Events::STARTGAMETIME().Invoke(true);
    UnpauseGame();
}

}  // namespace Sticker
