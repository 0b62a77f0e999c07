#pragma once
// The hand that shows a hesitating player what to do: in a place level it drags from the first
// unfilled tray cell to that sticker's slot, in a peel level it taps that slot. Each gesture loops
// until HideIconHand; asking again while one runs changes nothing.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class FieldReader;
class Transform;
}

namespace Sticker {

class GameController;
namespace UI {
class StickerUI;
}

class HandGestureController : public Vemo::SceneSingleton<HandGestureController> {
public:
    static constexpr const char* kTypeName = "Sticker.HandGestureController";

    float iconHandLoopDuration = 0.5f;
    float maxIconHandScale = 1.2f;
    engine::Ref<engine::GameObject> handContainer;
    engine::Ref<engine::SpriteRenderer> iconHand;

    const engine::Sequence& SequencePlaceSticker() const { return sequencePlaceSticker; }

    void AnimatePlaceSticker();
    void AnimateTapSticker();
    void HideIconHand();

    void ReadFields(engine::FieldReader& fields) override;
    void OnCreated() override;
    void OnRemoved() override;

private:
    engine::Sequence sequencePlaceSticker;

    // The first tray cell still holding an unplaced sticker, with a slot to go to.
    UI::StickerUI* InitialCell(GameController*& level) const;
    engine::Sequence& BuildGesture(engine::Ref<engine::Transform> target, float setDown, float liftOffAt, float liftOff,
                                   float pause);
    void ShowAt(engine::Transform& target);
    void Follow(const engine::Transform* target);
    void SetHandAlpha(float alpha);
    float HandAlpha() const;
};

}  // namespace Sticker
