#pragma once
// The arithmetic of the recycling table view: rows of lineCount cells, top to bottom, the
// content height, each cell's place and the rows that lie in the (widened) viewport. Divisions
// are in 32-bit floating point, as the layout has always been computed.
#include <cstdint>

#include "engine/Math.h"

namespace TiravoFramework {

struct TableLayout {
    std::int32_t lineCount = 1;  // cells per row, 1 or more
    float paddingUp = 10;
    float paddingDowm = 10;
    float spacingY = 10;
    float widthX = 100;  // between the centres of two neighbouring columns
    float cellHeight = 0;
    float pivotOffsetY = 0;  // the cell template's pivot y times its height
    float viewportOffsetUp = 0;
    float viewportOffsetDowm = 0;

    // Rows of first (included) to end (excluded).
    struct RowRange {
        std::int32_t first = 0;
        std::int32_t end = 0;
    };

    std::int32_t Rows(std::int32_t cellCount) const;
    float ContentHeight(std::int32_t cellCount) const;
    // Relative to anchors at the top of the content; x is cut toward zero to a whole number.
    engine::Vector2 CellPos(std::int32_t index) const;
    // scrolled: the content's anchored y (0 at the top, growing downwards).
    RowRange VisibleRows(float scrolled, float viewportHeight, float contentHeight, std::int32_t cellCount) const;
    // The normalised vertical scroll position (1 top, 0 bottom) that brings index's row to the
    // top; not a finite number for an empty table.
    float PosByObject(std::int32_t index, std::int32_t cellCount) const;
};

}  // namespace TiravoFramework
