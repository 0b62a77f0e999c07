// The menus' small widgets: the balanced grid with a centred last row, the landscape grid that
// aligns its short last line on its own, the column count that follows the screen's turn, the
// progress bar and the account-deletion caution window.
#include <gtest/gtest.h>

#include <vector>

#include "app/ScreenOrientationController.h"
#include "engine/GameObject.h"
#include "engine/device/Device.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "menus/CautionPopupWindow.h"
#include "menus/GridLayoutGroupEx.h"
#include "menus/ProgressBarUI.h"
#include "menus/ResponsiveGridLayout.h"
#include "menus/ui/GridLayoutGroup.h"
#include "support/TestEngine.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using Sticker::GridLayoutGroupEx;

// A 500 x 400 container of cells 100 wide with 10 between them, laid out from its top-left.
template <typename Grid> struct GridFixture {
    // Members initialise in the order they are written, so the object exists before the rect and
    // the grid are added to it. Building the fixture already creates game objects, which is why
    // the tests construct their TestEngine first.
    GameObject& go = GameObject::Create("Grid");
    RectTransform& rect = go.AddComponent<RectTransform>();
    Grid& grid = go.AddComponent<Grid>();
    std::vector<RectTransform*> cells;

    GridFixture() {
        // Both anchors sit on the same corner of the parent, so the rect does not stretch and the
        // size delta is its whole size.
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta({500, 400});
        grid.cellSize = {100, 100};
        grid.spacing = {10, 10};
    }
    void Add(int count) {
        for (int i = 0; i < count; ++i) cells.push_back(&GameObject::Create("Cell", &go.transform()).AddComponent<RectTransform>());
    }
    // Expected positions count to the cell's centre: a first cell flush with the left edge reads
    // 50, not 0.
    float X(int i) const { return cells[i]->anchoredPosition().x; }
    float Y(int i) const { return cells[i]->anchoredPosition().y; }
};

// Nine children in four columns would leave rows of 4, 4 and 1, while three columns fill every
// row, so three wins. Ten stay at four: three columns would leave two gaps as well, and the five
// full rows that two columns would give are not taken. Three children under a limit of four still
// get four, and a limit of zero or below gives one column.
TEST(GridLayoutGroupEx, ColumnsKeepTheRowsAsFullAsPossible) {
    struct Case { int children, maxColumns, columns; };
    for (Case c : std::vector<Case>{{5, 3, 3}, {7, 4, 4}, {10, 4, 4}, {3, 4, 4}, {9, 4, 3}, {5, 0, 1}, {5, -2, 1}})
        EXPECT_EQ(GridLayoutGroupEx::ColumnsFor(c.children, c.maxColumns), c.columns) << c.children << " under " << c.maxColumns;
}

