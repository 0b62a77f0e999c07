#pragma once
// Closes the open nested book: a press that begins on the button and ends on it.
#include "engine/Component.h"

namespace Sticker::Items {

class NestedBookCloseButton : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.Items.NestedBookCloseButton";

    bool interactable = false;
    bool isMouseInside = false;

    void Interactable(bool value) { interactable = value; }

    void OnStarted() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseExit() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker::Items
