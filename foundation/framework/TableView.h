#pragma once
// A long vertical list of items in the scroll view on the same object, with live cells only for
// the rows in view. Cells are copies of one template, children of the scroll view's content; a
// cell that scrolls out is hidden and kept on a stack, and the next row that scrolls in takes
// the cell kept last before any new copy is made. Items stand in rows of lineCount cells, top to
// bottom, left to right.
#include <any>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/framework/TableLayout.h"

namespace TiravoFramework {

class TableViewCell;

class TableView : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.TableView";

    // Set by designers.
    engine::Ref<engine::RectTransform> cellTemplate;  // its rect gives the cell height
    std::int32_t lineCount = 1;                        // 1 or more
    float paddingUp = 10;
    float paddingDowm = 10;
    float spacingY = 10;
    float widthX = 100;

    // Shows these items from the top, in place of everything shown before.
    template <typename T> void SetData(const std::vector<T>& itemDatas) {
        std::vector<std::any> items;
        items.reserve(itemDatas.size());
        for (const T& item : itemDatas) items.emplace_back(item);
        Clear(true);
        InitData(std::move(items));
    }
    // Lays the table out from scratch for these items.
    void InitData(std::vector<std::any> itemDatas);
    // Gives every shown cell its item again (after the items changed).
    void Refresh();
    // With true destroys every cell, shown and spare; with false only hides the shown ones.
    void Clear(bool _destrory);
    // Lets the player scroll, or freezes the list.
    void SetStatus(bool canMove);
    // The normalised vertical scroll position (1 top, 0 bottom) that shows index's row at the top.
    float CalcuPosByObject(std::int32_t index) const;
    // How many cells to lay out; items beyond the list are never shown.
    void CellCount(std::int32_t value) { cellCount = value; }
    // The scroll view's value-changed listener: one layout pass.
    void OnScrollValueChanged(engine::Vector2 delta);

    void FixViewportOffset();
    void FixPadding() {}
    void FixSpacingX() {}

    // The cells shown now, by index.
    const std::map<std::int32_t, engine::Ref<engine::RectTransform>>& ShownCells() const { return cellRTDict; }

    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

protected:
    void CalcAndSetContentSize();
    void CalcIndexes();
    void DisAppearCells();
    void AppearCells();
    void CalcAndSetCellsSblingIndex();
    engine::RectTransform* GetOrCreateCell();
    engine::Vector2 CalcCellPos(std::int32_t index) const;

    float viewportOffsetUp = 0;
    float viewportOffsetDowm = 0;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> contentRT;
    engine::Ref<engine::RectTransform> viewportRT;
    float contentWidth = 0;  // the content's height
    float pivotOffsetY = 0;
    std::map<std::int32_t, engine::Ref<engine::RectTransform>> cellRTDict;
    std::vector<engine::Ref<engine::RectTransform>> unUseCellRTStack;
    std::vector<std::pair<std::int32_t, engine::Ref<engine::RectTransform>>> cellRTListForSort;
    std::vector<std::int32_t> oldIndexes;
    std::vector<std::int32_t> newIndexes;
    std::vector<std::int32_t> appearIndexes;
    std::vector<std::int32_t> disAppearIndexes;

private:
    TableLayout Layout() const;
    float CellHeight() const;
    void LayoutPass();
    static TableViewCell* CellOf(const engine::RectTransform& cell);

    std::vector<std::any> baseDatas;
    std::int32_t cellCount = 0;
    bool laidOut_ = false;  // InitData has made the collections
};

}  // namespace TiravoFramework
