/*
 * Drives one of two sub-tab buttons that share a highlight image. A click is handed to the tab
 * controller; Select and Deselect set the state and the label's material. Select then either
 * places the highlight at once or starts Slide, which moves it each frame through PlaceHighlight.
 * Deselect stops this button's slide, so it no longer moves the shared image.
 */
#include "menus/MenuSwitchUI.h"

#include <algorithm>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "menus/HomePageMenuUI.h"

namespace Sticker {

void MenuSwitchUI::OnCreated() {
    // Taken from isHardMode once, replacing the field's default; a later change to isHardMode does
    // not reach it.
    levelModeId = isHardMode ? "hard" : "main";
    if (engine::Button* b = button.Get()) b->onClick.AddListener([this] { OnClick(); }, this);
}

void MenuSwitchUI::OnRemoved() {
    // The listener captures a raw this, so it has to go before the object does.
    if (engine::Button* b = button.Get()) b->onClick.RemoveAll(this);
}

void MenuSwitchUI::OnClick() {
    if (!interactable) return;
    if (TabController* tabs = tabController.Get()) tabs->SelectPage(this);
}

void MenuSwitchUI::Select() {
    if (currentState == State::Selected) return;
    currentState = State::Selected;
    if (engine::Text* text = label.Get()) text->material = materialDefaultLabel;
    if (HomePageMenuUI::LastOpenedLevelModeId() == levelModeId) {
        PlaceHighlight(1);
        return;
    }
    // A slide still running is stopped first, or two routines of this button would move the
    // highlight at the same time.
    if (slide_.IsRunning()) StopRoutine(slide_);
    slide_ = StartRoutine(Slide());
}

void MenuSwitchUI::Deselect() {
    // Unlike Select there is no early return, so a button that is still Idle gets its grey label
    // too.
    currentState = State::Deselected;
    if (engine::Text* text = label.Get()) text->material = materialGreyLabel;
    if (slide_.IsRunning()) StopRoutine(slide_);
    slide_ = {};
}

// A share of 0 is the other button's position with colorTargetBg, and 1 is this button's with
// colorDefaultBg. With x at 100 there and 300 here, 0.5 gives 100 + 200 * 0.5 = 200. Without the
// other button the highlight goes straight to this one and only its colour changes.
void MenuSwitchUI::PlaceHighlight(float share) {
    engine::Image* highlight = sharedImageBg.Get();
    engine::Transform* from = oppositeButtonBg.Get();
    engine::Transform* to = instanceButtonBg.Get();
    if (!highlight) return;
    if (to) {
        const engine::Vector3 start = from ? from->position() : to->position();
        highlight->transform().SetPosition(start + (to->position() - start) * share);
    }
    highlight->color = engine::Color::Lerp(colorTargetBg, colorDefaultBg, share);
}

engine::Routine MenuSwitchUI::Slide() {
    float elapsed = 0;
    for (;;) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        // The last frame can overshoot, such as 0.27 / 0.25 = 1.08, so the result is clamped to
        // keep the highlight between the buttons. Placing comes before the time test, so that last
        // step is still drawn.
        PlaceHighlight(std::clamp(curve.Evaluate(elapsed / kSlideSeconds), 0.0f, 1.0f));
        if (elapsed >= kSlideSeconds) break;
    }
}

void MenuSwitchUI::ReadFields(engine::FieldReader& fields) {
    TabIndicator::ReadFields(fields);
    fields.ReadRef("button", button);
    fields.ReadRef("label", label);
    fields.Read("colorDefaultBg", colorDefaultBg);
    fields.Read("colorTargetBg", colorTargetBg);
    // Label materials are named by their shader.
    auto material = [&](const char* key, engine::MaterialPtr& field) {
        std::string shader;
        fields.Read(key, shader);
        if (!shader.empty()) field = std::make_shared<engine::Material>(shader);
    };
    material("materialDefaultLabel", materialDefaultLabel);
    material("materialGreyLabel", materialGreyLabel);
    fields.ReadRef("sharedImageBg", sharedImageBg);
    fields.ReadRef("oppositeButtonBg", oppositeButtonBg);
    fields.ReadRef("instanceButtonBg", instanceButtonBg);
    fields.Read("isHardMode", isHardMode);
    fields.Read("curve", curve);
}

}  // namespace Sticker
