#pragma once
// An endless scale pulse on unscaled time while the object is enabled: up to scaleMultiplier in
// scaleDuration, back in scaleDuration, the next pulse scaleDuration + nextPulseDelay after the
// last one began.
#include "engine/Component.h"
#include "engine/tween/Sequence.h"

class Pulsate : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Pulsate";

    engine::Sequence sequencePulsate;
    float scaleMultiplier = 1.15f;
    float scaleDuration = 0.25f;  // seconds
    float nextPulseDelay = 0.25f;  // seconds

    Pulsate() = default;
    // A copy has no pulse of its own until it is enabled.
    Pulsate(const Pulsate& o)
        : Behaviour(o), scaleMultiplier(o.scaleMultiplier), scaleDuration(o.scaleDuration), nextPulseDelay(o.nextPulseDelay) {}

    void PlayAnimation();

    void OnActivated() override { PlayAnimation(); }
    void OnDeactivated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};
