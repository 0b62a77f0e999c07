/*
 * Drives the pulse with a looping sequence whose callbacks start a fresh scale tween at each step.
 * Activation builds the loop; deactivation and removal clear it.
 */
#include "foundation/behaviours/Pulsate.h"

#include "engine/Resources.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/TweenSequences.h"

void Pulsate::PlayAnimation() {
    // A zero or negative duration builds no loop at all.
    if (scaleDuration <= 0) return;
    engine::Sequence& loop = TweenSequences::Loop(sequencePulsate);
    loop.AppendInterval(scaleDuration + nextPulseDelay);  // the loop's length; the steps go on top
    engine::Transform* tr = &transform();
    const float multiplier = scaleMultiplier, duration = scaleDuration;
    // Duration and multiplier are captured by value, so changed fields take effect at the next
    // PlayAnimation.
    loop.InsertCallback(0, [tr, multiplier, duration] {
        engine::DOScale(*tr, engine::Vector3{multiplier, multiplier, multiplier}, duration).SetEase(engine::Ease::OutSine).SetUpdate(true);
    });
    loop.InsertCallback(duration, [tr, duration] {
        engine::DOScale(*tr, engine::Vector3{1, 1, 1}, duration).SetEase(engine::Ease::OutCubic).SetUpdate(true);
    });
}

// The callbacks hold a raw Transform pointer, so the loop must not outlive the object's active
// time.
void Pulsate::OnDeactivated() { TweenSequences::Clear(sequencePulsate); }
void Pulsate::OnRemoved() { TweenSequences::Clear(sequencePulsate); }

void Pulsate::ReadFields(engine::FieldReader& fields) {
    fields.Read("scaleMultiplier", scaleMultiplier);
    fields.Read("scaleDuration", scaleDuration);
    fields.Read("nextPulseDelay", nextPulseDelay);
}
