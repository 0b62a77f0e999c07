/*
 * Keeps the installed host in the current engine's run-local storage, so Install and Current share
 * one pointer per run.
 */
#include "foundation/kvt/KvtHost.h"

#include "engine/Engine.h"

namespace Kvt {
namespace {
struct Slot {
    std::shared_ptr<KvtHost> host;
};
Slot& RunSlot() { return engine::Engine::Current().RunLocal<Slot>(); }
}  // namespace

KvtHost* KvtHost::Current() { return RunSlot().host.get(); }
void KvtHost::Install(std::shared_ptr<KvtHost> host) { RunSlot().host = std::move(host); }

}  // namespace Kvt
