#pragma once
// On a UI area over the board: while a finger is on it, board taps are off. They come back one
// frame after the finger lifts or leaves, so the lift itself never reaches the board.
#include "engine/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Sticker::UI {

class UITouchBlocker : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "Sticker.UI.UITouchBlocker";

    void OnPointerDown(engine::PointerEventData&) override { Block(); }
    void OnPointerUp(engine::PointerEventData&) override { Unblock(); }

private:
    void Block();
    void Unblock();
};

}  // namespace Sticker::UI
