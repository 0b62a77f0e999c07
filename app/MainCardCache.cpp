/*
 * Keeps the registered cache pointer in storage that belongs to the current engine run, so each
 * run starts with null.
 */
#include "app/MainCardCache.h"

#include "engine/Engine.h"

namespace Sticker {
namespace {
struct Slot {
    MainCardCache* cache = nullptr;  // not owned
};
Slot& RunSlot() { return engine::Engine::Current().RunLocal<Slot>(); }
}  // namespace

MainCardCache* MainCardCache::Current() { return RunSlot().cache; }
void MainCardCache::SetCurrent(MainCardCache* cache) { RunSlot().cache = cache; }

}  // namespace Sticker
