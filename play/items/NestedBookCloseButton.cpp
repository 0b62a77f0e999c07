/*
 * Links a press to its release through isMouseInside, which a press sets and leaving the button
 * clears. A drag off the button therefore cancels the close, even if the pointer comes back before
 * the release. The button ignores input until the book or its own data turns interactable on.
 */
#include "play/items/NestedBookCloseButton.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/kvt/KvtController.h"
#include "play/GameController.h"

namespace Sticker::Items {

namespace {
constexpr float kRestScale = 1.3f;
constexpr float kPressedScale = 1.4f;
constexpr float kScaleSeconds = 0.2f;
}  // namespace

void NestedBookCloseButton::OnStarted() { transform().SetLocalScale({kRestScale, kRestScale, kRestScale}); }

void NestedBookCloseButton::OnMouseDown() {
    if (!interactable) return;
    isMouseInside = true;
    if (auto* kvt = Kvt::KvtController::Instance()) kvt->PlayClickSound();
    engine::DOScale(transform(), kPressedScale, kScaleSeconds).SetEase(engine::Ease::OutBack);
}

void NestedBookCloseButton::OnMouseUp() {
    // Tested again here because the button may have been turned off since the press.
    if (!interactable || !isMouseInside) return;
    engine::DOScale(transform(), kRestScale, kScaleSeconds).SetEase(engine::Ease::InBack);
    if (auto* gc = GameController::Instance()) gc->CloseNestedBook();
}

void NestedBookCloseButton::OnMouseExit() {
    if (!interactable) return;
    engine::DOScale(transform(), kRestScale, kScaleSeconds).SetEase(engine::Ease::InBack);
    isMouseInside = false;
}

void NestedBookCloseButton::ReadFields(engine::FieldReader& fields) { fields.Read("interactable", interactable); }

}  // namespace Sticker::Items
