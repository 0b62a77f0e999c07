/*
 * Turns presses and drags into a value and shows that value on a fill and a handle. The pointer's
 * place along the area becomes a fraction and then a value, which Set limits, rounds, stores and
 * may report; UpdateVisuals goes back from value to fraction. Rects are placed by their anchors,
 * so they follow a resized parent without a new calculation here.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
int AxisOf(Slider::Direction d) { return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1; }
}  // namespace

void Slider::OnCreated() {
    Selectable::OnCreated();
    Set(value_, false);
    // Set returns early when the value doesn't change, so the rects are placed here in any case.
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Also works with the limits swapped: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * v); }

void Slider::Set(float v, bool notify) {
    // std::clamp needs its limits in order, while minValue may be the larger one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // With whole numbers a drag from 2.6 to 3.2 stays at 3 and reports nothing new. It also ends
    // the loop when a listener sets the same value again.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    int axis = AxisOf(direction);
    float nv = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        auto* image = fill->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            image->fillAmount = nv;
        } else {
            Vector2 mn{0, 0}, mx{1, 1};
            float& lo = axis == 0 ? mn.x : mn.y;
            float& hi = axis == 0 ? mx.x : mx.y;
            // At 0.3 from right to left the fill's anchors run from 0.7 to 1. Across the axis it
            // spans its whole parent.
            if (Reversed(direction)) lo = 1 - nv;
            else hi = nv;
            fill->SetAnchors(mn, mx);
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
        float at = Reversed(direction) ? 1 - nv : nv;
        if (axis == 0) mn.x = mx.x = at;
        else mn.y = mx.y = at;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The area the value runs over: the handle's container, else the fill's.
    RectTransform* area = handleRect ? handleRect->parentRect() : fillRect ? fillRect->parentRect() : nullptr;
    Vector2 local;
    if (!area || !Canvas::ScreenPointToLocal(*area, e.position, local)) return;
    Rect r = area->rect();
    int axis = AxisOf(direction);
    float span = axis == 0 ? r.width : r.height;
    if (span <= 0) return;
    // The local point is relative to the pivot, so the rect's start is taken off first: in an area
    // 200 wide starting at -100, a point at 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
    float t = std::clamp(((axis == 0 ? local.x - r.x : local.y - r.y)) / span, 0.0f, 1.0f);
    SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e);
}

// Lets the handle follow the smallest movement.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::ReadFields(FieldReader& f) {
    Selectable::ReadFields(f);
    f.ReadRef("fillRect", fillRect);
    f.ReadRef("handleRect", handleRect);
    int d = static_cast<int>(direction);
    f.Read("direction", d);
    direction = static_cast<Direction>(std::clamp(d, 0, 3));
    f.Read("minValue", minValue);
    f.Read("maxValue", maxValue);
    f.Read("wholeNumbers", wholeNumbers);
    // Goes straight into value_, without the limits, rounding or report of Set.
    f.Read("value", value_);
}

}  // namespace engine
