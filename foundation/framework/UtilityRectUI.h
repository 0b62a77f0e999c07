#pragma once
// Utility::RectUI: size, alpha, sorting and colour helpers for objects of the UI toolkit. The
// setters write the size delta, which is the size of a rect its anchors do not stretch.
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "foundation/framework/Utility.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace TiravoFramework {

class Utility::RectUI {
public:
    RectUI() = delete;

    // Of the object's rect; zero for an object without a rect transform.
    static float GetWidth(const engine::GameObject& ui);
    static float GetHeight(const engine::GameObject& ui);
    static engine::Rect GetSize(const engine::GameObject& ui);
    static void SetWidth(engine::GameObject& ui, float width);
    static void SetHeight(engine::GameObject& ui, float height);
    static void SetSize(engine::GameObject& ui, engine::Vector2 size);
    // The object's canvas group (added when it has none) with this alpha.
    static engine::CanvasGroup& SetAlpha(engine::GameObject& ui, float alpha);
    // The object's canvas (added when it has none), sorting on its own at this order.
    static engine::Canvas& SetOrder(engine::GameObject& ui, std::int32_t order);
    // Nothing is selected in the UI event system.
    static bool IsTouchNotOnUI();
    // Channels of 0 to 255.
    static engine::Color NewColor(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a);
};

}  // namespace TiravoFramework