TEST(GridLayoutGroupEx, AnIncompleteLastRowShiftsByHalfACellPerMissingCellAndStaysFrozen) {
    testing_support::TestEngine te;
    GridFixture<engine::GridLayoutGroup> f;
    auto& ex = f.go.AddComponent<GridLayoutGroupEx>();
    ex.maxColumnCount = 3;
    ex.preserveLayoutGroupSize = true;
    f.Add(5);
    te.Frames(1);

    EXPECT_EQ(f.grid.constraint, engine::GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(f.grid.constraintCount, 3);
    // The grid component is switched off once the cells are shifted; left on, its next layout
    // would put the last row back at 50 and 160.
    EXPECT_FALSE(f.grid.enabled());
    const float step = 110;
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(f.X(i), 50 + step * i) << "cell " << i;
    // One cell is missing from the second row, so the row moves right by half of 110, which is 55.
    // Its centres land on 105 and 215, evenly around the middle column at 160.
    EXPECT_FLOAT_EQ(f.X(3), 50 + step / 2);
    EXPECT_FLOAT_EQ(f.X(4), 50 + step + step / 2);
    EXPECT_FLOAT_EQ(f.Y(3), f.Y(0) - step);
    // The container's size is kept by a layout element added to it.
    auto* element = f.go.GetComponent<engine::LayoutElement>();
    ASSERT_NE(element, nullptr);
    EXPECT_FLOAT_EQ(element->preferredWidth, 500);
    // The frame's layout leaves the frozen grid alone.
    engine::LayoutUtility::LayoutTree(f.rect);
    EXPECT_FLOAT_EQ(f.X(3), 50 + step / 2);

    // A sixth child fills the row: the next late pass lays the grid out again, unshifted.
    f.Add(1);
    te.Frames(1);
    EXPECT_TRUE(f.grid.enabled());
    // 50 is the plain start of a row; a shift left over from the five-child layout would read 105.
    EXPECT_FLOAT_EQ(f.X(3), 50);
    EXPECT_EQ(ex.lastChildCount, 6);
}

// Three children leave a four-column row one short, but as it is the only row it is not shifted:
// the third cell stays at 50 + 2 * 110 = 270 and the grid component remains enabled.
TEST(GridLayoutGroupEx, ChildrenThatFitOneRowGetTheMostColumnsAndNoShift) {
    testing_support::TestEngine te;
    GridFixture<engine::GridLayoutGroup> f;
    auto& ex = f.go.AddComponent<GridLayoutGroupEx>();
    ex.maxColumnCount = 4;
    f.Add(3);
    te.Frames(1);
    EXPECT_EQ(f.grid.constraintCount, 4);
    EXPECT_TRUE(f.grid.enabled());
    EXPECT_FLOAT_EQ(f.X(2), 50 + 220);
}

TEST(StickerUiGridLayoutGroup, InLandscapeTheShortLastLineIsCentredOnItsOwn) {
    testing_support::TestEngine te;
    engine::Screen::SetSize(2048, 1536);
    GridFixture<Sticker::UI::GridLayoutGroup> f;
    f.grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    f.grid.constraintCount = 3;
    f.grid.childAlignment = engine::TextAnchor::UpperCenter;
    f.Add(5);
    // Three cells need 320 of 500: the full row starts at 90; two need 210 and start at 145.
    struct Case { engine::ScreenOrientation orientation; float lastRowStart; };
    // Portrait keeps the fourth and fifth cells under the first two columns, at 140 and 250;
    // landscape centres the pair by itself, at 195 and 305. The full first row must not move in
    // either case.
    for (Case c : {Case{engine::ScreenOrientation::Portrait, 90}, Case{engine::ScreenOrientation::LandscapeLeft, 145}}) {
        engine::Device::SetAutorotateToLandscapeLeft(true);
        engine::Device::SetDeviceOrientation(c.orientation);
        ASSERT_EQ(Sticker::ScreenOrientationController::IsLandscape(), c.orientation != engine::ScreenOrientation::Portrait);
        // No frame runs in this loop, so the layout is rebuilt by hand after each turn.
        engine::LayoutUtility::ForceRebuildLayoutImmediate(f.rect);
        EXPECT_FLOAT_EQ(f.X(0), 90 + 50);
        EXPECT_FLOAT_EQ(f.X(3), c.lastRowStart + 50);
        EXPECT_FLOAT_EQ(f.X(4), c.lastRowStart + 50 + 110);
        EXPECT_FLOAT_EQ(f.Y(4), f.Y(0) - 110);
    }
}

TEST(ResponsiveGridLayout, TurningToLandscapeGivesThreeColumnsAndBackTwo) {
    testing_support::TestEngine te;
    engine::Screen::SetSize(1536, 2048);  // a tablet may turn
    GameObject::Create("Orientation").AddComponent<Sticker::ScreenOrientationController>();
    Sticker::ScreenOrientationController::InitializeOrientation(false);
    GridFixture<Sticker::UI::GridLayoutGroup> f;
    // The fixture does not set the constraint count, so the change to 3 and back to 2 comes from
    // this component, which gets one frame after each turn.
    f.go.AddComponent<Sticker::ResponsiveGridLayout>();
    te.Frames(1);
    EXPECT_EQ(f.grid.constraintCount, 2);
    engine::Device::SetDeviceOrientation(engine::ScreenOrientation::LandscapeRight);
    te.Frames(1);
    EXPECT_EQ(f.grid.constraintCount, 3);
    engine::Device::SetDeviceOrientation(engine::ScreenOrientation::Portrait);
    te.Frames(1);
    EXPECT_EQ(f.grid.constraintCount, 2);
}

TEST(ProgressBarUI, ShowsShareSliderAndBothNumbers) {
    testing_support::TestEngine te;
    GameObject& go = GameObject::Create("Bar");
    auto& bar = go.AddComponent<Sticker::ProgressBarUI>();
    auto& slider = GameObject::Create("Slider", &go.transform()).AddComponent<engine::Slider>();
    auto text = [&](const char* name) { return engine::Ref<engine::Text>(&GameObject::Create(name, &go.transform()).AddComponent<engine::Text>()); };
    bar.slider = engine::Ref<engine::Slider>(&slider);
    bar.textCurrent = text("Current");
    bar.textTarget = text("Target");
    bar.textPercentage = text("Percentage");
    // The slider takes the share, 2 / 5 = 0.4, and not the percentage. Whole numbers print without
    // a decimal point.
    bar.SetProgress(2, 5);
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
    EXPECT_EQ(bar.textPercentage->text, "40%");
    EXPECT_EQ(bar.textCurrent->text, "2");
    EXPECT_EQ(bar.textTarget->text, "5");
    bar.SetProgress(2.5f, 3.75f);  // two thirds: cut, not rounded
    EXPECT_EQ(bar.textPercentage->text, "66%");
    EXPECT_EQ(bar.textTarget->text, "3.75");
    EXPECT_EQ(bar.textCurrent->text, "2.5");
    // Without its parts the bar still takes the call.
    GameObject::Create("Bare").AddComponent<Sticker::ProgressBarUI>().SetProgress(1, 2);
}

}  // namespace

