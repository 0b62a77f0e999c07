/*
 * Reads sizes from a UI object's rect transform and writes size, alpha and sorting order through
 * the component that holds each. The getters add nothing to the object, while SetAlpha and
 * SetOrder may add a component and return it for further changes. Width and height are read from
 * the laid-out rect but written to the size delta, so the two need not match.
 */
#include "foundation/framework/UtilityRectUI.h"

#include "engine/render/Camera.h"  // Canvas holds a Ref<Camera>; copying one needs the whole type
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/Core.h"

namespace TiravoFramework {

using RectUI = Utility::RectUI;

engine::Rect RectUI::GetSize(const engine::GameObject& ui) {
    const auto* rt = ui.GetComponent<engine::RectTransform>();
    return rt ? rt->rect() : engine::Rect{};
}

float RectUI::GetWidth(const engine::GameObject& ui) { return GetSize(ui).width; }
float RectUI::GetHeight(const engine::GameObject& ui) { return GetSize(ui).height; }

void RectUI::SetWidth(engine::GameObject& ui, float width) {
    auto& rt = engine::RectTransform::Ensure(ui);
    // The size delta is set as a pair, so the current height is read back to keep it.
    rt.SetSizeDelta({width, rt.sizeDelta().y});
}

void RectUI::SetHeight(engine::GameObject& ui, float height) {
    auto& rt = engine::RectTransform::Ensure(ui);
    rt.SetSizeDelta({rt.sizeDelta().x, height});
}

void RectUI::SetSize(engine::GameObject& ui, engine::Vector2 size) { engine::RectTransform::Ensure(ui).SetSizeDelta(size); }

engine::CanvasGroup& RectUI::SetAlpha(engine::GameObject& ui, float alpha) {
    auto* group = Core::GetOrAddComponent<engine::CanvasGroup>(&ui);
    group->alpha = alpha;
    return *group;
}

engine::Canvas& RectUI::SetOrder(engine::GameObject& ui, std::int32_t order) {
    auto* canvas = Core::GetOrAddComponent<engine::Canvas>(&ui);
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
    return *canvas;
}

bool RectUI::IsTouchNotOnUI() { return engine::EventSystem::current().currentSelectedGameObject() == nullptr; }

engine::Color RectUI::NewColor(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
    // The float divisor avoids integer division, which would turn 51 into 0 instead of 0.2. Values
    // are not clamped: 510 gives 2.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace TiravoFramework
