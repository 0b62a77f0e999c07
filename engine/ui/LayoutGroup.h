#pragma once
// Layout groups place their active children (those with a RectTransform and no ignoreLayout) in
// a row, a column or a grid, inside padding, with spacing and an alignment; LayoutElement
// overrides a child's sizes; ContentSizeFitter sizes an object to what its content needs.
// Layout runs once a frame before drawing (and on Canvas::ForceUpdateCanvases), first along x,
// then along y, each from the canvas down.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutElement : public Behaviour {
public:
    static constexpr const char* kTypeName = "LayoutElement";
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    void ReadFields(FieldReader& fields) override;
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The group's own sizes from its children along an axis (0 x, 1 y).
    virtual float Size(int axis, LayoutSize kind) = 0;
    // Places the children along an axis.
    virtual void Arrange(int axis) = 0;
    void ReadFields(FieldReader& fields) override;

protected:
    std::vector<RectTransform*> Children() const;
    float Alignment(int axis) const;  // 0 start, 0.5 middle, 1 end (left or top)
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void Place(RectTransform& child, int axis, float pos, float size);
    static void Place(RectTransform& child, int axis, float pos);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;

    float Size(int axis, LayoutSize kind) override;
    void Arrange(int axis) override;
    void ReadFields(FieldReader& fields) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static constexpr const char* kTypeName = "HorizontalLayoutGroup";
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static constexpr const char* kTypeName = "VerticalLayoutGroup";
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    static constexpr const char* kTypeName = "GridLayoutGroup";
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float Size(int axis, LayoutSize kind) override;
    // Sizes the children along x; places them along y. Subclasses may override either pass and
    // reuse the cell counts below.
    void Arrange(int axis) override;
    void ReadFields(FieldReader& fields) override;

protected:
    // How n children stand: cells per line along the start axis, the cells actually used along
    // x and y, and the start corner's mirroring.
    struct Cells {
        int perLine = 1;
        int actualX = 1, actualY = 1;
        bool mirrorX = false, mirrorY = false;
    };
    Cells CountCells(int n) const;
    // The offset from the group's edge where `cells` cells start along an axis.
    float CellsStart(int axis, int cells) const;
    // Puts a child at column px, row py (before mirroring) of a grid starting at start.
    void PlaceCell(RectTransform& child, const Cells& cells, Vector2 start, int px, int py) const;
};

class ContentSizeFitter : public Behaviour {
public:
    static constexpr const char* kTypeName = "ContentSizeFitter";
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void ReadFields(FieldReader& fields) override;
};

// Sizes of an object as layout sees them: a LayoutElement's values win; otherwise the largest
// any of its layout group, text or image asks for. Preferred is never below min.
struct LayoutUtility {
    static float GetMinSize(const RectTransform& rt, int axis);
    static float GetPreferredSize(const RectTransform& rt, int axis);
    static float GetFlexibleSize(const RectTransform& rt, int axis);
    // Runs layout over a tree (both axes).
    static void LayoutTree(RectTransform& root);
    // The tree's layout at once, without waiting for the frame's pass (a rebuild right after its
    // groups changed).
    static void ForceRebuildLayoutImmediate(RectTransform& root) { LayoutTree(root); }
};

}  // namespace engine
