#pragma once
// The persistent behaviour on which RoutineManager runs routines for code that is not itself a
// behaviour, so that they survive scene changes.
#include <functional>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace TiravoFramework {

class RoutineHost : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.RoutineHost";

    // Calls back after `time` seconds of scaled game time (never while the time scale is 0).
    engine::RoutineHandle Delay(float time, std::function<void()> callback);
    // The delay itself. Routines start eagerly, so it is already waiting when this returns; hand
    // it to StartRoutine to tie it to a host.
    static engine::Routine DelayRoutine(float time, std::function<void()> callback);

    void OnCreated() override;
};

}  // namespace TiravoFramework
