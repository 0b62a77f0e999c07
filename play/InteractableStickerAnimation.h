#pragma once
// On a placed sticker that opens a nested book, until the book is done: the sticker pulses and
// wobbles, two fading echoes of it grow out behind it and an arrow bobs over it. The echoes and
// the arrow live in a container of their own that the board camera hides while it captures the
// picture.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"

namespace engine {
class GameObject;
}

namespace Sticker {
namespace Items {
class StickerSlot;
}

class InteractableStickerAnimation : public engine::Behaviour {
public:
    static constexpr float kLoopSeconds = 4, kArrowNearer = 8, kArrowBob = 0.2f, kArrowBobSeconds = 0.25f;
    static constexpr float kEchoZ = 39.95f, kEchoAlpha = 0.4f, kEchoScale = 1.3f;

    engine::Ref<engine::GameObject> nestedIndicatorContainer;
    engine::Sequence sequence;
    engine::Vector3 originalScale{1, 1, 1};
    engine::Ref<engine::GameObject> arrowNested;
    engine::Ref<Items::StickerSlot> stickerSlot;

    void Animate();
    void AnimateShakeEcho(engine::Vector3 position, const engine::SpritePtr& sprite, int sortingOrder, const std::string& sortingLayerName);
    void AnimateArrow();

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
};

}  // namespace Sticker
