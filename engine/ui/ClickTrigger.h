#pragma once
// Raises onPointerClick for clicks on its object: the way code listens for clicks on an object
// that is not a control (a dimming mask under a dialog). Its object needs a raycast target.
#include "engine/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ClickTrigger : public Behaviour, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "ClickTrigger";
    UiEvent<> onPointerClick;
    void OnPointerClick(PointerEventData&) override { onPointerClick.Invoke(); }
};

}  // namespace engine
