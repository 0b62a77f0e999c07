#pragma once
// Starts the reveal flights: a pooled token bursts out around the placed sticker, then, after a
// wait that grows with its place in the reveal list, follows a curve to the slot it reveals.
#include <functional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "foundation/behaviours/Curve.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class GameObject;
}

namespace Sticker {

class SpawnFollowCurve;

class SpawnFollowCurveController : public Vemo::SceneSingleton<SpawnFollowCurveController> {
public:
    static constexpr const char* kTypeName = "Sticker.SpawnFollowCurveController";

    float circleRadius = 1;
    float moveToStartDuration = 0.25f;
    float moveToTargetSpeed = 1;
    float delayEffect = 0.15f;
    engine::Ref<engine::GameObject> tokenTemplate;
    engine::Ref<Curve> curve;

    // order: the token's place (from 1) in the reveal list; later tokens draw over earlier ones
    // and wait longer before their curve.
    SpawnFollowCurve* SpawnAndMove(const engine::SpritePtr& sprite, engine::Vector3 originPosition, engine::Vector3 targetPosition, int order,
                                   std::function<void()> onComplete);
    engine::Vector3 GetRandomCirclePositionFrom(engine::Vector3 position) const;

    void ReadFields(engine::FieldReader& fields) override;
    void OnStarted() override;
};

}  // namespace Sticker
