/*
 * Shows a long list in a scroll view with cell objects for just the visible rows, reusing those
 * that scroll out. InitData stores the data, sets up the content and runs the first layout pass;
 * after that each scroll event runs another. A pass compares the visible indexes with those of the
 * pass before, puts away cells that left, fills cells for those that arrived and restores the
 * sibling order. The steps hand over through the index lists, so their order matters.
 */
#include "foundation/framework/TableView.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/framework/TableViewCell.h"

namespace TiravoFramework {

using engine::RectTransform;
using engine::Vector2;

namespace {

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Keeps x and puts y at the top of the parent.
void AnchorToTop(RectTransform& rt) {
    rt.SetAnchorMin({rt.anchorMin().x, 1});
    rt.SetAnchorMax({rt.anchorMax().x, 1});
}

}  // namespace

// Built anew on each call, so changes to the fields or to the template's height count from the
// next use.
TableLayout TableView::Layout() const {
    TableLayout layout;
    layout.lineCount = lineCount;
    layout.paddingUp = paddingUp;
    layout.paddingDowm = paddingDowm;
    layout.spacingY = spacingY;
    layout.widthX = widthX;
    layout.cellHeight = CellHeight();
    layout.pivotOffsetY = pivotOffsetY;
    layout.viewportOffsetUp = viewportOffsetUp;
    layout.viewportOffsetDowm = viewportOffsetDowm;
    return layout;
}

float TableView::CellHeight() const { return cellTemplate ? cellTemplate->rect().height : 0; }

// Null when the cell object has no TableViewCell; callers check this and then just place the cell
// without giving it data.
TableViewCell* TableView::CellOf(const RectTransform& cell) { return cell.gameObject().GetComponent<TableViewCell>(); }

void TableView::InitData(std::vector<std::any> itemDatas) {
    baseDatas = std::move(itemDatas);
    cellCount = static_cast<std::int32_t>(baseDatas.size());

    scrollRect = gameObject().GetComponent<engine::ScrollRect>();
    if (!scrollRect || !scrollRect->content) {
        engine::Log::Error("TableView.InitData: " + gameObject().name() + " has no scroll view with a content");
        return;
    }
    scrollRect->horizontal = false;
    scrollRect->vertical = true;

    // Empties the records only. Hiding or destroying cell objects from an earlier fill is the work
    // of Clear, which needs these records and so has to run before a refill.
    cellRTDict.clear();
    unUseCellRTStack.clear();
    cellRTListForSort.clear();
    oldIndexes.clear();
    newIndexes.clear();
    appearIndexes.clear();
    disAppearIndexes.clear();
    // Set before the first pass, since LayoutPass does nothing while this is false.
    laidOut_ = true;

    contentRT = scrollRect->content;
    viewportRT = scrollRect->viewRect();
    AnchorToTop(*contentRT);
    // With the pivot and anchors at the top, the content's anchored y is 0 at the top and grows on
    // scrolling down, which is what VisibleRows expects.
    contentRT->SetPivot({contentRT->pivot().x, 1});

    // CellPos subtracts this so that the cell's top edge, not its pivot, follows the padding: a
    // pivot y of 1 at height 100 gives 100. It is computed here only, unlike the cell height,
    // which Layout reads each time.
    pivotOffsetY = cellTemplate ? cellTemplate->pivot().y * CellHeight() : 0;
    FixViewportOffset();

    // Must precede the pass, because CalcIndexes works with the content height stored here.
    CalcAndSetContentSize();
    LayoutPass();

    // One listener however often the table is filled, or each scroll would run a pass per fill.
    if (!scrollRect->onValueChanged.Contains(this))
        scrollRect->onValueChanged.Add([this](Vector2 delta) { OnScrollValueChanged(delta); }, this);
}

void TableView::OnRemoved() {
    // The listener captures this view, so it must go when the view does; it is found by the same
    // key, this, that InitData registered it with.
    if (scrollRect) scrollRect->onValueChanged.RemoveAll(this);
}

void TableView::Refresh() {
    if (!laidOut_) return;
    // Gives visible cells their data again without moving them; rows out of view get theirs when
    // they scroll in.
    for (const auto& [index, cell] : cellRTDict)
        if (TableViewCell* view = cell ? CellOf(*cell) : nullptr) view->SetData(baseDatas[index], index);
}

void TableView::Clear(bool _destrory) {
    if (!laidOut_) return;
    if (!_destrory) {
        // The records stay, so a later pass still counts these indexes as shown; such a cell
        // becomes active again only once it has scrolled out and been reused.
        for (const auto& [index, cell] : cellRTDict)
            if (cell) cell->gameObject().SetActive(false);
        return;
    }
    // Hidden first: a destroyed cell lingers until the end of the frame, and must not be drawn.
    auto destroy = [](const engine::Ref<RectTransform>& cell) {
        if (!cell) return;
        cell->gameObject().SetActive(false);
        engine::Destroy(cell->gameObject());
    };
    for (const auto& [index, cell] : cellRTDict) destroy(cell);
    for (const auto& cell : unUseCellRTStack) destroy(cell);
    // The index lists are emptied along with the cells, so that the next pass sees all visible
    // indexes as new and creates their cells again. The data and cellCount stay.
    cellRTDict.clear();
    unUseCellRTStack.clear();
    oldIndexes.clear();
    newIndexes.clear();
    appearIndexes.clear();
    disAppearIndexes.clear();
}

void TableView::SetStatus(bool canMove) {
    // Looks the scroll view up itself, so it also works before InitData, though InitData then
    // turns vertical scrolling on again.
    if (auto* scroll = gameObject().GetComponent<engine::ScrollRect>()) scroll->vertical = canMove;
}

float TableView::CalcuPosByObject(std::int32_t index) const { return Layout().PosByObject(index, cellCount); }

void TableView::OnScrollValueChanged(Vector2) { LayoutPass(); }

void TableView::FixViewportOffset() {
    viewportOffsetUp = spacingY;
    viewportOffsetDowm = spacingY;
}

void TableView::LayoutPass() {
    // The content and viewport are engine references that turn null if their objects are
    // destroyed, and a scroll event could still arrive then.
    if (!laidOut_ || cellCount < 0 || !contentRT || !viewportRT) return;
    CalcIndexes();
    DisAppearCells();
    AppearCells();
    CalcAndSetCellsSblingIndex();
}

void TableView::CalcAndSetContentSize() {
    // Despite its name, contentWidth holds the content's height; CalcIndexes passes it on to
    // VisibleRows.
    contentWidth = Layout().ContentHeight(cellCount);
    contentRT->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, contentWidth);
}

