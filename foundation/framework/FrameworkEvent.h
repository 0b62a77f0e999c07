#pragma once
// The engine's frame, fixed-step, late-frame, pause and quit callbacks for plain objects, raised
// by the persistent GameLoader. The hubs belong to the run: services subscribe once and stay
// subscribed until the run ends, and a new run (a test's engine) starts with none.
#include "engine/Event.h"

namespace TiravoFramework {

class FrameworkEvent {
public:
    FrameworkEvent() = delete;

    static engine::Event<>& MonoUpdate();
    static engine::Event<>& MonoFixedUpdate();
    static engine::Event<>& MonoLateUpdate();
    // true when the app goes to the background, false when it comes back.
    static engine::Event<bool>& MonoApplicationPause();
    static engine::Event<>& MonoApplicationQuit();
};

}  // namespace TiravoFramework
