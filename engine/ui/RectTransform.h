#pragma once
// The rectangle of a UI object: anchors in its parent's rectangle, a pivot, a size delta and an
// anchored position. It drives the object's Transform: the local position is the pivot's place
// in the parent, so world positions, tweens and parenting work as for any object. A change
// made to the local position directly is taken in as a new anchored position. A new object's
// rect starts at anchored position zero.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

class RectTransform : public Component {
public:
    static constexpr const char* kTypeName = "RectTransform";
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // The object's rect transform, added when missing.
    static RectTransform& Ensure(GameObject& go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Edges relative to the anchors: lower-left and upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // In the object's own space, around the pivot.
    Rect rect() const;
    Vector2 size() const;
    // Lower-left, upper-left, upper-right, lower-right (the usual order).
    void GetWorldCorners(Vector3 corners[4]) const;
    void GetLocalCorners(Vector3 corners[4]) const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rect to one edge of its parent, `inset` from it, `size` long (layout groups).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Stretches the rect over the part of its parent that `area` covers of `whole` (safe areas).
    void FitToArea(Rect area, Vector2 whole);

    RectTransform* parentRect() const;
    // Puts the object where its anchors say in its parent (after the parent changed size).
    void ApplyLayout();

    void ReadFields(FieldReader& fields) override;

private:
    Vector2 AnchorReference() const;  // where the anchors put the pivot, in the parent's space
    void Sync() const;                // takes in a local position set from outside

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{100, 100};
    mutable Vector2 anchored_;
    mutable Vector3 written_;  // the local position this rect last put on the transform
};

}  // namespace engine
