#include "foundation/vemo/UnscaledTimeParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"

namespace Vemo {

void UnscaledTimeParticleSystem::ReadFields(engine::FieldReader& fields) { fields.ReadRef("particles", particles); }

void UnscaledTimeParticleSystem::OnActivated() { StartRoutine(Advance()); }

engine::Routine UnscaledTimeParticleSystem::Advance() {
    while (true) {
        if (!particles) particles = GetComponent<engine::ParticleSystem>();
        if (particles) {
            // Children included, without restarting.
            const float dt = engine::Time::unscaledDeltaTime();
            for (engine::ParticleSystem* p : particles->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
                p->Simulate(dt);
        }
        co_await engine::NextFrame();
    }
}

}  // namespace Vemo
