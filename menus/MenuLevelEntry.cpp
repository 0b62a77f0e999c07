/*
 * Keeps the pointer through which dialogs reach the registered menu, and holds the shared step
 * that selects a level and changes scene. The pointer lives in storage tied to the current engine
 * run.
 */
#include "menus/MenuLevelEntry.h"

#include "app/LoadingController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "foundation/kvt/Level.h"

namespace Sticker {
namespace {
struct Slot {
    MenuLevelEntry* entry = nullptr;  // not owned
};
Slot& RunSlot() { return engine::Engine::Current().RunLocal<Slot>(); }
}  // namespace

void MenuLevelEntry::SelectAndLoad(const LevelMode& levelMode, int level) {
    // Selected before the transition is requested; with no loading controller the selection still
    // stands and just the error is logged.
    Kvt::Level::Select(levelMode.id, level);
    if (LoadingController* loading = LoadingController::Instance()) loading->SceneTransition("Menu", "Game", false, {});
    else engine::Log::Error("MenuLevelEntry.SelectAndLoad: no loading controller");
}

MenuLevelEntry* MenuLevelEntry::Current() { return RunSlot().entry; }
void MenuLevelEntry::SetCurrent(MenuLevelEntry* entry) { RunSlot().entry = entry; }

}  // namespace Sticker
