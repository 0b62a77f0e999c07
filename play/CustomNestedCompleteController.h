#pragma once
// A nested book's own finishing touch: once its colours are in, a sprite of the template grows
// (or shrinks) into place before the book closes. The level keeps one listener for it: each
// controller that starts takes the level's event over, so one per level is what the content holds.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace Sticker {

class CustomNestedCompleteController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.CustomNestedCompleteController";

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float initialScale = 2;
    float targetScale = 1;
    float scaleDuration = 1;

    void CustomNestedCompleteAnimation();

    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker
