#pragma once
// One reveal token: a glowing picture that leaves a placed sticker, turns into the picture of the
// slot it reveals and flies to it along a curve.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class GameObject;
}

namespace Sticker {

class SpawnFollowCurve : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.SpawnFollowCurve";
    static constexpr const char* kOverlayColor = "_OverlayColor";

    float showDuration = 0.25f;
    engine::Ref<engine::GameObject> sprite;  // the glow
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::SpritePtr originalSprite;
    engine::MaterialPtr materialInstance;

    engine::SpriteRenderer* SpriteRenderer() const { return spriteRenderer.Get(); }

    // The glow scales in; with a picture, the token flashes white, shrinks and shakes, then shows
    // the picture and grows back.
    void Show(const engine::SpritePtr& sp, std::function<void()> onComplete = {});
    void Hide(std::function<void()> onComplete = {});
    void MoveTo(engine::Vector3 targetPosition, float duration, std::function<void()> onComplete);
    // Straight segments through the points, taking (first-to-last distance / speed) x 0.25 s.
    void MoveAlong(std::vector<engine::Vector3> path, float speed, float delay, std::function<void()> onComplete);
    static float PathSeconds(const std::vector<engine::Vector3>& path, float speed);

    void ReadFields(engine::FieldReader& fields) override;
    void OnCreated() override;
    void OnRemoved() override;
};

}  // namespace Sticker
