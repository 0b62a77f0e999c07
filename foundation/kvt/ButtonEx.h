#pragma once
// The UI toolkit's button with the game's click sound: a click on an interactable button plays
// the game base controller's click sound and raises its onButtonExClicked with the button's
// transform, then the button raises its own onClick.
#include "engine/ui/Button.h"

namespace Kvt {

class ButtonEx : public engine::Button {
public:
    static constexpr const char* kTypeName = "Kvt.ButtonEx";

    void OnPointerClick(engine::PointerEventData& e) override;
};

}  // namespace Kvt
