#pragma once
// The lifetime of a pooled effect: each time its object becomes active it counts `duration`
// seconds of game time (scaled) and then returns the object to its spawner, the custom one when
// set, else the default one. A correct mark also takes itself off the board's list of correct
// marks. It can follow a transform until that one is gone or inactive. The custom spawner and
// the follow target last for one use of the pooled object.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Transform;
}

namespace Vemo {

class Spawner;

class ParticleController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Vemo.ParticleController";

    // Seconds after activation (the template sets it).
    float duration = 0;

    void SetThisAsCorrectMark() { isCorrectMark = true; }
    bool IsCorrectMark() const { return isCorrectMark; }
    // Not owned; it must outlive this use of the effect.
    void SetCustomSpawner(Spawner* spawner) { customSpawner = spawner; }
    void SetFollowTransform(engine::Transform* target);
    engine::Transform* FollowTransform() const { return followTransform.Get(); }

    void OnActivated() override;
    void OnDeactivated() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine Lifetime();
    engine::Routine Follow();
    void Unspawn();

    Spawner* customSpawner = nullptr;
    engine::Ref<engine::Transform> followTransform;
    bool isCorrectMark = false;
};

}  // namespace Vemo
