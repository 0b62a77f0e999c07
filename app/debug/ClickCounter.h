#pragma once
// The hidden gesture of development builds: 30 taps on the target button within 5 s of the first
// raise Events::OPENGM (checked once a frame, so the 30th tap counts at the next frame). Without
// GeneralManager's debug flag a tap does nothing.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

namespace engine {
class Button;
}

namespace Sticker {

class ClickCounter : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.ClickCounter";

    engine::Ref<engine::Button> targetButton;
    int clickCountThreshold = 30;
    float timeWindow = 5;

    int ClickCount() const { return clickCount; }
    bool Counting() const { return counting_; }
    void OnButtonClick();

    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine Count();

    int clickCount = 0;
    bool counting_ = false;
};

}  // namespace Sticker
