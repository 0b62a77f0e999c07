#include "menus/ui/GridLayoutGroup.h"

#include "app/ScreenOrientationController.h"
#include "engine/ui/RectTransform.h"

namespace Sticker::UI {

void GridLayoutGroup::Arrange(int axis) {
    // The horizontal pass only sizes the cells in both orientations.
    if (axis == 0 || !ScreenOrientationController::IsLandscape()) {
        engine::GridLayoutGroup::Arrange(axis);
        return;
    }
    auto children = Children();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Cells cells = CountCells(n);
    const int k = cells.perLine;
    const int rest = n % k == 0 ? k : n % k;
    const bool horizontal = startAxis == Axis::Horizontal;
    const engine::Vector2 start{CellsStart(0, cells.actualX), CellsStart(1, cells.actualY)};
    // The last line starts where its own cells, centred or not, need it to.
    Cells lastLine = cells;
    (horizontal ? lastLine.actualX : lastLine.actualY) = rest;
    engine::Vector2 lastStart = start;
    if (horizontal) lastStart.x = CellsStart(0, rest);
    else lastStart.y = CellsStart(1, rest);
    for (int i = 0; i < n; ++i) {
        const int along = i % k, line = i / k;
        const int px = horizontal ? along : line, py = horizontal ? line : along;
        if (i >= n - rest) PlaceCell(*children[i], lastLine, lastStart, px, py);
        else PlaceCell(*children[i], cells, start, px, py);
    }
}

}  // namespace Sticker::UI
