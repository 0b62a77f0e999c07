/*
 * Passes routines and delayed calls to one host object, which Host() creates again if it has been
 * destroyed. Callers should therefore go through Host() and not read _routineHost directly.
 */
#include "foundation/framework/RoutineManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {
namespace {
RoutineHost& MakeHost() { return engine::GameObject::Create("RoutineHost").AddComponent<RoutineHost>(); }
}  // namespace

RoutineManager& RoutineManager::Instance() { return engine::Engine::Current().RunLocal<RoutineManager>(); }

RoutineManager::RoutineManager() {
    Utility::Debug::LogFM("RoutineManager init");
    _routineHost = &MakeHost();
}

RoutineHost& RoutineManager::Host() {
    // The host is persistent; only an explicit Destroy takes it away, and routines must still run.
    if (!_routineHost) _routineHost = &MakeHost();
    return *_routineHost;
}

engine::RoutineHandle RoutineManager::StartRoutine(engine::Routine routine) { return Host().StartRoutine(std::move(routine)); }

void RoutineManager::Stop(const engine::RoutineHandle& handle) {
    // An empty handle is dropped before Host() is called, so it cannot cause a new host to be
    // made.
    if (handle) Host().StopRoutine(handle);
}

void RoutineManager::Stop(const engine::Routine& routine) {
    // Goes straight to the engine's routine list by the routine's state, so this works without a
    // host.
    if (routine.state) engine::Engine::Current().routines().Stop(routine.state);
}

engine::RoutineHandle RoutineManager::Delay(float time, std::function<void()> callback) {
    return Host().Delay(time, std::move(callback));
}

}  // namespace TiravoFramework
