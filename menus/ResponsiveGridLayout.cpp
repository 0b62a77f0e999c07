/*
 * Sets the grid's column count once at start and again on each orientation event. OnStarted finds
 * the grid on its own object first, because ApplyColumnCount does nothing without one.
 */
#include "menus/ResponsiveGridLayout.h"

#include "app/ScreenOrientationController.h"
#include "engine/Resources.h"
#include "engine/GameObject.h"

namespace Sticker {

void ResponsiveGridLayout::ApplyColumnCount() {
    if (UI::GridLayoutGroup* grid = gridLayoutGroup.Get())
        grid->constraintCount = ScreenOrientationController::IsLandscape() ? landscapeConstraintCount : portraitConstraintCount;
}

void ResponsiveGridLayout::OnStarted() {
    gridLayoutGroup = engine::Ref<UI::GridLayoutGroup>(GetComponent<UI::GridLayoutGroup>());
    ApplyColumnCount();
    if (auto* orientation = ScreenOrientationController::Instance())
        orientation->onScreenOrientationChanged.Add([this] { ApplyColumnCount(); }, this);
}

void ResponsiveGridLayout::OnRemoved() {
    // The controller is looked up again because it may already be gone at teardown; the handler
    // captures this, so it must not outlive the layout.
    if (auto* orientation = ScreenOrientationController::Instance()) orientation->onScreenOrientationChanged.RemoveAll(this);
}

void ResponsiveGridLayout::ReadFields(engine::FieldReader& fields) {
    fields.Read("portraitConstraintCount", portraitConstraintCount);
    fields.Read("landscapeConstraintCount", landscapeConstraintCount);
}

}  // namespace Sticker
