/*
 * Shows and hides a tab page through its canvas group and announces three list pages by object
 * name. OnCreated caches the group for SetVisible; a page without one still changes its selected
 * state and fires its events.
 */
#include "menus/MenuPage.h"

#include <string_view>

#include "app/Events.h"
#include "engine/Resources.h"

namespace Sticker {

void MenuPage::OnCreated() { canvasGroup_ = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>()); }

void MenuPage::SetVisible(bool visible) {
    if (engine::CanvasGroup* group = canvasGroup_.Get()) {
        // Alpha alone would leave an invisible page catching taps, so input is switched off with
        // it.
        group->alpha = visible ? 1.0f : 0.0f;
        group->interactable = visible;
        group->blocksRaycasts = visible;
    }
}

void MenuPage::Select() {
    // A repeated Select stops here, so the SHOW event fires again only after a Deselect.
    if (IsSelected()) return;
    SetIsSelected(true);
    SetVisible(true);
    if (engine::GameObject* locked = goLockedPage.Get()) locked->SetActive(isLocked);
    if (engine::GameObject* content = goContentPage.Get()) content->SetActive(!isLocked);
    onSelected.Invoke();
    // Read last, so listeners of the SHOW events find the page already visible and onSelected
    // already run.
    const std::string_view name = gameObject().name();
    if (name == "newNormalMode") Events::SHOWNORMAL().Invoke();
    else if (name == "newHardMode") Events::SHOWHARD().Invoke();
    else if (name == "newCollection") Events::SHOWCOLLECTION().Invoke();
}

void MenuPage::Deselect() {
    if (!IsSelected()) return;
    SetIsSelected(false);
    SetVisible(false);
}

void MenuPage::ReadFields(engine::FieldReader& fields) {
    TabContent::ReadFields(fields);
    fields.ReadRef("goContentPage", goContentPage);
    fields.ReadRef("goLockedPage", goLockedPage);
    fields.ReadRef("rectContent", rectContent);
}

}  // namespace Sticker
