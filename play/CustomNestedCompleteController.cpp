/*
 * Hides a sprite at the start and, when the level's custom nested-book event fires, grows or
 * shrinks it from an initial to a target scale.
 */
#include "play/CustomNestedCompleteController.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/tween/TweenMakers.h"
#include "play/GameController.h"

namespace Sticker {

void CustomNestedCompleteController::OnStarted() {
    if (GameController* gc = GameController::Instance()) {
        gc->onCustomNestedBookComplete.Clear();
        // Added with this object as its owner, so that OnRemoved can take the listener away before
        // its captured pointer dangles.
        gc->onCustomNestedBookComplete.Add([this] { CustomNestedCompleteAnimation(); }, this);
    }
    if (spriteRenderer) spriteRenderer->gameObject().SetActive(false);
}

void CustomNestedCompleteController::OnRemoved() {
    if (GameController* gc = GameController::Instance()) gc->onCustomNestedBookComplete.RemoveAll(this);
}

void CustomNestedCompleteController::CustomNestedCompleteAnimation() {
    if (!spriteRenderer) return;
    engine::Transform& t = spriteRenderer->transform();
    t.SetLocalScale({initialScale, initialScale, initialScale});
    // The tween callback outlives this call, so it holds its own reference and tests it before
    // showing the sprite.
    engine::Ref<engine::SpriteRenderer> sprite = spriteRenderer;
    engine::DOScale(t, targetScale, scaleDuration).SetUpdate(true).OnStart([sprite] {
        if (sprite) sprite->gameObject().SetActive(true);
    });
}

void CustomNestedCompleteController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("spriteRenderer", spriteRenderer);
    fields.Read("initialScale", initialScale);
    fields.Read("targetScale", targetScale);
    fields.Read("scaleDuration", scaleDuration);
}

}  // namespace Sticker
