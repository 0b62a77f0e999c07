#include "menus/MenuLevelEntry.h"

#include "engine/Engine.h"

namespace Sticker {
namespace {
struct Slot {
    MenuLevelEntry* entry = nullptr;  // not owned
};
Slot& RunSlot() { return engine::Engine::Current().RunLocal<Slot>(); }
}  // namespace

MenuLevelEntry* MenuLevelEntry::Current() { return RunSlot().entry; }
void MenuLevelEntry::SetCurrent(MenuLevelEntry* entry) { RunSlot().entry = entry; }

}  // namespace Sticker
