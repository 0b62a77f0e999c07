#pragma once
// Scales a dialog made for a 1080 x 1920 (or 1920 x 1080) layout to the framework's reference
// resolution. With a scale animation on the object the animation applies the scale instead.
#include "engine/Component.h"

namespace TiravoFramework {

class DialogFix : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.DialogFix";

    static float GetScale();
    void SetScale();
    void OnCreated() override { SetScale(); }
};

}  // namespace TiravoFramework
