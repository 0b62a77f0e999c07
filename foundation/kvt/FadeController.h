#pragma once
// The full-screen fade layer: ShowFade activates it and fades it in to opaque, HideFade fades it
// out and deactivates it, each at 4 alpha units per second of real time (0.25 s for a full fade),
// so fades run on while the game's time scale is 0. Touches are blocked from ShowFade on and pass
// again from HideFade on, although the layer is still visible while it fades out. At most one fade
// in and one fade out run; starting one stops the other. A second ShowFade (or HideFade) while its
// fade runs keeps the running fade and drops the new action.
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/CanvasGroup.h"

namespace Kvt {

class FadeController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Kvt.FadeController";
    using Action = std::function<void()>;

    // The action runs once the layer is opaque, delayInFrames frames later than otherwise.
    void ShowFade(Action action = {}, int delayInFrames = 0);
    // Nothing at all (not even the action) when the layer is hidden; the action runs once it is
    // transparent, just before the layer is deactivated.
    void HideFade(Action action = {}, int delayInFrames = 0);

    bool IsShowing() const { return showRoutine.IsRunning(); }
    bool IsHiding() const { return hideRoutine.IsRunning(); }

    void ReadFields(engine::FieldReader& fields) override;

    // The layer's canvas group (scene data); the object's own when none is set.
    engine::Ref<engine::CanvasGroup> canvasGroup;

private:
    engine::CanvasGroup& Group();
    engine::Routine FadeIn(Action action, int delayInFrames);
    engine::Routine FadeOut(Action action, int delayInFrames);

    engine::RoutineHandle showRoutine;
    engine::RoutineHandle hideRoutine;
};

}  // namespace Kvt
