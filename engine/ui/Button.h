#pragma once
// A control that raises onClick when a press on it is released on it.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Button";
    UiEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
