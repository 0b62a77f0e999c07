/*
 * Keeps one set of event hubs in the engine's per-run store, so that the raising and the
 * subscribing side meet at the same objects.
 */
#include "foundation/framework/FrameworkEvent.h"

#include "engine/Engine.h"

namespace TiravoFramework {
namespace {
struct Hubs {
    engine::Event<> update, fixedUpdate, lateUpdate, quit;
    engine::Event<bool> pause;
};
// The set is made on first use, so subscribing needs no earlier set-up.
Hubs& RunHubs() { return engine::Engine::Current().RunLocal<Hubs>(); }
}  // namespace

engine::Event<>& FrameworkEvent::MonoUpdate() { return RunHubs().update; }
engine::Event<>& FrameworkEvent::MonoFixedUpdate() { return RunHubs().fixedUpdate; }
engine::Event<>& FrameworkEvent::MonoLateUpdate() { return RunHubs().lateUpdate; }
engine::Event<bool>& FrameworkEvent::MonoApplicationPause() { return RunHubs().pause; }
engine::Event<>& FrameworkEvent::MonoApplicationQuit() { return RunHubs().quit; }

}  // namespace TiravoFramework
