#pragma once
// Runs stepped routines for plain objects (the HTTP layer, alerts, SDK panels) on one persistent
// RoutineHost, so that a scene change does not stop them.
#include <functional>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/framework/RoutineHost.h"

namespace TiravoFramework {

class RoutineManager {
public:
    // The run's manager, made with its host object on first use.
    static RoutineManager& Instance();

    RoutineManager();

    engine::RoutineHandle StartRoutine(engine::Routine routine);
    // An empty handle or routine is ignored.
    void Stop(const engine::RoutineHandle& handle);
    void Stop(const engine::Routine& routine);
    // Calls back after `time` seconds of scaled game time; Stop the handle to cancel.
    engine::RoutineHandle Delay(float time, std::function<void()> callback);

private:
    RoutineHost& Host();
    engine::Ref<RoutineHost> _routineHost;
};

}  // namespace TiravoFramework
