#pragma once
// One sequence per owner, kept in a field the owner passes in: showing again or restarting a
// looping effect never leaves an old sequence running. Every sequence made here plays on
// unscaled time. Owners clear their field when their object is disabled or destroyed.
#include "engine/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

class TweenSequences {
public:
    TweenSequences() = delete;

    // Stops the held sequence where it is (no completion) and forgets it; nothing when none.
    static void Clear(engine::Sequence& sequence);
    // Clear, then a new empty sequence for the caller to fill.
    static engine::Sequence& Initialize(engine::Sequence& sequence);
    // Initialize, repeating from its start without end; it stays until cleared.
    static engine::Sequence& Loop(engine::Sequence& sequence);

    // Scales from (from, from, from) to one with the elastic-out curve (amplitude 0.01, the
    // curve's own period), activating the object when it starts. The transform's running tweens
    // are stopped first, completed when completeTween.
    static engine::Tween ElasticIn(engine::Transform& transform, float duration, float from, bool completeTween = false);
};
