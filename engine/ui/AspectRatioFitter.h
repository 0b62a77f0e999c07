#pragma once
// Sizes its object to a width-to-height ratio: one side from the other, or the largest rect of
// that ratio inside the parent (FitInParent) or the smallest around it (EnvelopeParent), centred.
// Layout runs it each frame while it is enabled; Apply() sizes at once.
#include "engine/Component.h"

namespace engine {

class AspectRatioFitter : public Behaviour {
public:
    static constexpr const char* kTypeName = "AspectRatioFitter";
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode aspectMode = AspectMode::FitInParent;
    float aspectRatio = 1;  // width / height

    void Apply();
    void ReadFields(FieldReader& fields) override;
};

}  // namespace engine
