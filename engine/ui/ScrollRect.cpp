/*
 * Moves a content rect inside a view rect by drags, by velocity and by positions set from code. A
 * drag event moves the content at once, measured from where the drag began; OnLateFrame springs,
 * glides or clamps it while no drag is on, and during a drag samples its speed for the release.
 * Both rely on CalculateOffset, which tells how far the content must go back to cover the view,
 * with all bounds in the view's own space. OnLateFrame ends by comparing the bounds and position
 * with those it last stored, so listeners hear of a change there and not at the moment of the
 * move.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Turns a pull past the edge into the smaller distance the content shows past it, with the same
// sign and less than the view's size. A pull of 100 in a view of 200 gives (1 - 1 / 1.275) * 200,
// about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards the target, as game engines smooth a value.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for a positive x, so a long frame doesn't
    // make the spring blow up.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target, original = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that would pass the target ends on it instead. As out is set to the target first, the
    // velocity becomes zero; dt must not be zero, which OnLateFrame checks.
    if ((original - current > 0) == (out > original)) {
        out = original;
        velocity = (out - original) / dt;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = viewRect();
    if (!v) return {};
    Rect r = v->rect();
    return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // Starts inside out, so that the first corner replaces both ends. Going through world space
    // gives the right box even when the content is scaled or turned against the view.
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, hi{-lo.x, -lo.y};
    for (auto& w : corners) {
        Vector3 p = v->transform().InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view is treated as the view's size, placed by its pivot.
    Bounds view = ViewBounds(), b{lo, hi};
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(view.size(), axis) - At(b.size(), axis);
        if (excess <= 0) continue;
        // Content 100 high at 200..300 in a view of 0..300, with its pivot at the top, has an
        // excess of 200: the centre becomes 250 - 200 * 0.5 = 150 and the bounds 0..300. Short
        // content held at the top thus counts as at rest and isn't pulled back.
        float centre = (At(b.min, axis) + At(b.max, axis)) / 2 - excess * (At(pivot, axis) - 0.5f);
        float half = At(view.size(), axis) / 2;
        At(b.min, axis) = centre - half;
        At(b.max, axis) = centre + half;
    }
    return b;
}

// Returns the correction needed after moving the content by delta, zero on an axis that doesn't
// scroll. With a view of 0..300 and content that would lie at 20..520, the gap at the left gives
// -20. Gaps up to 0.001 are ignored, so rounding doesn't start a movement.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds view = ViewBounds(), c = ContentBounds();
    Vector2 lo = c.min + delta, hi = c.max + delta;
    if (horizontal) {
        float maxOffset = view.max.x - hi.x, minOffset = view.min.x - lo.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = view.max.y - hi.y, minOffset = view.min.y - lo.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) c->SetAnchoredPosition(p);
}

float ScrollRect::horizontalNormalizedPosition() const {
    Bounds view = ViewBounds(), c = ContentBounds();
    float hidden = c.size().x - view.size().x;
    // With nothing hidden the division below would be by about zero, so the answer is just one end
    // or the other. Otherwise a view of 0..300 over content at -100..400 gives 100 / 200 = 0.5.
    if (hidden <= 0.0001f) return view.min.x > c.min.x ? 1 : 0;
    return (view.min.x - c.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
    Bounds view = ViewBounds(), c = ContentBounds();
    float hidden = c.size().y - view.size().y;
    if (hidden <= 0.0001f) return view.min.y > c.min.y ? 1 : 0;
    return (view.min.y - c.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalized(v.x, 0);
    SetNormalized(v.y, 1);
}

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    // The bounds below must come from the current layout; content changed earlier in this frame
    // would otherwise be measured at its old size.
    Canvas::ForceUpdateCanvases();
    Bounds view = ViewBounds(), b = ContentBounds();
    float hidden = At(b.size(), axis) - At(view.size(), axis);
    // Where the content's lower edge has to lie for this value: with the view starting at 0, 200
    // hidden and a value of 0.25 it is -50. The value isn't clamped, so one outside 0..1 goes past
    // the edge.
    float minAt = At(view.min, axis) - value * hidden;
    Vector2 pos = c->anchoredPosition();
    float target = At(pos, axis) + minAt - At(b.min, axis);
    if (std::abs(At(pos, axis) - target) > 0.01f) {
        At(pos, axis) = target;
        c->SetAnchoredPosition(pos);
        // Stops a glide on this axis, which would otherwise carry the content away from the
        // position just set.
        At(velocity_, axis) = 0;
    }
}

bool ScrollRect::LocalCursor(const PointerEventData& e, Vector2& out) const {
    RectTransform* v = viewRect();
    return v && Canvas::ScreenPointToLocal(*v, e.position, out);
}

// Stops a glide before any drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    // The pointer is taken in the view's space, not the content's, as the content moves during the
    // drag and would shift its own measure.
    if (!LocalCursor(e, pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vector2 cursor;
    if (!LocalCursor(e, cursor)) return;
    // Measured from the start of the drag and not from the last event, so corrections at the edge
    // don't add up and the content meets the pointer again when it comes back.
    Vector2 position = contentStart_ + (cursor - pointerStart_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        Bounds view = ViewBounds();
        // The offset has already brought the content back to the edge; taking off the rubber
        // distance lets it show past the edge by that much. Clamped content skips this and stops
        // at the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnLateFrame() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Bounds from this frame's layout, not last frame's.
    for (GameObject* o = &gameObject(); o; o = o->parentObject())
        if (auto* canvas = o->GetComponent<Canvas>()) {
            UiSystem::UpdateLayout(*canvas);
            break;
        }
    // Unscaled time keeps the view moving while the game is slowed or paused.
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (dt > 0) {
        if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
            Vector2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                    float speed = At(velocity_, axis);
                    // The spring's target is the current position plus the offset, that is, the
                    // edge itself.
                    At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    At(velocity_, axis) = speed;
                } else if (inertia) {
                    // The power of dt makes the slowing independent of the frame rate: at 0.135 a
                    // speed of 1000 falls to 135 in one second, however many frames that takes.
                    // Speeds below 1 are cut to zero, or the glide would never quite end.
                    At(velocity_, axis) *= std::pow(decelerationRate, dt);
                    if (std::abs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
                    At(position, axis) += At(velocity_, axis) * dt;
                } else {
                    At(velocity_, axis) = 0;
                }
            }
            // Checked again for the new position, as the offset above was taken before the glide
            // moved it.
            if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - c->anchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia) {
            // prevPosition_ was stored at the end of the last pass, so this is the speed over one
            // frame. The blend smooths it: at 0.02 s a fifth of the difference is taken, and the
            // limit of 1 stops a long frame from overshooting.
            Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
            velocity_ = velocity_ + (fresh - velocity_) * std::min(1.0f, dt * 10);
        }
    }
    // The local content hides the field of that name from here on; c still points to the rect.
    Bounds view = ViewBounds(), content = ContentBounds();
    Vector2 pos = c->anchoredPosition();
    if (!hasPrev_ || view != prevView_ || content != prevContent_ || pos != prevPosition_) {
        bool first = !hasPrev_;
        prevView_ = view;
        prevContent_ = content;
        prevPosition_ = pos;
        hasPrev_ = true;
        // The first pass only records, so a view doesn't report a change by appearing. The new
        // values are stored before the call, so a listener that moves the content is answered in
        // the next pass.
        if (!first) onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::ReadFields(FieldReader& f) {
    f.ReadRef("content", content);
    f.ReadRef("viewport", viewport);
    f.Read("horizontal", horizontal);
    f.Read("vertical", vertical);
    int m = static_cast<int>(movementType);
    f.Read("movementType", m);
    movementType = static_cast<MovementType>(std::clamp(m, 0, 2));
    f.Read("elasticity", elasticity);
    f.Read("inertia", inertia);
    f.Read("decelerationRate", decelerationRate);
}

}  // namespace engine
