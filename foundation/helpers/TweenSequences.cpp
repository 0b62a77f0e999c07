/*
 * Replaces the sequence in the caller's field: Clear kills the old one, Initialize puts a new one
 * in its place, and Loop sets that one to repeat. The returned reference is the caller's own
 * field, so it must outlive the use of it.
 */
#include "foundation/helpers/TweenSequences.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tween/TweenMakers.h"
#include "engine/tween/TweenSystem.h"

void TweenSequences::Clear(engine::Sequence& sequence) {
    sequence.Kill(false);  // a handle to a finished sequence does nothing
    sequence = engine::Sequence{};
}

engine::Sequence& TweenSequences::Initialize(engine::Sequence& sequence) {
    Clear(sequence);
    sequence = engine::TweenSystem::Current().NewSequence();
    // Set before the caller adds any steps, so Loop gets unscaled time as well.
    sequence.SetUpdate(true);
    return sequence;
}

engine::Sequence& TweenSequences::Loop(engine::Sequence& sequence) {
    Initialize(sequence);
    // A loop count of -1 repeats without end.
    sequence.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false);
    return sequence;
}

engine::Tween TweenSequences::ElasticIn(engine::Transform& transform, float duration, float from, bool completeTween) {
    engine::DOKill(transform, completeTween);
    return engine::DOScale(transform, 1.0f, duration)
        .From(engine::Vector3{from, from, from})
        .SetEase(engine::Ease::OutElastic, 0.01f)
        .SetUpdate(true)
        .OnStart([ref = engine::Ref<engine::Transform>(transform)] {
            // The transform may be gone by the time the tween starts.
            if (ref) ref->gameObject().SetActive(true);
        });
}
