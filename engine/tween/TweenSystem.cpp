/*
 * Drives the scheduler from the engine's frame; the hook's lambda holds `this`, so the destructor
 * must remove it before the system goes.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/Engine.h"

namespace engine {

TweenSystem::TweenSystem() : engine_(Engine::Current()) {
    hook_ = engine_.AddHook(Engine::Phase::AfterRoutines, [this] {
        const TimeState& t = engine_.time();
        scheduler_.Update(t.deltaTime, t.unscaledDeltaTime);
    });
}

TweenSystem::~TweenSystem() { engine_.RemoveHook(hook_); }

TweenScheduler& TweenSystem::Current() { return Engine::Current().RunLocal<TweenSystem>().Scheduler(); }

}  // namespace engine
