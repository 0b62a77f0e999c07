/*
 * Times a pooled effect and hands it back to its spawner. Activation starts Lifetime, which ends
 * in Unspawn; SetFollowTransform starts Follow as a separate routine that copies the target's
 * position each frame. Deactivation clears the custom spawner and the target, which also ends
 * Follow's loop condition.
 */
#include "foundation/vemo/ParticleController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "foundation/vemo/MarkControllerBase.h"
#include "foundation/vemo/Spawner.h"
#include "foundation/vemo/Wait.h"

namespace Vemo {

void ParticleController::ReadFields(engine::FieldReader& fields) {
    fields.Read("duration", duration);
    fields.Read("isCorrectMark", isCorrectMark);
}

void ParticleController::OnActivated() { StartRoutine(Lifetime()); }

void ParticleController::OnDeactivated() {
    customSpawner = nullptr;
    followTransform = nullptr;
}

engine::Routine ParticleController::Lifetime() {
    float t = 0;
    // A duration of 0 or less goes straight to Unspawn without waiting for a frame.
    while (t < duration) {
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    Unspawn();
}

void ParticleController::Unspawn() {
    engine::GameObject& go = gameObject();
    if (customSpawner) {
        customSpawner->Unspawn(go);  // deactivates the object, which forgets the custom spawner
        return;
    }
    Spawner* spawner = Spawner::Default();
    // Without a spawner the object is not returned and stays as it is; only the error is logged.
    if (!spawner) {
        engine::Log::Error("ParticleController: no default spawner to return " + go.name() + " to");
        return;
    }
    spawner->Unspawn(go);
    if (isCorrectMark)
        if (auto* marks = MarkControllerBase::Instance()) marks->RemoveCorrectMark(go);
}

void ParticleController::SetFollowTransform(engine::Transform* target) {
    followTransform = target;
    StartRoutine(Follow());
}

engine::Routine ParticleController::Follow() {
    while (followTransform && followTransform->gameObject().activeInHierarchy()) {
        co_await Wait::ForEndOfFrame();
        // The target is fetched again because it may have gone, or been cleared by OnDeactivated,
        // during the wait.
        if (engine::Transform* target = followTransform.Get()) transform().SetPosition(target->position());
    }
    followTransform = nullptr;
}

}  // namespace Vemo