void TableView::CalcIndexes() {
    const TableLayout layout = Layout();
    const auto rows = layout.VisibleRows(contentRT->anchoredPosition().y, viewportRT->rect().height, contentWidth, cellCount);
    const auto items = static_cast<std::int32_t>(baseDatas.size());
    // Turns rows into cell indexes: rows 2 up to 6 at 3 per row are indexes 6 to 17. The check
    // inside drops the empty places of a partly filled last row, and keeps baseDatas[index] in
    // range later on.
    for (std::int32_t i = rows.first * lineCount; i < rows.end * lineCount; ++i)
        if (i < cellCount && i < items) newIndexes.push_back(i);

    appearIndexes.clear();
    disAppearIndexes.clear();
    // If 0 to 5 were shown and 3 to 8 are visible now, 6 to 8 appear, 0 to 2 disappear, and 3 to 5
    // keep their cells untouched.
    for (std::int32_t i : newIndexes)
        if (!Contains(oldIndexes, i)) appearIndexes.push_back(i);
    for (std::int32_t i : oldIndexes)
        if (!Contains(newIndexes, i)) disAppearIndexes.push_back(i);
    // The current indexes become the old ones for the next pass, and newIndexes must be left empty
    // because the loop above only appends to it.
    std::swap(oldIndexes, newIndexes);
    newIndexes.clear();
}

// Runs before AppearCells, so cells released here can be reused in the same pass instead of new
// ones being created.
void TableView::DisAppearCells() {
    for (std::int32_t index : disAppearIndexes) {
        auto it = cellRTDict.find(index);
        if (it == cellRTDict.end()) continue;
        // Copied out first, since erasing the entry destroys the reference stored in it.
        engine::Ref<RectTransform> cell = it->second;
        cellRTDict.erase(it);
        if (!cell) continue;
        cell->gameObject().SetActive(false);
        if (TableViewCell* view = CellOf(*cell)) view->ResetStatus();
        unUseCellRTStack.push_back(cell);
    }
}

void TableView::AppearCells() {
    for (std::int32_t index : appearIndexes) {
        RectTransform* cell = GetOrCreateCell();
        // Null means that no spare is left and there is no template, so the remaining indexes
        // would fail in the same way.
        if (!cell) return;
        cellRTDict[index] = cell;
        cell->SetAnchoredPosition(CalcCellPos(index));
        if (TableViewCell* view = CellOf(*cell)) view->SetData(baseDatas[index], index);
    }
}

void TableView::CalcAndSetCellsSblingIndex() {
    // Cells that only left do not change the order of the rest, so there is nothing to sort.
    if (appearIndexes.empty()) return;
    cellRTListForSort.clear();
    for (const auto& entry : cellRTDict) cellRTListForSort.push_back(entry);  // a map walks in index order
    // A reused cell keeps its old place among the siblings. Moving each cell to the end in index
    // order leaves the shown cells ascending, whatever order they were created in.
    for (const auto& [index, cell] : cellRTListForSort)
        if (cell) cell->transform().SetAsLastSibling();
}

RectTransform* TableView::GetOrCreateCell() {
    while (!unUseCellRTStack.empty()) {
        engine::Ref<RectTransform> spare = unUseCellRTStack.back();
        unUseCellRTStack.pop_back();
        if (!spare) continue;  // destroyed by someone else while kept
        spare->gameObject().SetActive(true);
        // A spare was anchored to the top when it was created, so it needs just a new position and
        // new data, which AppearCells sets.
        return spare.Get();
    }
    if (!cellTemplate) {
        engine::Log::Error("TableView: " + gameObject().name() + " has no cell template");
        return nullptr;
    }
    engine::GameObject& copy = engine::Instantiate(cellTemplate->gameObject(), &contentRT->transform(), false);
    RectTransform* cell = copy.GetComponent<RectTransform>();
    if (!cell) cell = &RectTransform::Ensure(copy);
    // CellPos measures y from the top of the content, so a new cell must be anchored there before
    // it is placed.
    AnchorToTop(*cell);
    return cell;
}

Vector2 TableView::CalcCellPos(std::int32_t index) const { return Layout().CellPos(index); }

void TableView::ReadFields(engine::FieldReader& fields) {
    // The key strings must match the stored field names exactly, odd spelling included. The pivot
    // and viewport offsets are not read, as InitData works them out.
    fields.ReadRef("cellTemplate", cellTemplate);
    fields.Read("lineCount", lineCount);
    fields.Read("paddingUp", paddingUp);
    fields.Read("paddingDowm", paddingDowm);
    fields.Read("spacingY", spacingY);
    fields.Read("widthX", widthX);
}

}  // namespace TiravoFramework
