/*
 * Switches the level's sticker input off and on through GameController, and does nothing without a
 * level or once its simulation has completed.
 */
#include "play/ui/UITouchBlocker.h"

#include "engine/Routine.h"
#include "play/GameController.h"

namespace Sticker::UI {

void UITouchBlocker::Block() {
    GameController* gc = GameController::Instance();
    if (!gc || gc->HasSimulationCompleted) return;
    gc->DisableTouchStickerInput();
}

void UITouchBlocker::Unblock() {
    GameController* gc = GameController::Instance();
    if (!gc || gc->HasSimulationCompleted) return;
    StartRoutine([]() -> engine::Routine {
        co_await engine::NextFrame();
        // Looked up and tested again, as the level can go or complete during the wait.
        if (GameController* g = GameController::Instance(); g && !g->HasSimulationCompleted) g->EnableTouchStickerInput();
    }());
}

}  // namespace Sticker::UI
