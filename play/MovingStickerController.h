#pragma once
// On a slot whose sticker moves to another place of the picture once it is placed: at once for a
// restored sticker, after a moment for one placed in play. The delayed move runs on real time, so
// a paused game does not hold it.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace Sticker {

class MovingStickerController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.MovingStickerController";
    static constexpr float kDelaySeconds = 1, kMoveSeconds = 0.5f;

    engine::Vector3 movingTargetPosition{};  // world; only x and y are used

    void MoveToAnotherPlaceDirectly();
    void MoveToAnotherPlaceWithDelay();

    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine MoveAfterDelay();
};

}  // namespace Sticker
