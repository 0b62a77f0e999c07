#pragma once
// The Normal and Hard sub-tab buttons of the home page. Their shared highlight slides from the
// other button to the selected one, unless the selected one is the sub-tab remembered from last
// time, where it is placed at once.
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/behaviours/TabController.h"

namespace Sticker {

enum class MenuButtonState { Idle = 0, Deselected = 1, Selected = 2, Missed = 3 };

class MenuSwitchUI : public TabIndicator {
public:
    static constexpr const char* kTypeName = "Sticker.MenuSwitchUI";
    static constexpr float kSlideSeconds = 0.25f;

    using State = MenuButtonState;
    State currentState = State::Idle;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
    engine::Color colorDefaultBg{1, 1, 1, 1};  // the highlight's colour where it ends
    engine::Color colorTargetBg{1, 1, 1, 1};   // and where it starts
    engine::MaterialPtr materialDefaultLabel;  // selected
    engine::MaterialPtr materialGreyLabel;     // deselected
    engine::Ref<engine::Image> sharedImageBg;
    engine::Ref<engine::Transform> oppositeButtonBg;
    engine::Ref<engine::Transform> instanceButtonBg;
    bool isHardMode = false;
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::string levelModeId = "main";

    void Select() override;
    void Deselect() override;
    // The button's click: selects this button's page.
    void OnClick();

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

protected:
    void PlaceHighlight(float share);
    engine::Routine Slide();

    engine::RoutineHandle slide_;
};

}  // namespace Sticker
