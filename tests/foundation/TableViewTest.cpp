/*
 * Checks a scrolling table that keeps cells just for the rows in view and reuses them as rows
 * leave and enter. The first tests cover TableLayout alone, which turns indices and scroll offsets
 * into positions and row ranges. The rest build a list, viewport and content, fill the table with
 * strings and move the content, then run a frame so the scroll view reports the change. Cells
 * write their set and reset calls to a shared journal, which exposes the order in which they are
 * reused.
 */
#include "foundation/framework/TableView.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/framework/TableLayout.h"
#include "foundation/framework/TableViewCell.h"
#include "support/TestEngine.h"

using engine::GameObject;
using engine::Ref;
using engine::RectTransform;
using engine::Vector2;
using TiravoFramework::TableLayout;
using TiravoFramework::TableView;
using TiravoFramework::TableViewCell;

namespace {

// What the table told its cells, in order.
struct Journal {
    std::vector<std::string> lines;
};

struct Cell : TableViewCell {
    using TableViewCell::SetData;
    // Set once on the template; its copies carry the same pointer, so they all write to one
    // journal.
    std::shared_ptr<Journal> journal;
    // -1 means the cell shows no item at present.
    int index = -1;
    std::string item;
    void SetData(const std::any& data, std::int32_t i) override {
        index = i;
        // The table hands items over as std::any; a cast to another type than the stored one would
        // throw.
        item = std::any_cast<std::string>(data);
        journal->lines.push_back("set " + std::to_string(i) + " " + item);
    }
    void ResetStatus() override {
        // Written before the index is cleared, so the journal tells which row the cell was
        // leaving.
        journal->lines.push_back("reset " + std::to_string(index));
        index = -1;
    }
};

std::vector<std::string> Items(int count, const std::string& prefix = "item") {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// ---- the arithmetic

TEST(TableLayoutTest, ContentHeightCountsPaddingsRowsAndGaps) {
    TableLayout layout;
    layout.cellHeight = 100;
    // Top padding 10, five cells of 100, four gaps of 10 and bottom padding 10 make 560.
    EXPECT_FLOAT_EQ(layout.ContentHeight(5), 560);
    // With no rows the gap count is -1, so one gap is taken from the two paddings: 10 - 10 + 10 =
    // 10.
    EXPECT_FLOAT_EQ(layout.ContentHeight(0), 10);
    layout.lineCount = 3;
    // A partly filled row counts as a whole one: seven items in three columns need three rows.
    EXPECT_EQ(layout.Rows(7), 3);
    EXPECT_EQ(layout.Rows(6), 2);
    EXPECT_FLOAT_EQ(layout.ContentHeight(7), 10 + 300 + 20 + 10);
}

TEST(TableLayoutTest, CellsStandInRowsLeftToRightAroundTheCentre) {
    TableLayout layout;
    layout.cellHeight = 100;
    layout.pivotOffsetY = 50;
    // Half a cell (50) plus the top padding (10) puts the first centre 60 below the top edge. Each
    // further row adds 110, so row 2 is at -280.
    EXPECT_EQ(layout.CellPos(0), (Vector2{0, -60}));
    EXPECT_EQ(layout.CellPos(2), (Vector2{0, -280}));
    layout.lineCount = 2;
    // Columns are spread evenly around x = 0, so two columns 100 apart stand at -50 and 50.
    EXPECT_EQ(layout.CellPos(0), (Vector2{-50, -60}));
    EXPECT_EQ(layout.CellPos(1), (Vector2{50, -60}));
    layout.lineCount = 3;
    EXPECT_EQ(layout.CellPos(6), (Vector2{-100, -280}));  // row 2, column 0
    EXPECT_EQ(layout.CellPos(7), (Vector2{0, -280}));
    layout.widthX = 75;  // 3 columns: -75, 0, 75
    EXPECT_EQ(layout.CellPos(5).x, 75);
    layout.lineCount = 4;  // -112.5 and 37.5 are cut toward zero
    EXPECT_EQ(layout.CellPos(0).x, -112);
    EXPECT_EQ(layout.CellPos(2).x, 37);
}

// The row step is 110, a cell and a gap. The expected first row changes between 99 and 100, which
// fits (scrolled + 10) / 110 rounded down: 109 / 110 gives 0 and 110 / 110 gives 1. The end is
// exclusive; at scroll 0 it is 4 because row 3 starts at 340, inside the view, and row 4 at 450.
TEST(TableLayoutTest, VisibleRowsFollowTheScrollWithinTheWidenedViewport) {
    TableLayout layout;
    layout.cellHeight = 100;
    layout.viewportOffsetUp = layout.viewportOffsetDowm = 10;
    const float content = layout.ContentHeight(20);  // 2210
    struct Case {
        float scrolled;
        int first, end;
    };
    // The outer cases go past both ends: a negative scroll still begins at row 0, and one far
    // beyond the content gives an empty range, 20 to 20.
    const Case cases[] = {
        {0, 0, 4}, {-50, 0, 4}, {99, 0, 5}, {100, 1, 5}, {110, 1, 5}, {1800, 16, 20}, {5000, 20, 20},
    };
    for (const Case& c : cases) {
        auto rows = layout.VisibleRows(c.scrolled, 400, content, 20);
        EXPECT_EQ(rows.first, c.first) << c.scrolled;
        EXPECT_EQ(rows.end, c.end) << c.scrolled;
    }
    auto all = layout.VisibleRows(0, 400, layout.ContentHeight(3), 3);  // shorter than the view
    EXPECT_EQ(all.first, 0);
    EXPECT_EQ(all.end, 3);
}

TEST(TableLayoutTest, ScrollPositionOfAnIndexIsTheShareOfRowsBelowItsRow) {
    TableLayout layout;
    // The result is 1 - row / rows, where 1 is the top. The last of ten rows gives 0.1, so an
    // index never maps to 0.
    EXPECT_FLOAT_EQ(layout.PosByObject(0, 10), 1);
    EXPECT_FLOAT_EQ(layout.PosByObject(5, 10), 0.5f);
    EXPECT_FLOAT_EQ(layout.PosByObject(9, 10), 0.1f);
    layout.lineCount = 3;
    // Index 4 in three columns is in row 1 of 3; the column plays no part.
    EXPECT_FLOAT_EQ(layout.PosByObject(4, 9), 1 - 1.0f / 3);
    // With no items the share is zero divided by zero, so a caller needs items before using the
    // result as a scroll position.
    EXPECT_FALSE(std::isfinite(layout.PosByObject(0, 0)));
}

// ---- the table on a scroll view

// List (300 x 400, scroll view, table) > Viewport (stretched) > Content (top edge); cells are
// copies of a detached 100 x 100 template.
struct TableViewTest : ::testing::Test {
    // First among the members, so the engine exists before the initialisers below create objects
    // and is destroyed after them.
    testing_support::TestEngine t;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    // Detached from the scene and owned by the fixture, so the template is never counted among the
    // content's children.
    std::unique_ptr<GameObject> cellTemplate = GameObject::CreateDetached("Cell");
    GameObject& list = GameObject::Create("List");
    GameObject& viewport = GameObject::Create("Viewport", &list.transform());
    GameObject& content = GameObject::Create("Content", &viewport.transform());
    engine::ScrollRect* scroll = nullptr;
    TableView* table = nullptr;
    RectTransform* contentRT = nullptr;

    void SetUp() override {
        RectTransform::Ensure(list).SetSizeDelta({300, 400});
        auto& vp = RectTransform::Ensure(viewport);
        vp.SetAnchors({0, 0}, {1, 1});
        vp.SetSizeDelta({0, 0});
        contentRT = &RectTransform::Ensure(content);
        // Starts anchored at mid-height on purpose, so a test can see SetData move the anchors to
        // the top.
        contentRT->SetAnchors({0, 0.5f}, {1, 0.5f});
        contentRT->SetSizeDelta({0, 0});
        scroll = &list.AddComponent<engine::ScrollRect>();
        scroll->content = contentRT;
        scroll->viewport = &vp;
        // Without limits or inertia the content stays exactly where ScrollTo puts it, even past
        // the end.
        scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
        scroll->inertia = false;
        table = &list.AddComponent<TableView>();

        RectTransform::Ensure(*cellTemplate).SetSizeDelta({100, 100});
        cellTemplate->AddComponent<Cell>().journal = journal;
        table->cellTemplate = cellTemplate->GetComponent<RectTransform>();
        t.Frames(1);  // the scroll view takes its first look; changes after it are reported
    }

    // Gives null both for an index that is not shown and for an entry whose cell is gone.
    Cell* Shown(int index) const {
        auto it = table->ShownCells().find(index);
        return it == table->ShownCells().end() || !it->second ? nullptr : it->second->gameObject().GetComponent<Cell>();
    }
    std::vector<int> ShownIndices() const {
        std::vector<int> out;
        for (const auto& [index, cell] : table->ShownCells()) out.push_back(index);
        return out;
    }
    // The indices of the content's active children, in child order.
    std::vector<int> ActiveChildOrder() const {
        std::vector<int> out;
        for (const auto& child : content.children())
            if (child->activeSelf()) out.push_back(child->GetComponent<Cell>()->index);
        return out;
    }
    void ScrollTo(float y) {
        // The content hangs from the top once data is set, so a positive y moves it up and brings
        // later rows into view.
        contentRT->SetAnchoredPosition({contentRT->anchoredPosition().x, y});
        t.Frames(1);  // the scroll view reports the change in its late frame
    }
};

TEST_F(TableViewTest, SetDataShowsTheFirstRowsAndSizesTheContentFromTheTop) {
    table->SetData(Items(20));
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"set 0 item0", "set 1 item1", "set 2 item2", "set 3 item3"}));
    EXPECT_FLOAT_EQ(contentRT->rect().height, 2210);
    EXPECT_EQ(contentRT->anchorMin().y, 1);
    EXPECT_EQ(contentRT->anchorMax().y, 1);
    EXPECT_EQ(contentRT->pivot().y, 1);
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_TRUE(scroll->vertical);
    auto* cell = Shown(2)->GetComponent<RectTransform>();
    // Half a cell, the top padding, two cells and two gaps above row 2.
    EXPECT_EQ(cell->anchoredPosition(), (Vector2{0, -(50 + 10 + 200 + 20)}));
    EXPECT_EQ(cell->anchorMin().y, 1);
    EXPECT_EQ(cell->gameObject().parentObject(), &content);
}

