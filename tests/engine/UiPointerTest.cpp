/*
 * Pointer input is injected through the static Input, frames are run, and then click counts,
 * selection, scroll offsets and control values are checked. PointerScene holds the 200 x 200 run
 * and its canvas, and ScrollScene extends it with a scroll view. Buttons report into Clicks
 * counters that the tests or the scene own. An injection needs at least one frame after it before
 * its result is read. Pointer positions count up from the bottom left corner of the screen.
 */
#include <gtest/gtest.h>

#include "RenderTestHelpers.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace render_test;

namespace {

struct Clicks {
    int count = 0;
};

// Anchored at the parent's centre, so {-50, 0} on the 200 x 200 canvas centres the button on (50,
// 100). The listener keeps a reference to clicks, so the counter must outlive the last click that
// can arrive.
Button& MakeButton(Component& parent, const char* name, Vector2 position, Vector2 size, Clicks& clicks) {
    auto& img = MakeImage(parent, name, {1, 1, 1, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& b = img.gameObject().AddComponent<Button>();
    b.onClick.AddListener([&clicks] { ++clicks.count; });
    return b;
}

// A pointer run on a 200 x 200 screen with one overlay canvas whose world is screen pixels.
struct PointerScene {
    UiRun ui{200, 200};
    Canvas& canvas = MakeCanvas("Canvas");

    // Both events are injected before a frame runs, so a tap shorter than one frame must still
    // count as a click.
    void Tap(Vector2 at, int pointer = 0) {
        Input::InjectPress(at, pointer);
        Input::InjectRelease(at, pointer);
        ui.run.Frames(2);
    }
    // Each point gets a frame of its own, which the threshold checks rely on. The first point is
    // read unconditionally, so the path must not be empty.
    void Drag(std::initializer_list<Vector2> path) {
        auto it = path.begin();
        Input::InjectPress(*it);
        ui.run.Frames(1);
        for (++it; it != path.end(); ++it) {
            Input::InjectMove(*it);
            ui.run.Frames(1);
        }
        Input::InjectRelease(*(path.end() - 1));
        ui.run.Frames(1);
    }
};

}  // namespace

TEST(UiPointer, ButtonInsideANonInteractableGroupDoesNothingAndShieldsWhatIsBelow) {
    PointerScene s;
    Clicks below, inside;
    MakeButton(s.canvas, "Below", {0, 0}, {200, 200}, below);
    auto& popup = MakeImage(s.canvas, "Popup", {0, 0, 0, 0.5f}, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& group = popup.gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    auto& button = MakeButton(popup, "Inside", {0, 0}, {80, 40}, inside);
    s.Tap({100, 100});
    EXPECT_EQ(inside.count, 0);
    EXPECT_EQ(below.count, 0);
    // The button's own settings were never touched: the state comes from the group on its parent.
    EXPECT_EQ(button.currentState(), Selectable::State::Disabled);

    group.interactable = true;
    s.Tap({100, 100});
    EXPECT_EQ(inside.count, 1);
    EXPECT_EQ(below.count, 0);
    // Outside the inner button the popup's own image still takes the press.
    s.Tap({10, 10});
    EXPECT_EQ(below.count, 0);

    // A group that does not block lets presses through to what is below.
    group.blocksRaycasts = false;
    // The group is interactable again, so the inner count stays at 1 only because the press skips
    // the popup and its button.
    s.Tap({100, 100});
    EXPECT_EQ(inside.count, 1);
    EXPECT_EQ(below.count, 1);
}

TEST(UiPointer, ClickNeedsPressAndReleaseOnTheSameButton) {
    PointerScene s;
    Clicks a, b;
    // A spans x 10..90 and B x 110..190, so the first drag starts on one and ends on the other.
    MakeButton(s.canvas, "A", {-50, 0}, {80, 80}, a);
    MakeButton(s.canvas, "B", {50, 0}, {80, 80}, b);
    s.Drag({{50, 100}, {150, 100}});  // off A, released on B
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(b.count, 0);
    // 5 across and 4 up is about 6.4 px, too short to become a drag.
    s.Drag({{50, 100}, {55, 104}});  // a wobble within the drag threshold
    EXPECT_EQ(a.count, 1);
    // Two taps in a row are two clicks.
    s.Tap({150, 100});
    s.Tap({150, 100});
    EXPECT_EQ(b.count, 2);
}

TEST(UiPointer, OnlyCanvasesWithARaycasterTakePointers) {
    PointerScene s;
    Clicks behind, deaf;
    MakeButton(s.canvas, "Behind", {0, 0}, {200, 200}, behind);
    // Order 10 with the raycaster left out: its button covers the screen, yet the tap has to reach
    // the canvas behind.
    auto& silent = MakeCanvas("NoRaycaster", 10, false);
    MakeButton(silent, "Deaf", {0, 0}, {200, 200}, deaf);
    s.Tap({100, 100});
    EXPECT_EQ(deaf.count, 0);
    EXPECT_EQ(behind.count, 1);
}

TEST(UiPointer, PressSelectsAndAnEmptyPressDeselects) {
    PointerScene s;
    Clicks c;
    auto& button = MakeButton(s.canvas, "Button", {0, 0}, {50, 50}, c);
    auto& es = EventSystem::current();
    Input::InjectPress({100, 100});
    s.ui.run.Frames(1);
    EXPECT_EQ(es.currentSelectedGameObject(), &button.gameObject());
    EXPECT_TRUE(es.IsPointerOverGameObject(0));
    EXPECT_EQ(button.currentState(), Selectable::State::Pressed);
    Input::InjectRelease({100, 100});
    s.ui.run.Frames(1);
    EXPECT_FALSE(es.IsPointerOverGameObject());
    // The button spans 75..125 both ways, so this press hits nothing and clears the selection.
    s.Tap({5, 5});
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
    EXPECT_EQ(button.currentState(), Selectable::State::Normal);
}

namespace {

struct ScrollScene : PointerScene {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Clicks clicks;
    std::vector<Vector2> changes;

    // The view covers 50..150 both ways and its content is 300 px high, hung from the top edge.
    // That leaves 200 px to scroll: content y 0 is the top, normalized position 1, and y 200 the
    // bottom, position 0.
    explicit ScrollScene(ScrollRect::MovementType type, bool inertia) {
        auto& view = MakeImage(canvas, "View", {0.2f, 0.2f, 0.2f, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        view.gameObject().AddComponent<RectMask2D>();
        auto& c = MakeImage(view, "Content", {0, 0, 0, 0}, {0, 1}, {1, 1}, {0, 0}, {0, 300}, {0.5f, 1});
        content = &c.rectTransform();
        // Twice the content's height, so the item is under the pointer at every scroll position.
        MakeButton(c, "Item", {0, 0}, {100, 600}, clicks);
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = type;
        scroll->inertia = inertia;
        // Captures this, so the scene must stay at the address it was built at.
        scroll->onValueChanged.AddListener([this](Vector2 v) { changes.push_back(v); });
        ui.run.Frames(1);
    }
};

}  // namespace

TEST(UiPointer, DragMovesAScrollViewsContentAndClicksNothingInIt) {
    ScrollScene s(ScrollRect::MovementType::Clamped, false);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1, 1e-4);  // at the top
    // The drag starts once the pointer passed the threshold, and follows it from there.
    s.Drag({{100, 100}, {100, 120}, {100, 170}});
    // From 120 to 170 is 50 px, and 1 - 50 / 200 gives 0.75.
    EXPECT_NEAR(s.content->anchoredPosition().y, 50, 1e-3);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.75f, 1e-4);
    EXPECT_EQ(s.clicks.count, 0);
    ASSERT_FALSE(s.changes.empty());
    EXPECT_NEAR(s.changes.back().y, 0.75f, 1e-4);
    EXPECT_FALSE(s.scroll->dragging());

    // Clamped: no further than the end, either way.
    for (float want : {119.0f, 188.0f, 200.0f}) {
        // Each pass adds 149 - 80 = 69 px: 50 becomes 119, then 188, and 257 is held at 200.
        s.Drag({{100, 60}, {100, 80}, {100, 149}});
        EXPECT_NEAR(s.content->anchoredPosition().y, want, 1e-3);
    }
    for (float want : {131.0f, 62.0f, 0.0f}) {
        // The same 69 px back: 200 becomes 131, then 62, and -7 is held at 0.
        s.Drag({{100, 140}, {100, 120}, {100, 51}});
        EXPECT_NEAR(s.content->anchoredPosition().y, want, 1e-3);
    }

    // Setting the position from code.
    s.scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(s.content->anchoredPosition().y, 200, 1e-3);
    // A tap without a drag still clicks what is in the view.
    s.Tap({100, 100});
    EXPECT_EQ(s.clicks.count, 1);
}

TEST(UiPointer, ScrollViewGlidesAfterReleaseAndSpringsBackInside) {
    ScrollScene s(ScrollRect::MovementType::Elastic, true);
    s.Drag({{100, 60}, {100, 80}, {100, 100}, {100, 120}});
    float released = s.content->anchoredPosition().y;
    EXPECT_GT(s.scroll->velocity().y, 0);
    s.ui.run.Frames(10);
    float later = s.content->anchoredPosition().y;
    EXPECT_GT(later, released);  // it went on moving
    s.ui.run.Seconds(5);
    // An exact comparison: the glide has to come to a full stop, not just grow very slow.
    EXPECT_EQ(s.scroll->velocity().y, 0);
    float settled = s.content->anchoredPosition().y;
    EXPECT_GE(settled, later);
    EXPECT_LE(settled, 200.01f);

    // Pulled past the top it gives less than the pointer moved, and springs back.
    s.scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(s.content->anchoredPosition().y, 0, 1e-3);
    Input::InjectPress({100, 140});
    s.ui.run.Frames(1);
    // The step to 120 starts the drag, so the pull that counts is the 60 px from there to 60.
    for (float y : {120.0f, 90.0f, 60.0f}) {
        Input::InjectMove({100, y});
        s.ui.run.Frames(1);
    }
    float pulled = s.content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -60);
    Input::InjectRelease({100, 60});
    s.ui.run.Seconds(3);
    EXPECT_NEAR(s.content->anchoredPosition().y, 0, 0.5f);
}

TEST(UiPointer, TogglesInAGroupAndASliderFollowThePointer) {
    PointerScene s;
    auto& groupGo = GameObject::Create("Tabs", &s.canvas.transform());
    auto& group = groupGo.AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<int> changed(2);
    for (int i = 0; i < 2; ++i) {
        auto& img = MakeImage(s.canvas, "Tab", {1, 1, 1, 1}, {0.5f, 1}, {0.5f, 1}, {-50.0f + 100 * i, -25}, {100, 50});
        auto& t = img.gameObject().AddComponent<Toggle>();
        // Set before joining the group and before listening, so the group starts with one tab on
        // and the counts at zero.
        t.SetIsOnWithoutNotify(i == 0);
        t.SetGroup(&group);
        t.onValueChanged.AddListener([&changed, i](bool) { ++changed[i]; });
        tabs.push_back(&t);
    }
    // The second tab is centred on (150, 175). Turning it on makes the group turn the first off,
    // one change for each.
    s.Tap({150, 175});
    EXPECT_FALSE(tabs[0]->isOn());
    EXPECT_TRUE(tabs[1]->isOn());
    EXPECT_EQ(changed, (std::vector<int>{1, 1}));
    s.Tap({150, 175});  // the last one on stays on
    EXPECT_TRUE(tabs[1]->isOn());

    auto& track = MakeImage(s.canvas, "Slider", {0.3f, 0.3f, 0.3f, 1}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {100, 20});
    auto& fillArea = GameObject::Create("FillArea", &track.transform());
    auto& area = fillArea.AddComponent<RectTransform>();
    area.SetAnchors({0, 0}, {1, 1});
    area.SetSizeDelta({});
    auto& fill = MakeImage(area, "Fill", {0, 1, 0, 1}, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& slider = track.gameObject().AddComponent<Slider>();
    slider.fillRect = &fill.rectTransform();
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The track covers x 50..150, so x 125 is (125 - 50) / 100 = 0.75, and x 60 below is 0.1.
    Input::InjectPress({125, 50});  // three quarters along
    s.ui.run.Frames(1);
    EXPECT_NEAR(slider.value(), 0.75f, 1e-3);
    EXPECT_NEAR(fill.rectTransform().anchorMax().x, 0.75f, 1e-3);
    Input::InjectMove({60, 55});
    s.ui.run.Frames(1);
    Input::InjectRelease({60, 55});
    s.ui.run.Frames(1);
    EXPECT_NEAR(slider.value(), 0.1f, 1e-3);
    // One change for the press and one for the move; the release at the same spot adds none.
    EXPECT_EQ(values.size(), 2u);
}

namespace {
struct WorldTarget : Behaviour, IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};
}  // namespace

TEST(UiPointer, WorldObjectsFromARaycasterSortBelowOverlayUi) {
    PointerScene s;
    auto& world = GameObject::Create("Sticker");
    auto& target = world.AddComponent<WorldTarget>();
    auto& es = EventSystem::current();
    int id = es.AddRaycaster([&](Vector2 at, std::vector<RaycastResult>& out) {
        // Leaving out untouched reports no hit. The lambda refers to locals, so it must not be
        // called after the test returns.
        if (at.x < 100) return;
        RaycastResult r;
        r.gameObject = &world;
        // Far above the canvas's order, to show that an overlay wins whatever number a world hit
        // carries.
        r.sortingOrder = 1000;
        out.push_back(r);
    });
    Clicks ui;
    MakeButton(s.canvas, "Hud", {50, 0}, {100, 200}, ui);
    s.Tap({180, 100});
    EXPECT_EQ(ui.count, 1);
    EXPECT_EQ(target.clicks, 0);
    s.canvas.gameObject().SetActive(false);
    s.Tap({180, 100});
    EXPECT_EQ(target.clicks, 1);
    EXPECT_FALSE(es.IsPointerOverGameObject());
    es.RemoveRaycaster(id);
    s.Tap({180, 100});
    EXPECT_EQ(target.clicks, 1);
}
