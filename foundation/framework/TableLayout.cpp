/*
 * Computes the table's geometry from plain numbers, with no engine objects involved. Rows
 * underlies the other results: the content height, the visible range and the scroll position all
 * start from it.
 */
#include "foundation/framework/TableLayout.h"

#include <algorithm>
#include <cmath>

namespace TiravoFramework {

std::int32_t TableLayout::Rows(std::int32_t cellCount) const {
    // A partly filled last row counts in full: 7 cells at 3 per row give 2.33, so 3 rows.
    return static_cast<std::int32_t>(std::ceil(static_cast<float>(cellCount) / static_cast<float>(lineCount)));
}

float TableLayout::ContentHeight(std::int32_t cellCount) const {
    const float rows = static_cast<float>(Rows(cellCount));
    return paddingUp + cellHeight * rows + spacingY * (rows - 1) + paddingDowm;
}

engine::Vector2 TableLayout::CellPos(std::int32_t index) const {
    const std::int32_t row = index / lineCount;
    const std::int32_t column = index % lineCount;
    // Centres the columns around 0: with 3 columns 100 apart the x values are -100, 0 and 100,
    // with 4 they are -150, -50, 50 and 150.
    const float x = std::trunc(widthX * (static_cast<float>(column) - static_cast<float>(lineCount) * 0.5f + 0.5f));
    const float y = -(pivotOffsetY + paddingUp + cellHeight * static_cast<float>(row) + spacingY * static_cast<float>(row));
    return {x, y};
}

TableLayout::RowRange TableLayout::VisibleRows(float scrolled, float viewportHeight, float contentHeight,
                                               std::int32_t cellCount) const {
    const std::int32_t rows = Rows(cellCount);
    const float rowStep = cellHeight + spacingY;

    std::int32_t top = 0;
    if (scrolled + viewportOffsetUp > 0)
        top = static_cast<std::int32_t>(std::floor((scrolled + viewportOffsetUp + paddingUp - spacingY) / rowStep));
    const std::int32_t first = top < 0 ? 0 : std::min(top, rows);

    std::int32_t bottom = 0;
    const float gap = contentHeight - scrolled - (viewportHeight + viewportOffsetDowm);
    // Counts the rows below the viewport: 10 such rows make a content height of 1110, and with a
    // viewport of 400 the gap is 480, giving 480 / 110, so 4 rows are cut and end is 6.
    if (gap > 0) bottom = static_cast<std::int32_t>(std::floor((spacingY + gap - paddingDowm) / rowStep));
    const std::int32_t end = bottom < 0 ? rows : rows - std::min(bottom, rows);

    return {first, end};
}

float TableLayout::PosByObject(std::int32_t index, std::int32_t cellCount) const {
    // The row counted from 1: index 4 at 3 per row is in row 2, and with 7 cells in 3 rows the
    // result is 1 - 1/3.
    const float row = std::ceil(static_cast<float>(index + 1) / static_cast<float>(lineCount));
    return 1.0f - (row - 1.0f) / static_cast<float>(Rows(cellCount));
}

}  // namespace TiravoFramework
