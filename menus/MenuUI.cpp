/*
 * Runs a main tab button, whose state sets its width, its label and its highlight. Select and
 * Deselect both go through SetState, and a click reaches the tab controller through
 * ButtonMenu_OnClick. The highlight is switched off on each state change and comes back only when
 * the tween made by BounceHighlight starts.
 */
#include "menus/MenuUI.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/TweenPresets.h"

namespace Sticker {

void MenuUI::SetState(State state) {
    // The state begins as Deselected, so a Deselect before the first Select returns here and
    // leaves the width and label as they were set up.
    if (state == currentState) return;
    currentState = state;
    engine::RectTransform* rect = rectMenu.Get();
    if (engine::Image* highlight = bgActive.Get()) highlight->SetEnabled(false);
    if (state == State::Deselected) {
        if (rect) rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, inactiveWidth);
        if (engine::RectTransform* label = rectMenuLabel.Get()) label->gameObject().SetActive(false);
        return;
    }
    if (rect) rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, activeWidth);
    StartRoutine(BounceHighlight());
    if (engine::RectTransform* label = rectMenuLabel.Get()) {
        label->gameObject().SetActive(false);
        TweenPresets::ScaleIn(label->transform(), 0.25f, 0);
    }
}

engine::Routine MenuUI::BounceHighlight() {
    // Puts the position read in OnStart at least a frame after SetState changed the width.
    co_await engine::NextFrame();
    engine::Image* highlight = bgActive.Get();
    if (!highlight) co_return;
    // The tween's callback runs later, when either object may be gone; the references let it
    // check.
    engine::Ref<engine::Image> target(highlight);
    engine::Ref<engine::Transform> self(&transform());
    // Starts 15 percent too large; OutBack carries the scale a little below 1 before it settles
    // there.
    highlight->transform().SetLocalScale({1.15f, 1.15f, 1.15f});
    engine::DOScale(highlight->transform(), 1.0f, 0.25f)
        .SetEase(engine::Ease::OutBack, 2.0f)
        .OnStart([target, self] {
            if (!target || !self) return;
            engine::Vector3 p = target->transform().position();
            // Only x follows the button; the highlight keeps its own y and z.
            target->transform().SetPosition({self->position().x, p.y, p.z});
            target->SetEnabled(true);
        });
}

void MenuUI::ButtonMenu_OnClick() {
    // Worked out again on each click, so a value set elsewhere lasts only until the next one.
    interactable = gameObject().name() != kComingSoonName;
    if (!interactable) return;
    if (TabController* tabs = tabController.Get()) tabs->SelectPage(this);
}

void MenuUI::OnCreated() {
    if (engine::Button* b = button.Get()) b->onClick.AddListener([this] { ButtonMenu_OnClick(); }, this);
}

void MenuUI::OnRemoved() {
    if (engine::Button* b = button.Get()) b->onClick.RemoveAll(this);
}

void MenuUI::ReadFields(engine::FieldReader& fields) {
    TabIndicator::ReadFields(fields);
    fields.ReadRef("button", button);
    fields.Read("activeWidth", activeWidth);
    fields.Read("inactiveWidth", inactiveWidth);
    fields.ReadRef("rectMenuLabel", rectMenuLabel);
    fields.ReadRef("rectMenu", rectMenu);
    fields.ReadRef("bgActive", bgActive);
}

}  // namespace Sticker
