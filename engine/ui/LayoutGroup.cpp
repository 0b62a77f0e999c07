/*
 * Lays out a tree of rects one axis at a time. Walk goes from parent to child: it settles an
 * object's own size, lets its groups divide that size among the children, then visits them. Sizes
 * flow the other way and on demand: LayoutValue asks a group's Size, which can ask LayoutUtility
 * for each child and so run down the subtree; these functions store no results. The x pass
 * finishes before the y pass starts, because heights may depend on final widths, as in a flexible
 * grid.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// A negative LayoutElement value means unset and lets the search go on, while 0 is a real answer
// and ends it. The first set value is returned even when the content asks for more.
float LayoutValue(const RectTransform& rt, int axis, LayoutSize kind) {
    const GameObject& go = rt.gameObject();
    for (LayoutElement* le : go.GetComponents<LayoutElement>()) {
        if (!le->enabled()) continue;
        float v = kind == LayoutSize::Min         ? (axis == 0 ? le->minWidth : le->minHeight)
                  : kind == LayoutSize::Preferred ? (axis == 0 ? le->preferredWidth : le->preferredHeight)
                                                  : (axis == 0 ? le->flexibleWidth : le->flexibleHeight);
        if (v >= 0) return v;
    }
    float best = 0;
    for (LayoutGroup* g : go.GetComponents<LayoutGroup>())
        if (g->enabled()) best = std::max(best, g->Size(axis, kind));
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->enabled()) best = std::max(best, g->LayoutValue(axis, kind));
    return best;
}

bool Ignored(const GameObject& go) {
    for (LayoutElement* le : go.GetComponents<LayoutElement>())
        if (le->enabled() && le->ignoreLayout) return true;
    return false;
}

// The order matters: the fitters set this rect's size before the groups read it, and children come
// last because their own groups divide the size they are given here. An inactive object ends the
// walk for its whole subtree.
void Walk(RectTransform& rt, int axis) {
    GameObject& go = rt.gameObject();
    if (!go.activeInHierarchy()) return;
    rt.ApplyLayout();
    for (ContentSizeFitter* f : go.GetComponents<ContentSizeFitter>()) {
        if (!f->enabled()) continue;
        auto mode = axis == 0 ? f->horizontalFit : f->verticalFit;
        if (mode == ContentSizeFitter::FitMode::Unconstrained) continue;
        float s = mode == ContentSizeFitter::FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                              : LayoutUtility::GetPreferredSize(rt, axis);
        rt.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, s);
    }
    for (AspectRatioFitter* f : go.GetComponents<AspectRatioFitter>()) f->Apply();
    for (LayoutGroup* g : go.GetComponents<LayoutGroup>())
        if (g->enabled()) g->Arrange(axis);
    for (auto& child : go.children())
        if (auto* crt = child->GetComponent<RectTransform>()) Walk(*crt, axis);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) { return LayoutValue(rt, axis, LayoutSize::Min); }
// A minimum of 50 with a preferred size of 30 gives 50, so callers can move from min to preferred
// without shrinking.
float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
    return std::max(GetMinSize(rt, axis), LayoutValue(rt, axis, LayoutSize::Preferred));
}
float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
    return LayoutValue(rt, axis, LayoutSize::Flexible);
}

void LayoutUtility::LayoutTree(RectTransform& root) {
    Walk(root, 0);
    Walk(root, 1);
}

// --- LayoutGroup ---

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (auto& child : gameObject().children()) {
        if (!child->activeInHierarchy() || Ignored(*child)) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Takes the anchors as numbered row by row from the upper left, so the remainder is the column and
// the quotient the row: 5 gives 1 along x and 0.5 along y.
float LayoutGroup::Alignment(int axis) const {
    int a = static_cast<int>(childAlignment);
    return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

// Free space is split by the alignment: 200 available, padding of 10 on both sides and content of
// 100 leave 80, so centred content starts at 10 + 40 = 50. Content too large for the rect makes
// the free space negative, and centred or end-aligned content then starts before the padding.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = Axis(RectTransform::Ensure(gameObject()).size(), axis);
    return (axis == 0 ? padding.left : padding.top) + (available - required) * Alignment(axis);
}

void LayoutGroup::Place(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::Place(RectTransform& child, int axis, float pos) { Place(child, axis, pos, Axis(child.sizeDelta(), axis)); }

void LayoutGroup::ReadFields(FieldReader& f) {
    if (f.Has("padding")) {
        // [left, right, top, bottom]
        auto p = f.Get<std::vector<int>>("padding", {});
        // Padding is taken only as a full set of four; a list of another length leaves the present
        // values.
        if (p.size() == 4) padding = {p[0], p[1], p[2], p[3]};
    }
    int a = static_cast<int>(childAlignment);
    f.Read("childAlignment", a);
    // Alignment derives its factors from this number, so it is held to the nine anchors.
    childAlignment = static_cast<TextAnchor>(std::clamp(a, 0, 8));
}

// --- Horizontal and vertical ---

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A child whose size is not controlled reports its present size as both min and preferred, so
    // its slot cannot be squeezed below that size.
    if (!control) {
        min = preferred = Axis(child.sizeDelta(), axis);
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Force expand gives even an uncontrolled child a weight of at least 1. That widens its slot;
    // the child itself keeps its size and is aligned inside.
    if (expand) flexible = std::max(flexible, 1.0f);
}

// Across the line the largest child decides; along it sizes and gaps add up. A row with padding of
// 5 on both sides, spacing 10 and children preferring 50 and 70 prefers 10 + 60 + 80 - 10 = 140.
float HorizontalOrVerticalLayoutGroup::Size(int axis, LayoutSize kind) {
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    bool across = vertical_ != (axis == 1);  // the axis the children are not lined up along
    auto children = Children();
    for (RectTransform* c : children) {
        float mn, pr, fl;
        ChildSizes(*c, axis, mn, pr, fl);
        if (across) {
            totalMin = std::max(mn + pad, totalMin);
            totalPreferred = std::max(pr + pad, totalPreferred);
            totalFlexible = std::max(fl, totalFlexible);
        } else {
            totalMin += mn + spacing;
            totalPreferred += pr + spacing;
            totalFlexible += fl;
        }
    }
    // The loop adds a gap after each child, one more than there are between them; without children
    // none was added.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    return kind == LayoutSize::Min ? totalMin : kind == LayoutSize::Preferred ? totalPreferred : totalFlexible;
}

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
    float size = Axis(RectTransform::Ensure(gameObject()).size(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float align = Alignment(axis);
    // True for a row on y and for a column on x.
    bool across = vertical_ != (axis == 1);
    auto children = Children();
    if (across) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* c : children) {
            float mn, pr, fl;
            ChildSizes(*c, axis, mn, pr, fl);
            // The slot stops at the preferred size unless the child is flexible: with 100 inside
            // the padding, min 20 and preferred 60, it is 60, or 100 with a flexible weight.
            float required = std::clamp(inner, mn, fl > 0 ? size : pr);
            float start = StartOffset(axis, required);
            if (control) Place(*c, axis, start, required);
            else Place(*c, axis, start + (required - Axis(c->sizeDelta(), axis)) * align);
        }
        return;
    }
    // Only the placing order along the line turns round; the totals below do not depend on it.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float totalMin = Size(axis, LayoutSize::Min), totalPreferred = Size(axis, LayoutSize::Preferred);
    float totalFlexible = Size(axis, LayoutSize::Flexible);
    float perFlexible = 0, surplus = size - totalPreferred;
    if (surplus > 0) {
        // Room beyond the preferred total goes to flexible children by weight. With no weight at
        // all it stays empty and the alignment shifts the whole block; padding is taken off first
        // because Size included it and StartOffset adds it again.
        if (totalFlexible == 0) pos = StartOffset(axis, totalPreferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else perFlexible = surplus / totalFlexible;
    }
    // Between the two totals each child grows by the same fraction: totals of 100 and 200 in a
    // size of 150 give 0.5, so a child with min 20 and preferred 60 gets 40. Equal totals would
    // divide by zero, and 0 serves as well since min and preferred then agree.
    float lerp = totalMin != totalPreferred ? std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f) : 0;
    for (RectTransform* c : children) {
        float mn, pr, fl;
        ChildSizes(*c, axis, mn, pr, fl);
        float childSize = mn + (pr - mn) * lerp + fl * perFlexible;
        if (control) Place(*c, axis, pos, childSize);
        else Place(*c, axis, pos + (childSize - Axis(c->sizeDelta(), axis)) * align);
        // Advances by the slot, not by the child's own size, so uncontrolled children keep their
        // places in line.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::ReadFields(FieldReader& f) {
    LayoutGroup::ReadFields(f);
    f.Read("spacing", spacing);
    f.Read("childControlWidth", childControlWidth);
    f.Read("childControlHeight", childControlHeight);
    f.Read("childForceExpandWidth", childForceExpandWidth);
    f.Read("childForceExpandHeight", childForceExpandHeight);
    f.Read("reverseArrangement", reverseArrangement);
}

// --- Grid ---

float GridLayoutGroup::Size(int axis, LayoutSize kind) {
    if (kind == LayoutSize::Flexible) return 0;
    int n = static_cast<int>(Children().size());
    int count = std::max(1, constraintCount);
    if (axis == 0) {
        // Row counts round up: 7 children in 3 fixed rows need 3 columns. Without a constraint one
        // column is the least, and the preferred count aims at a square: 10 children ask for 4.
        int minCols = 1, prefCols = 1;
        if (constraint == Constraint::FixedColumnCount) minCols = prefCols = count;
        else if (constraint == Constraint::FixedRowCount) minCols = prefCols = (n + count - 1) / count;
        else prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        int cols = kind == LayoutSize::Min ? minCols : prefCols;
        return padding.horizontal() + (cellSize.x + spacing.x) * cols - spacing.x;
    }
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) rows = (n + count - 1) / count;
    else if (constraint == Constraint::FixedRowCount) rows = count;
    else {
        // Reads the width that the x pass has settled. Adding one gap makes up for the last cell
        // having none: width 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3 per row. The
        // 0.001 keeps an exact fit from rounding down.
        float width = RectTransform::Ensure(gameObject()).size().x;
        int perRow = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = (n + perRow - 1) / perRow;
    }
    return padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
}

GridLayoutGroup::Cells GridLayoutGroup::CountCells(int n) const {
    Vector2 size = RectTransform::Ensure(gameObject()).size();
    int countX = 1, countY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        countX = std::max(1, constraintCount);
        if (n > countX) countY = (n + countX - 1) / countX;
    } else if (constraint == Constraint::FixedRowCount) {
        countY = std::max(1, constraintCount);
        if (n > countY) countX = (n + countY - 1) / countY;
    } else {
        auto fit = [](float avail, float cell, float gap) {
            // A cell and gap summing to zero or less cannot be divided by, so the count is as good
            // as unlimited and the clamps below bring it down. 1 << 30 leaves room to add n
            // without overflow.
            return cell + gap <= 0 ? 1 << 30 : std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / (cell + gap))));
        };
        countX = fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
        countY = fit(size.y - padding.vertical(), cellSize.y, spacing.y);
    }
    Cells c;
    // Odd corners are the right-hand ones; 2 and 3 are the lower ones.
    c.mirrorX = static_cast<int>(startCorner) % 2 == 1;
    c.mirrorY = static_cast<int>(startCorner) / 2 == 1;
    if (startAxis == Axis::Horizontal) {
        // perLine decides where lines wrap, while the actual counts cover the cells in use, which
        // alignment and mirroring need: 2 children in 5 fixed columns have perLine 5 but actualX
        // 2, so they are centred as a block of two.
        c.perLine = countX;
        c.actualX = std::clamp(countX, 1, std::max(n, 1));
        c.actualY = std::clamp(countY, 1, std::max(1, (n + c.perLine - 1) / c.perLine));
    } else {
        c.perLine = countY;
        c.actualY = std::clamp(countY, 1, std::max(n, 1));
        c.actualX = std::clamp(countX, 1, std::max(1, (n + c.perLine - 1) / c.perLine));
    }
    return c;
}

float GridLayoutGroup::CellsStart(int axis, int cells) const {
    float cell = axis == 0 ? cellSize.x : cellSize.y, gap = axis == 0 ? spacing.x : spacing.y;
    return StartOffset(axis, cells * cell + (cells - 1) * gap);
}

void GridLayoutGroup::PlaceCell(RectTransform& child, const Cells& cells, Vector2 start, int px, int py) const {
    // Mirrors within the used cells: with actualX 3, column 0 becomes 2.
    if (cells.mirrorX) px = cells.actualX - 1 - px;
    if (cells.mirrorY) py = cells.actualY - 1 - py;
    Place(child, 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
    Place(child, 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
}

void GridLayoutGroup::Arrange(int axis) {
    auto children = Children();
    // Positions need the cell counts, which can depend on the group's height, and that is settled
    // only in the y pass. This pass therefore fixes just the widths, at a provisional inset of 0,
    // and the y pass places both axes.
    if (axis == 0) {
        for (RectTransform* c : children) Place(*c, 0, 0, cellSize.x);
        return;
    }
    int n = static_cast<int>(children.size());
    Cells cells = CountCells(n);
    Vector2 start{CellsStart(0, cells.actualX), CellsStart(1, cells.actualY)};
    for (int i = 0; i < n; ++i) {
        // With 3 per line, child 5 lands in column 2, row 1 along a horizontal start axis, and in
        // column 1, row 2 along a vertical one.
        int px = startAxis == Axis::Horizontal ? i % cells.perLine : i / cells.perLine;
        int py = startAxis == Axis::Horizontal ? i / cells.perLine : i % cells.perLine;
        PlaceCell(*children[i], cells, start, px, py);
    }
}

void GridLayoutGroup::ReadFields(FieldReader& f) {
    LayoutGroup::ReadFields(f);
    f.Read("cellSize", cellSize);
    f.Read("spacing", spacing);
    int corner = static_cast<int>(startCorner), ax = static_cast<int>(startAxis), c = static_cast<int>(constraint);
    f.Read("startCorner", corner);
    f.Read("startAxis", ax);
    f.Read("constraint", c);
    // Out-of-range numbers become the nearest enum member. constraintCount is kept as read,
    // because Size and CountCells raise it to at least 1 themselves.
    startCorner = static_cast<Corner>(std::clamp(corner, 0, 3));
    startAxis = static_cast<Axis>(std::clamp(ax, 0, 1));
    constraint = static_cast<Constraint>(std::clamp(c, 0, 2));
    f.Read("constraintCount", constraintCount);
}

// --- Elements and fitters ---

void LayoutElement::ReadFields(FieldReader& f) {
    f.Read("ignoreLayout", ignoreLayout);
    // Negative sizes are kept, since LayoutValue takes them as unset.
    f.Read("minWidth", minWidth);
    f.Read("minHeight", minHeight);
    f.Read("preferredWidth", preferredWidth);
    f.Read("preferredHeight", preferredHeight);
    f.Read("flexibleWidth", flexibleWidth);
    f.Read("flexibleHeight", flexibleHeight);
}

void ContentSizeFitter::ReadFields(FieldReader& f) {
    int h = static_cast<int>(horizontalFit), v = static_cast<int>(verticalFit);
    f.Read("horizontalFit", h);
    f.Read("verticalFit", v);
    // A number past the last mode becomes PreferredSize, and a negative one Unconstrained, which
    // Walk skips.
    horizontalFit = static_cast<FitMode>(std::clamp(h, 0, 2));
    verticalFit = static_cast<FitMode>(std::clamp(v, 0, 2));
}

}  // namespace engine
