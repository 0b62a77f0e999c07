#pragma once
// The running engine's tween scheduler: made on first use as a run-local of the current Engine,
// it joins the frame after the routines (scaled and unscaled frame time) and dies with the run.
#include "engine/tween/TweenScheduler.h"

namespace engine {

class Engine;

class TweenSystem {
public:
    TweenSystem();  // joins Engine::Current()
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The scheduler of Engine::Current().
    static TweenScheduler& Current();

    TweenScheduler& Scheduler() { return scheduler_; }

private:
    TweenScheduler scheduler_;
    Engine& engine_;
    int hook_;
};

}  // namespace engine
