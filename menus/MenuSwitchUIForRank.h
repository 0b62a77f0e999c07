#pragma once
// The world and friend tab buttons of the rank screen. Selecting one tells the rank screen its
// object's name over the hub, and its shared highlight always slides over from the other button.
#include "menus/MenuSwitchUI.h"

namespace Sticker {

class MenuSwitchUIForRank : public MenuSwitchUI {
public:
    static constexpr const char* kTypeName = "Sticker.MenuSwitchUIForRank";

    void Select() override;
    void Deselect() override;
    // The state alone, nothing redrawn.
    void SwitchState(State newState) { currentState = newState; }
    // The label's material for the state: grey unless selected.
    void UpdateVisual();
};

}  // namespace Sticker
