#pragma once
// The dimming mask under a dialog ("Prefabs/QD_UIMask"). Its fades only prepare the canvas group:
// FadeIn makes the mask clear at once, FadeOut adds the group and nothing else.
#include "engine/Component.h"

namespace TiravoFramework {

class UIMask : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.UIMask";

    void FadeIn(float time);
    void FadeOut(float time);
};

}  // namespace TiravoFramework
