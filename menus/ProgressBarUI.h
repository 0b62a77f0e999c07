#pragma once
// A progress bar with optional texts (the vip and collection cards); every part may be absent.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Sticker {

class ProgressBarUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.ProgressBarUI";

    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> textCurrent;
    engine::Ref<engine::Text> textTarget;
    engine::Ref<engine::Text> textPercentage;

    // Callers pass a target of at least 1.
    void SetProgress(float current, float target);

    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker
