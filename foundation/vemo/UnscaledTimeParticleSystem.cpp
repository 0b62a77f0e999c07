#include "foundation/vemo/UnscaledTimeParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/ParticleSystem.h"

namespace Vemo {

void UnscaledTimeParticleSystem::ReadFields(engine::FieldReader& fields) { fields.ReadRef("particles", particles); }

void UnscaledTimeParticleSystem::OnActivated() { StartRoutine(Advance()); }

engine::Routine UnscaledTimeParticleSystem::Advance() {
    while (true) {
        if (!particles) particles = GetComponent<engine::ParticleSystem>();
        // The systems advance themselves; they are only switched to real time, children included
        // (also ones added later).
        if (particles)
            for (engine::ParticleSystem* p : particles->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
                p->useUnscaledTime = true;
        co_await engine::NextFrame();
    }
}

}  // namespace Vemo
