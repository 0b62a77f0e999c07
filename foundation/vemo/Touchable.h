#pragma once
// An invisible UI graphic that still takes touches over its rectangle: it draws nothing, yet as a
// raycast target it stops the pointer events from reaching what lies below. The game base uses
// one over the whole screen as its input blocker.
#include "engine/ui/Graphic.h"

namespace Vemo {

class Touchable : public engine::Graphic {
public:
    static constexpr const char* kTypeName = "Vemo.Touchable";

    void Draw(const engine::UiDrawContext& ctx) const override {}
};

}  // namespace Vemo
