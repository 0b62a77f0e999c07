/*
 * Watches a container's child count on late frames and starts a layout routine when it differs
 * from the last count laid out. The routine switches the grid on, lets it place the children, then
 * switches it off again if the last of several rows needs moving by hand. The routine handle keeps
 * two layouts from overlapping.
 */
#include "menus/GridLayoutGroupEx.h"

#include <algorithm>

#include "engine/Resources.h"
#include "engine/GameObject.h"

namespace Sticker {

int GridLayoutGroupEx::ColumnsFor(int n, int maxColumnCount) {
    // A limit below one would make the search below run forever.
    const int limit = std::max(1, maxColumnCount);
    int columns = limit;
    if (columns >= n) return columns;
    // Tries two rows, then three and so on, rounding the columns up until they fit the limit. With
    // n = 7 and limit 5, two rows give (7 + 1) / 2 = 4 columns, so the rows hold 4 and 3 rather
    // than 5 and 2.
    for (int d = 2; d == 2 || columns > limit; ++d) columns = (n + d - 1) / d;
    return columns;
}

void GridLayoutGroupEx::FillReferences() {
    if (!container) container = engine::Ref<engine::RectTransform>(&engine::RectTransform::Ensure(gameObject()));
    if (!gridLayout) gridLayout = engine::Ref<engine::GridLayoutGroup>(GetComponent<engine::GridLayoutGroup>());
    if (!contentSizeFitter) contentSizeFitter = engine::Ref<engine::ContentSizeFitter>(GetComponent<engine::ContentSizeFitter>());
    if (!layoutElement) layoutElement = engine::Ref<engine::LayoutElement>(GetComponent<engine::LayoutElement>());
}

void GridLayoutGroupEx::OnCreated() { FillReferences(); }

void GridLayoutGroupEx::OnLateFrame() {
    if (container && container->transform().childCount() != lastChildCount) UpdateLayout(0);
}

void GridLayoutGroupEx::UpdateLayout(int frameDelay) {
    if (layoutRoutine_.IsRunning()) return;
    layoutRoutine_ = StartRoutine(Layout(frameDelay));
}

engine::Routine GridLayoutGroupEx::Layout(int frameDelay) {
    FillReferences();
    engine::RectTransform* rect = container.Get();
    if (!rect) co_return;
    // Recorded before the wait: a child added during it makes the counts differ again, so
    // OnLateFrame asks for another layout.
    lastChildCount = rect->transform().childCount();
    for (int i = 0; i < frameDelay; ++i) co_await engine::NextFrame();
    // Fetched again because either object may have been destroyed during the awaited frames.
    rect = container.Get();
    engine::GridLayoutGroup* grid = gridLayout.Get();
    if (!rect || !grid) co_return;
    // An earlier run may have left both switched off, and the rebuild needs them on.
    grid->SetEnabled(true);
    if (auto* fitter = contentSizeFitter.Get()) fitter->SetEnabled(true);

    const int n = rect->transform().childCount();
    const int columns = ColumnsFor(n, maxColumnCount);
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
    // Rebuilding at once means the sizes and positions read below belong to this layout.
    engine::LayoutUtility::ForceRebuildLayoutImmediate(*rect);

    // A single row gives 0 here, so it stays as the grid placed it and the grid stays on.
    const int rest = columns < n ? n % columns : 0;
    if (rest > 0) {
        if (preserveLayoutGroupSize) {
            if (!layoutElement) layoutElement = engine::Ref<engine::LayoutElement>(&rect->gameObject().AddComponent<engine::LayoutElement>());
            layoutElement->preferredWidth = rect->size().x;
            layoutElement->preferredHeight = rect->size().y;
        }
        // Frozen, the grid keeps the positions set here.
        if (auto* fitter = contentSizeFitter.Get()) fitter->SetEnabled(false);
        grid->SetEnabled(false);
        // With n = 7 and 4 columns there are 2 rows, so the last starts at child 4.
        const int lastRowStart = columns * ((n + columns - 1) / columns - 1);
        // Half the width of the empty cells: one missing cell of 100 with spacing 10 shifts the
        // row by 55.
        const float shift = (grid->cellSize.x + grid->spacing.x) * static_cast<float>(columns - rest) / 2;
        for (int i = lastRowStart; i < n; ++i) {
            auto* child = rect->transform().GetChild(i).gameObject().GetComponent<engine::RectTransform>();
            if (!child) continue;
            engine::Vector2 p = child->anchoredPosition();
            child->SetAnchoredPosition({p.x + shift, p.y});
        }
    }
    layoutRoutine_ = {};
}

void GridLayoutGroupEx::ReadFields(engine::FieldReader& fields) {
    fields.Read("lastChildCount", lastChildCount);
    fields.ReadRef("container", container);
    fields.ReadRef("gridLayout", gridLayout);
    fields.ReadRef("contentSizeFitter", contentSizeFitter);
    fields.ReadRef("layoutElement", layoutElement);
    fields.Read("maxColumnCount", maxColumnCount);
    fields.Read("preserveLayoutGroupSize", preserveLayoutGroupSize);
}

}  // namespace Sticker
