// The helpers that work on the UI toolkit: what the pointer is over, camera and canvas points,
// label arrays and the framework's rect helpers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/framework/UtilityRectUI.h"
#include "foundation/helpers/CameraUtils.h"
#include "foundation/helpers/Core.h"
#include "foundation/helpers/InputUtils.h"
#include "support/TestEngine.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using RectUI = TiravoFramework::Utility::RectUI;

namespace {

// Builds small scenes and checks helper results against numbers worked out from the scenes'
// geometry. The pointer tests share a fixture that sizes the screen, installs the UI system and
// runs one frame, so that the layout exists before a raycast is made. The other tests create a
// local test engine first and add their own objects to it. Raycast queries return a reference to
// one shared list, so a result holds only until the next query.
constexpr int kUiLayer = 5;
constexpr int kBoardLayer = 8;

engine::RectTransform& AddRect(GameObject& go, Vector2 position, Vector2 size) {
    auto& rt = engine::RectTransform::Ensure(go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

// A 400 x 400 overlay canvas: a board bar along the bottom (layer 8, tagged "Board") and a HUD
// button in its middle on the UI layer.
struct PointerOverTest : ::testing::Test {
    // Constructed before SetUp runs, so the engine exists when the screen is sized and the objects
    // are created.
    testing_support::TestEngine t;
    GameObject* canvas = nullptr;
    void SetUp() override {
        engine::Screen::SetSize(400, 400);
        ASSERT_TRUE(engine::UiSystem::Install(std::nullopt));
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        GameObject& bar = GameObject::Create("Bar", &canvas->transform());
        // The canvas centre is at screen (200, 200), so -150 puts the bar's centre at y 50, with
        // half of its 100 height on either side.
        AddRect(bar, {0, -150}, {400, 100});  // y 0..100 on the screen
        bar.AddComponent<engine::Image>();
        bar.SetLayer(kBoardLayer);
        bar.SetTag("Board");
        GameObject& button = GameObject::Create("Button", &bar.transform());
        // The position is relative to the bar's centre at (200, 50). The bar stays uncovered at x
        // 20, where the tests probe it alone.
        AddRect(button, {0, 0}, {100, 50});  // x 150..250, y 25..75
        button.AddComponent<engine::Image>();
        button.SetLayer(kUiLayer);
        t.Frames(1);  // lays the canvas out
    }
};

TEST_F(PointerOverTest, CustomPointsSeeEveryLayerUnderThemTopmostFirst) {
    const auto& hits = InputUtils::GetCustomEventSystemRaycastResults({200, 50, 0});
    // The point lies inside both rects, and the button, a child of the bar, comes before it.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Button");
    EXPECT_TRUE(InputUtils::IsRaycastOverLayer(hits, kUiLayer));
    // The board is the second hit, so a match is not limited to the topmost object.
    EXPECT_TRUE(InputUtils::IsRaycastOverLayer(hits, kBoardLayer));
    EXPECT_TRUE(InputUtils::IsRaycastOverTag(hits, "Board"));
    EXPECT_FALSE(InputUtils::IsRaycastOverTag(hits, "Player"));

    // x 20 is left of the button's edge at 150 but still on the bar.
    EXPECT_TRUE(InputUtils::IsCustomPointerOverLayer(kBoardLayer, {20, 50, 0}));
    EXPECT_FALSE(InputUtils::IsCustomPointerOverLayer(kUiLayer, {20, 50, 0}));
    // y 300 is above the bar's top edge at 100, so nothing is hit.
    EXPECT_FALSE(InputUtils::IsCustomPointerOverLayer(kBoardLayer, {200, 300, 0}));
}

TEST_F(PointerOverTest, EveryQueryRefillsTheOneSharedList) {
    const auto& first = InputUtils::GetCustomEventSystemRaycastResults({200, 50, 0});
    const auto& second = InputUtils::GetCustomEventSystemRaycastResults({200, 300, 0});
    // The addresses are compared, not the contents: the second query missed, which also empties
    // what the first reference shows.
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(first.empty());
}

TEST_F(PointerOverTest, ThePointerQueriesLookWhereTheMouseIs) {
    engine::Input::InjectMove({20, 60});
    // The pointer queries take no position, so a frame runs after the injected move before they
    // are asked.
    t.Frames(1);
    EXPECT_TRUE(InputUtils::IsPointerOverLayer(kBoardLayer));
    EXPECT_FALSE(InputUtils::IsPointerOverLayer(kUiLayer));
    EXPECT_TRUE(InputUtils::IsPointerOverTag("Board"));
    engine::Input::InjectMove({20, 300});
    t.Frames(1);
    EXPECT_FALSE(InputUtils::IsPointerOverTag("Board"));
    EXPECT_TRUE(InputUtils::GetEventSystemRaycastResults().empty());
}

TEST(CameraUtilsTest, PixelsAndWorldUnitsAndCanvasPoints) {
    testing_support::TestEngine t;
    engine::Screen::SetSize(1000, 2000);
    GameObject& go = GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    auto& camera = go.AddComponent<engine::Camera>();
    camera.orthographicSize = 10;
    go.transform().SetPosition({0, 0, -10});

    // An orthographic size of 10 is half the view height, so 20 units span 2000 pixels and one
    // unit is 100 pixels.
    EXPECT_FLOAT_EQ(CameraUtils::ConvertPixelToWorldUnit(camera, 100), 1);
    EXPECT_FLOAT_EQ(CameraUtils::ConvertWorldUnitToPixel(camera, 1), 100);

    // The camera looks at the screen centre (500, 1000); 2 units right and 3 down give (500 + 200,
    // 1000 - 300).
    Vector2 plain = CameraUtils::ConvertToScreenPoint(camera, {2, -3, 0});
    EXPECT_FLOAT_EQ(plain.x, 700);
    EXPECT_FLOAT_EQ(plain.y, 700);

    GameObject& hud = GameObject::Create("Hud");
    auto& canvas = hud.AddComponent<engine::Canvas>();
    AddRect(hud, {0, 0}, {1242, 2208});
    EXPECT_EQ(CameraUtils::ConvertToScreenPoint(camera, {2, -3, 0}, &canvas), plain);  // an overlay: the screen point
    // From here the point is scaled from screen to canvas size and moved so that the canvas centre
    // is zero: x is 869.4 - 621 = 248.4 and y is 772.8 - 1104 = -331.2.
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    Vector2 onCanvas = CameraUtils::ConvertToScreenPoint(camera, {2, -3, 0}, &canvas);
    EXPECT_NEAR(onCanvas.x, 700 * 1242.0f / 1000 - 621, 1e-3);
    EXPECT_NEAR(onCanvas.y, 700 * 2208.0f / 2000 - 1104, 1e-3);
}

TEST(CoreLabels, LabelArraysAreRenamedAndShownTogether) {
    testing_support::TestEngine t;
    auto& a = GameObject::Create("a").AddComponent<engine::Text>();
    auto& b = GameObject::Create("b").AddComponent<engine::Text>();
    // The null entry sits in the middle so that the check on b proves the loop goes on past it.
    std::vector<engine::Text*> labels{&a, nullptr, &b};
    Core::RenameLabelArray(labels, "x3");
    EXPECT_EQ(a.text, "x3");
    EXPECT_EQ(b.text, "x3");
    Core::ReActiveArray(labels, false);
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_FALSE(b.gameObject().activeSelf());
}

TEST(RectUITest, SizesAlphaOrderAndColour) {
    testing_support::TestEngine t;
    GameObject& parent = GameObject::Create("Parent");
    AddRect(parent, {0, 0}, {500, 300});
    GameObject& ui = GameObject::Create("Bubble", &parent.transform());
    AddRect(ui, {0, 0}, {120, 40});

    EXPECT_FLOAT_EQ(RectUI::GetWidth(ui), 120);
    EXPECT_FLOAT_EQ(RectUI::GetHeight(ui), 40);
    // The rect is measured from the object's own centre, hence an origin of minus half the size.
    EXPECT_EQ(RectUI::GetSize(ui), (engine::Rect{-60, -20, 120, 40}));
    // Setting one dimension must leave the other alone: the height stays 40 here, and the width
    // stays 200 in the next step.
    RectUI::SetWidth(ui, 200);
    EXPECT_EQ(ui.GetComponent<engine::RectTransform>()->sizeDelta(), (Vector2{200, 40}));
    RectUI::SetHeight(ui, 80);
    EXPECT_EQ(ui.GetComponent<engine::RectTransform>()->sizeDelta(), (Vector2{200, 80}));
    RectUI::SetSize(ui, {10, 20});
    EXPECT_EQ(ui.GetComponent<engine::RectTransform>()->sizeDelta(), (Vector2{10, 20}));
    // An object that was given no rect reports a width of zero.
    EXPECT_EQ(RectUI::GetWidth(GameObject::Create("plain")), 0);

    engine::CanvasGroup& group = RectUI::SetAlpha(ui, 0);
    // A second call reuses the group the first one added; a duplicate would show in the count
    // below.
    EXPECT_EQ(&RectUI::SetAlpha(ui, 0.5f), &group);
    EXPECT_EQ(group.alpha, 0.5f);
    EXPECT_EQ(ui.GetComponents<engine::CanvasGroup>().size(), 1u);

    engine::Canvas& canvas = RectUI::SetOrder(ui, 2222);
    EXPECT_TRUE(canvas.overrideSorting);
    EXPECT_EQ(canvas.sortingOrder, 2222);
    // As with the alpha, a repeated call changes the existing canvas and returns it.
    EXPECT_EQ(&RectUI::SetOrder(ui, 7), &canvas);

    // Channels come in as 0 to 255 and are divided by 255: 51 becomes 0.2 and 102 becomes 0.4.
    EXPECT_EQ(RectUI::NewColor(255, 0, 51, 102), (engine::Color{1, 0, 0.2f, 0.4f}));

    EXPECT_TRUE(RectUI::IsTouchNotOnUI());
    // Selecting an object is enough to flip the answer; no pointer is moved in this test.
    engine::EventSystem::current().SetSelectedGameObject(&ui);
    EXPECT_FALSE(RectUI::IsTouchNotOnUI());
}

}  // namespace
