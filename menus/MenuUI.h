#pragma once
// A main tab button of the menu: widens and shows its label when selected, and its highlight
// bounces in under it. A tab named "MenuComingSoon" never opens.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/behaviours/TabController.h"
#include "menus/MenuSwitchUI.h"

namespace Sticker {

class MenuUI : public TabIndicator {
public:
    static constexpr const char* kTypeName = "Sticker.MenuUI";
    static constexpr const char* kComingSoonName = "MenuComingSoon";

    using State = MenuButtonState;
    State currentState = State::Deselected;
    float activeWidth = 0;
    float inactiveWidth = 0;
    engine::Ref<engine::RectTransform> rectMenuLabel;
    engine::Ref<engine::RectTransform> rectMenu;
    engine::Ref<engine::Image> bgActive;
    engine::Ref<engine::Button> button;  // its click runs ButtonMenu_OnClick

    void Select() override { SetState(State::Selected); }
    void Deselect() override { SetState(State::Deselected); }
    // Bound to the button in the scene data.
    void ButtonMenu_OnClick();

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void SetState(State state);
    engine::Routine BounceHighlight();
};

}  // namespace Sticker