namespace {

TEST(CautionPopupWindow, ShowsOverTheOverlayThenOffersCloseAndHidesAgain) {
    testing_support::TestEngine te;
    GameObject& window = GameObject::Create("Caution");
    window.SetActive(false);
    auto& popup = window.AddComponent<Sticker::CautionPopupWindow>();
    auto& overlay = GameObject::Create("Overlay").AddComponent<engine::Image>();
    // Alpha starts at 0 over distinct red, green and blue values, so the check after Show proves
    // that alpha is raised to 0.8 and the tint is kept.
    overlay.color = {0.2f, 0.3f, 0.4f, 0};
    overlay.gameObject().SetActive(false);
    auto& close = GameObject::Create("Close").AddComponent<engine::Button>();
    close.SetInteractable(false);
    popup.overlayUI = engine::Ref<engine::Image>(&overlay);
    popup.buttonClose = engine::Ref<engine::Button>(&close);

    popup.Show();
    EXPECT_FALSE(close.gameObject().activeSelf());
    EXPECT_TRUE(overlay.gameObject().activeSelf());
    EXPECT_EQ(overlay.color, (engine::Color{0.2f, 0.3f, 0.4f, 0.8f}));
    // After 0.1 seconds the window is still opening; after 0.6 in all its scale has reached 1 and
    // the close button is shown and takes presses.
    te.Seconds(0.1);
    EXPECT_TRUE(window.activeSelf());
    EXPECT_FALSE(close.gameObject().activeSelf()) << "close waits for the window";
    te.Seconds(0.5);
    EXPECT_FLOAT_EQ(window.transform().localScale().x, 1);
    EXPECT_TRUE(close.gameObject().activeSelf());
    EXPECT_TRUE(close.interactable());

    // Hiding has two stages: the button stops taking presses and the overlay goes at once, before
    // a frame runs, while the window gets 0.3 seconds to become inactive.
    popup.Hide();
    EXPECT_FALSE(close.interactable());
    EXPECT_FALSE(overlay.gameObject().activeSelf());
    te.Seconds(0.3);
    EXPECT_FALSE(window.activeSelf());

    // Deactivated by anyone: the overlay goes too.
    popup.Show();
    te.Seconds(0.5);
    window.SetActive(false);
    // The overlay is a separate object and not a child of the window, so deactivating the window
    // would leave it showing unless the popup turned it off.
    EXPECT_FALSE(overlay.gameObject().activeSelf());
}

}  // namespace
