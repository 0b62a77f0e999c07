/*
 * Adds to the base tab button an event carrying the object's name, and slides on each new
 * selection without the base class's shortcut for the remembered sub-tab. Select replaces the base
 * version, while Deselect runs it and then logs.
 */
#include "menus/MenuSwitchUIForRank.h"

#include "app/Events.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Sticker {

void MenuSwitchUIForRank::Select() {
    if (currentState == State::Selected) return;
    Events::SWITCHRANK()(gameObject().name());
    engine::Log::Info("MenuSwitchUIForRank.Select " + gameObject().name());
    SwitchState(State::Selected);
    // Must follow SwitchState, because the material is picked from currentState.
    UpdateVisual();
    if (slide_.IsRunning()) StopRoutine(slide_);
    slide_ = StartRoutine(Slide());
}

void MenuSwitchUIForRank::Deselect() {
    MenuSwitchUI::Deselect();
    engine::Log::Info("MenuSwitchUIForRank.Deselect " + gameObject().name());
}

void MenuSwitchUIForRank::UpdateVisual() {
    if (engine::Text* text = label.Get()) text->material = currentState == State::Deselected ? materialGreyLabel : materialDefaultLabel;
}

}  // namespace Sticker
