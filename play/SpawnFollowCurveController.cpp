/*
 * Starts reveal flights and joins their stages. OnStarted registers the template's pool with the
 * default spawner, and SpawnAndMove later asks for a token by that pool's id. The stages are
 * chained by callbacks that hold checked references to the token and to this controller, since
 * either can go away in mid-flight.
 */
#include "play/SpawnFollowCurveController.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "foundation/vemo/Spawnable.h"
#include "foundation/vemo/Spawner.h"
#include "play/SpawnFollowCurve.h"

namespace Sticker {

void SpawnFollowCurveController::ReadFields(engine::FieldReader& fields) {
    fields.Read("circleRadius", circleRadius);
    fields.Read("moveToStartDuration", moveToStartDuration);
    fields.Read("moveToTargetSpeed", moveToTargetSpeed);
    fields.Read("delayEffect", delayEffect);
    fields.ReadRef("tokenTemplate", tokenTemplate);
    fields.ReadRef("curve", curve);
}

void SpawnFollowCurveController::OnStarted() {
    Vemo::Spawner* spawner = Vemo::Spawner::Default();
    const Vemo::Spawnable* pool = tokenTemplate ? tokenTemplate->GetComponent<Vemo::Spawnable>() : nullptr;
    if (spawner && pool) spawner->AddPool(*pool);
    else engine::Log::Error("SpawnFollowCurveController: no default spawner or no pooled token");
}

// Gives a point anywhere inside the circle, not just on its rim, and keeps z.
engine::Vector3 SpawnFollowCurveController::GetRandomCirclePositionFrom(engine::Vector3 position) const {
    engine::Vector2 u;
    // Draws from a square and repeats until the point is in the unit circle, which spreads the
    // points evenly. (0.9, 0.9) gives 1.62 and is drawn again; (0.6, 0.6) gives 0.72 and is kept.
    do {
        u = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)};
    } while (u.x * u.x + u.y * u.y > 1);
    return {position.x + circleRadius * u.x, position.y + circleRadius * u.y, position.z};
}

// Returns null when no token could be spawned; onComplete has then already run, before the return.
SpawnFollowCurve* SpawnFollowCurveController::SpawnAndMove(const engine::SpritePtr& sprite, engine::Vector3 origin, engine::Vector3 target,
                                                           int order, std::function<void()> onComplete) {
    Vemo::Spawner* spawner = Vemo::Spawner::Default();
    const Vemo::Spawnable* pool = tokenTemplate ? tokenTemplate->GetComponent<Vemo::Spawnable>() : nullptr;
    SpawnFollowCurve* token = spawner && pool ? spawner->Spawn<SpawnFollowCurve>(pool->poolId, origin, engine::Quaternion::Identity()) : nullptr;
    if (!token) {
        // The slot must still show.
        if (onComplete) engine::Engine::Guard("reveal flight", onComplete);
        return nullptr;
    }
    // From the template's order, not the last use's: a reused token must not climb for ever.
    if (engine::SpriteRenderer* r = token->SpriteRenderer()) {
        const SpawnFollowCurve* shape = tokenTemplate->GetComponent<SpawnFollowCurve>();
        const engine::SpriteRenderer* base = shape ? shape->SpriteRenderer() : nullptr;
        // With a template order of 10 the third token gets 13, on its first use and on later ones.
        r->sortingOrder = (base ? base->sortingOrder : 0) + order;
    }
    token->transform().SetPosition(origin);
    // Picked once, because the end of the burst is also the start of the curve.
    const engine::Vector3 burst = GetRandomCirclePositionFrom(origin);
    token->Show(sprite);
    engine::Ref<SpawnFollowCurve> ref(token);
    engine::Ref<SpawnFollowCurveController> self(this);
    // At the default 0.15 the first token waits 0.15 s after its burst and the third 0.45 s.
    const float delay = delayEffect * static_cast<float>(order);
    token->MoveTo(burst, moveToStartDuration, [ref, self, burst, target, delay, onComplete] {
        if (!ref) return;
        // Without the controller or a curve the token flies straight from burst to target.
        std::vector<engine::Vector3> path = self && self->curve ? self->curve->GeneratePositions(burst, target)
                                                                : std::vector<engine::Vector3>{burst, target};
        const float speed = self ? self->moveToTargetSpeed : 1;
        ref->MoveAlong(std::move(path), speed, delay, [ref, onComplete] {
            // A token that is gone cannot run Hide, so the callback is called directly.
            if (ref) ref->Hide(onComplete);
            else if (onComplete) onComplete();
        });
    });
    return token;
}

}  // namespace Sticker
