#pragma once
// Makes a particle system (and the ones below it) advance by real frame time while its object is
// active, so the effect animates while the game's time scale is 0.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/ParticleSystem.h"

namespace Vemo {

class UnscaledTimeParticleSystem : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Vemo.UnscaledTimeParticleSystem";

    // The system to advance; the object's own when none is set.
    engine::Ref<engine::ParticleSystem> particles;

    void OnActivated() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine Advance();
};

}  // namespace Vemo
