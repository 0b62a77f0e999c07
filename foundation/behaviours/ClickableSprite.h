#pragma once
// A press on a world object's collider raises onClick, unless a UI element on one of layerMask's
// layers lies under the pointer. UI above the object does not stop the press by itself.
#include <cstdint>

#include "engine/Component.h"
#include "engine/ui/UiEvent.h"

class ClickableSprite : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ClickableSprite";

    bool interactable = true;
    bool isCheckOverLayerMask = false;
    std::int32_t layerMask = 0;  // one bit per object layer
    engine::UiEvent<> onClick;

    void OnClick() { onClick.Invoke(); }
    // What a press on the collider does.
    void Press();

    void OnMouseDown() override { Press(); }
    void ReadFields(engine::FieldReader& fields) override;
};
