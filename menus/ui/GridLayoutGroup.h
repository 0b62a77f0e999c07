#pragma once
// The toolkit's grid, except in landscape: there an incomplete last line is aligned on its own by
// the child alignment (centred under a centred grid) instead of starting where the full lines do.
#include "engine/ui/LayoutGroup.h"

namespace Sticker::UI {

class GridLayoutGroup : public engine::GridLayoutGroup {
public:
    static constexpr const char* kTypeName = "Sticker.UI.GridLayoutGroup";

    void Arrange(int axis) override;
};

}  // namespace Sticker::UI
