/*
 * Brings a placed sticker to its target x and y at its current depth, either in one jump or
 * through a routine that waits and then starts a linear tween.
 */
#include "play/MovingStickerController.h"

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/vemo/Wait.h"

namespace Sticker {

void MovingStickerController::ReadFields(engine::FieldReader& fields) { fields.Read("movingTargetPosition", movingTargetPosition); }

void MovingStickerController::MoveToAnotherPlaceDirectly() {
    transform().SetPosition({movingTargetPosition.x, movingTargetPosition.y, transform().position().z});
}

void MovingStickerController::MoveToAnotherPlaceWithDelay() { StartRoutine(MoveAfterDelay()); }

engine::Routine MovingStickerController::MoveAfterDelay() {
    co_await Vemo::Wait::ForRealTime(kDelaySeconds);
    // z is read after the wait, so a depth changed meanwhile is kept.
    engine::DOMove(transform(), {movingTargetPosition.x, movingTargetPosition.y, transform().position().z}, kMoveSeconds)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true);
}

}  // namespace Sticker
