/*
 * Works out a UI object's rectangle from its parent's and keeps the transform's local position in
 * step with it. Sizes are computed on demand by walking up the parent rects; only the anchored
 * position and the local position last written are remembered. A setter first lets Sync take in a
 * position set from outside, then changes its fields, then has ApplyLayout write the new local
 * position. Changing the anchors or pivot before Sync would measure an outside move against the
 * wrong reference point.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace engine {

RectTransform& RectTransform::Ensure(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    return go.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parentObject();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

// A parent without a rect counts as size zero, which leaves the size delta alone. In a parent 800
// wide, anchors at 0.25 and 0.75 with a size delta of -20 give 800 * 0.5 - 20 = 380.
Vector2 RectTransform::size() const {
    RectTransform* p = parentRect();
    Vector2 ps = p ? p->size() : Vector2{};
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// In a parent whose rect runs from -400 to 400, anchors at 0.25 and 0.75 lie at -200 and 200; a
// pivot of 0.5 then gives 0, a pivot of 0 gives -200.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return {};
    Rect pr = p->rect();
    Vector2 lo{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
    Vector2 hi{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
    return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

void RectTransform::Sync() const {
    // A local position other than the one last written was set from outside (a tween, a
    // reparenting, a position given before the rect was added): it becomes the anchored one.
    // A new object's zero position counts as not placed yet.
    Vector3 local = transform().localPosition();
    // With no outside move anchored_ still holds, even if the parent was resized since.
    // Recomputing it here would turn that resize into a change of the anchored position.
    if (local == written_) return;
    anchored_ = local.xy() - AnchorReference();
    written_ = local;
}

void RectTransform::ApplyLayout() {
    Sync();
    Vector2 ref = AnchorReference();
    Vector3 local{ref.x + anchored_.x, ref.y + anchored_.y, transform().localPosition().z};
    // Recorded even when the transform already has this position, so that the next Sync doesn't
    // take it for an outside move.
    written_ = local;
    if (transform().localPosition() != local) transform().SetLocalPosition(local);
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    anchored_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}

// The anchored position is kept, so the rectangle itself moves: with both anchors at one point,
// going from pivot 0.5 to 0 shifts a rect 100 wide by 50 to the right.
void RectTransform::SetPivot(Vector2 v) {
    Sync();
    pivot_ = v;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    sizeDelta_ = v;
    ApplyLayout();
}

Vector2 RectTransform::offsetMin() const {
    Vector2 a = anchoredPosition();
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    Vector2 a = anchoredPosition();
    return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

// Moves the lower-left corner and leaves the upper-right where it is. With anchored 10, size delta
// 100 and pivot 0.5 the offsets are -40 and 60; setting the lower one to -20 gives size delta 80
// and anchored 20, so the upper one is still 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Sync();
    sizeDelta_ = sizeDelta_ - offset;
    anchored_ = anchored_ + Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
    ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Sync();
    sizeDelta_ = sizeDelta_ + offset;
    anchored_ = anchored_ + Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
    ApplyLayout();
}

void RectTransform::GetLocalCorners(Vector3 c[4]) const {
    Rect r = rect();
    c[0] = {r.x, r.y, 0};
    c[1] = {r.x, r.yMax(), 0};
    c[2] = {r.xMax(), r.yMax(), 0};
    c[3] = {r.xMax(), r.y, 0};
}

void RectTransform::GetWorldCorners(Vector3 c[4]) const {
    Sync();
    GetLocalCorners(c);
    for (int i = 0; i < 4; ++i) c[i] = transform().TransformPoint(c[i]);
}

// The size delta makes up what the anchors don't give: 300 wanted in a parent 400 wide with
// anchors 0 and 1 needs -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    RectTransform* p = parentRect();
    Vector2 ps = p ? p->size() : Vector2{};
    Vector2 d = sizeDelta_;
    if (axis == Axis::Horizontal) d.x = s - ps.x * (anchorMax_.x - anchorMin_.x);
    else d.y = s - ps.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
    Sync();
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool far = edge == Edge::Right || edge == Edge::Top;  // measured from the right or top
    float anchor = far ? 1.0f : 0.0f;
    if (horizontal) {
        anchorMin_.x = anchorMax_.x = anchor;
        sizeDelta_.x = s;
        // For the right edge with inset 10, size 100 and pivot 0.5 this is -10 - 50 = -60, which
        // puts the rect's right side 10 inside the parent.
        anchored_.x = far ? -inset - s * (1 - pivot_.x) : inset + s * pivot_.x;
    } else {
        anchorMin_.y = anchorMax_.y = anchor;
        sizeDelta_.y = s;
        anchored_.y = far ? -inset - s * (1 - pivot_.y) : inset + s * pivot_.y;
    }
    ApplyLayout();
}

void RectTransform::FitToArea(Rect area, Vector2 whole) {
    if (whole.x <= 0 || whole.y <= 0) return;
    Sync();
    anchorMin_ = {area.x / whole.x, area.y / whole.y};
    anchorMax_ = {area.xMax() / whole.x, area.yMax() / whole.y};
    sizeDelta_ = {};
    anchored_ = {};
    ApplyLayout();
}

void RectTransform::ReadFields(FieldReader& f) {
    f.Read("anchorMin", anchorMin_);
    f.Read("anchorMax", anchorMax_);
    f.Read("pivot", pivot_);
    f.Read("sizeDelta", sizeDelta_);
    // Must come before the anchored position is read: a position already on the transform is taken
    // in first, and a later Sync would overwrite the value from the fields with it.
    Sync();
    f.Read("anchoredPosition", anchored_);
    ApplyLayout();
}

}  // namespace engine
