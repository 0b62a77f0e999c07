/*
 * Stacks a window's canvases from a base order and reports the order the next window can start
 * from; with no live canvas that is the base itself.
 */
#include "foundation/kvt/Window.h"

#include "engine/Resources.h"

namespace Kvt {

std::int32_t Window::SetSortingOrder(std::int32_t sortOrder) {
    std::int32_t highest = sortOrder;
    for (auto& ref : allCanvas) {
        engine::Canvas* canvas = ref.Get();
        if (!canvas) continue;
        if (canvas->isRootCanvas()) {
            canvas->sortingOrder = sortOrder;
            highest = sortOrder + 1;
        } else if (canvas->overrideSorting) {
            // The canvas's own order serves as an offset and is replaced by the sum: 5 over 101
            // becomes 106, which makes the result 107.
            canvas->sortingOrder = sortOrder + canvas->sortingOrder;
            if (canvas->sortingOrder > highest - 1) highest = canvas->sortingOrder + 1;
        }
    }
    highestSortOrder_ = highest;
    return highest;
}

void Window::ReadFields(engine::FieldReader& fields) { fields.ReadRefs("allCanvas", allCanvas); }

}  // namespace Kvt
