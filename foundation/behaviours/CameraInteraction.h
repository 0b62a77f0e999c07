#pragma once
// Tells when the object's sprite comes into view of any camera (one that draws its layer) and
// when it leaves the view of all of them. Checked after each frame while the behaviour is enabled.
#include "engine/Component.h"
#include "engine/ui/UiEvent.h"

class CameraInteraction : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "CameraInteraction";

    engine::UiEvent<> onBecameVisible;
    engine::UiEvent<> onBecameInvisible;

    bool isVisible() const { return visible_; }

    void OnLateFrame() override;

private:
    bool visible_ = false;
};