TEST_F(TableViewTest, ScrollingOneRowHandsTheLeavingCellToTheRowThatEnters) {
    table->SetData(Items(20));
    Cell* top = Shown(0);
    journal->lines.clear();
    // One row step, so exactly one row leaves at the top and one enters at the bottom.
    ScrollTo(110);
    // The reset has to come first: the leaving cell must be free before the entering row can take
    // it.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"reset 0", "set 4 item4"}));
    EXPECT_EQ(Shown(4), top);  // the very same object
    EXPECT_EQ(content.children().size(), 4u);
    // The reused cell was the first child and is now the last, so child order keeps following the
    // indices.
    EXPECT_EQ(ActiveChildOrder(), (std::vector<int>{1, 2, 3, 4}));

    journal->lines.clear();
    ScrollTo(0);  // back up: row 4 leaves, row 0 comes back on the same object again
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"reset 4", "set 0 item0"}));
    EXPECT_EQ(ActiveChildOrder(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(content.children().size(), 4u);
}

TEST_F(TableViewTest, AJumpFurtherThanTheViewKeepsSpareCellsHiddenAndMakesNoneNew) {
    table->SetData(Items(20));
    // Ten row steps at once, so none of the rows shown before remains and the four cells are all
    // reused.
    ScrollTo(1100);  // rows 10 to 13
    EXPECT_EQ(ShownIndices(), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(content.children().size(), 4u);
    EXPECT_EQ(ActiveChildOrder(), (std::vector<int>{10, 11, 12, 13}));
    ScrollTo(1150);  // half a row more: row 14 enters, row 10 stays in the widened view
    EXPECT_EQ(ShownIndices(), (std::vector<int>{10, 11, 12, 13, 14}));
    // Five rows are now partly in view, so one further cell has to be made.
    EXPECT_EQ(content.children().size(), 5u);
    EXPECT_EQ(ActiveChildOrder(), (std::vector<int>{10, 11, 12, 13, 14}));
}

TEST_F(TableViewTest, ColumnsFillEachRowLeftToRight) {
    table->lineCount = 3;
    table->SetData(Items(7));
    // The three rows are 340 high and fit in the view of 400, so no item is left out.
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_FLOAT_EQ(contentRT->rect().height, 340);
    EXPECT_EQ(Shown(6)->GetComponent<RectTransform>()->anchoredPosition(), (Vector2{-100, -280}));
    EXPECT_EQ(Shown(5)->GetComponent<RectTransform>()->anchoredPosition(), (Vector2{100, -170}));
    // Index 6 is in row 2 of 3, which leaves one third.
    EXPECT_FLOAT_EQ(table->CalcuPosByObject(6), 1 - 2.0f / 3);
}

TEST_F(TableViewTest, NewDataDestroysEveryCellAndShowsTheNewFirstRows) {
    table->SetData(Items(20));
    ScrollTo(1150);
    ScrollTo(0);  // five cells made, four shown and one spare
    ASSERT_EQ(content.children().size(), 5u);
    std::vector<Ref<GameObject>> old;
    // Refs watch the cells without keeping them alive, so they show when the cells are really
    // destroyed.
    for (const auto& child : content.children()) old.emplace_back(child.get());
    table->SetData(Items(2, "new"));
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Shown(1)->item, "new1");
    for (auto& cell : old) EXPECT_FALSE(cell->activeSelf());  // not drawn while they wait to go
    t.Frames(1);
    for (auto& cell : old) EXPECT_EQ(cell, nullptr);
    EXPECT_EQ(content.children().size(), 2u);
    // Two cells, one gap and both paddings: 200 + 10 + 20.
    EXPECT_FLOAT_EQ(contentRT->rect().height, 230);
    EXPECT_EQ(scroll->onValueChanged.Count(), 1u);  // one listener however often it is filled
}

TEST_F(TableViewTest, ClearWithoutDestroyingHidesTheCellsButRefreshStillReachesThem) {
    table->SetData(Items(3));
    // The cells are deactivated but stay in the table's map, which is why the refresh below still
    // finds them.
    table->Clear(false);
    EXPECT_EQ(ActiveChildOrder(), std::vector<int>{});
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2}));
    journal->lines.clear();
    table->Refresh();
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"set 0 item0", "set 1 item1", "set 2 item2"}));
}

TEST_F(TableViewTest, BeforeAnyDataRefreshClearAndScrollingDoNothing) {
    table->Refresh();
    table->Clear(true);
    table->Clear(false);
    // Called directly as well as through a scroll, since the handler must cope with having no data
    // by either route.
    table->OnScrollValueChanged({});
    ScrollTo(200);
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_TRUE(content.children().empty());
}

TEST_F(TableViewTest, ACellCountBeyondTheItemsNeverShowsMissingItems) {
    table->SetData(Items(5));
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3}));
    // Claims more cells than there are items; the shown indices must still stop at 4, the last
    // item.
    table->CellCount(50);
    table->OnScrollValueChanged({});
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(TableViewTest, ACellCanFreezeItsList) {
    table->SetData(Items(3));
    // A cell can reach its table, and this switches the list's vertical scrolling, just as
    // SetStatus on the table does below.
    Shown(1)->SetListViewStatus(false);
    EXPECT_FALSE(scroll->vertical);
    Shown(1)->SetListViewStatus(true);
    EXPECT_TRUE(scroll->vertical);
    table->SetStatus(false);
    EXPECT_FALSE(scroll->vertical);
}

}  // namespace
