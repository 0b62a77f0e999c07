#include "foundation/framework/RoutineHost.h"

#include "engine/Engine.h"
#include "foundation/vemo/Wait.h"

namespace TiravoFramework {

void RoutineHost::OnCreated() { engine::MarkPersistent(gameObject()); }

engine::RoutineHandle RoutineHost::Delay(float time, std::function<void()> callback) {
    return StartRoutine(DelayRoutine(time, std::move(callback)));
}

engine::Routine RoutineHost::DelayRoutine(float time, std::function<void()> callback) {
    // A zero wait would not suspend; the callback still never runs inside the call that set it up.
    if (time > 0) co_await Vemo::Wait::For(time);
    else co_await engine::NextFrame();
    if (callback) callback();
}

}  // namespace TiravoFramework
