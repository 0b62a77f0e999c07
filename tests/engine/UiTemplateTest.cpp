/*
 * Reads UI templates from JSON text into an object tree, copies the tree with Instantiate, and
 * checks the result through component lookups, a rendered frame and injected presses. The first
 * test follows a good popup along that whole path, and its later checks depend on which of the
 * three copies is active at the time. The second feeds in fields with wrong values and checks the
 * log and the values left in the components. Both register the UI types before reading a template.
 */
#include <gtest/gtest.h>

#include "RenderTestHelpers.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace render_test;

namespace {

// With matchWidthOrHeight 0 the canvas scale follows the width alone, so a 621 px screen gives 621
// / 1242 = 0.5. The ScrollRect names its content by a path from the template's root, which each
// copy has to resolve to its own child.
const char* kPopup = R"({
  "name": "Popup",
  "components": [
    {"type": "Canvas", "sortingOrder": 3},
    {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1242, 2208], "matchWidthOrHeight": 0},
    {"type": "GraphicRaycaster"}
  ],
  "children": [
    {"name": "List", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-200, -400]},
        {"type": "Image", "color": [0.1, 0.1, 0.1, 1]},
        {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": "List/Content", "horizontal": false, "movementType": 2}
      ],
      "children": [
        {"name": "Content", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 4000]},
            {"type": "VerticalLayoutGroup", "spacing": 20, "childControlWidth": true, "childForceExpandHeight": false}
          ],
          "children": [
            {"name": "Row", "components": [
                {"type": "RectTransform", "sizeDelta": [0, 300]},
                {"type": "Image", "color": [1, 0, 0, 1]},
                {"type": "Button"}
              ],
              "children": [
                {"name": "Label", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Text", "text": "关卡 <b>1</b>", "fontSize": 90, "alignment": 4, "color": [1, 1, 1, 1]}
                  ]}
              ]}
          ]}
      ]}
  ]
})";

}  // namespace

TEST(UiTemplate, ReadsInstantiatesAndKeepsReferencesInsideEachCopy) {
    RegisterUiTypes();
    UiRun ui(621, 1104);
    auto root = Resources::ReadTemplate(nlohmann::ordered_json::parse(kPopup), "test popup");
    ASSERT_TRUE(root);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(ui.run.log().Lines().empty()) << ui.run.log().Texts().front();
    auto& a = Instantiate(*root);
    auto& b = Instantiate(*root);
    auto* scrollA = a.transform().Find("List")->gameObject().GetComponent<ScrollRect>();
    auto* scrollB = b.transform().Find("List")->gameObject().GetComponent<ScrollRect>();
    ASSERT_TRUE(scrollA && scrollB);
    // Addresses are compared because the copies look alike: a reference still pointing into the
    // template or into the other copy would show up only here.
    EXPECT_EQ(&scrollA->content->gameObject(), &a.transform().Find("List/Content")->gameObject());
    EXPECT_EQ(&scrollB->content->gameObject(), &b.transform().Find("List/Content")->gameObject());
    // Hidden so that only the first copy is drawn and can take the presses below.
    b.SetActive(false);

    auto* row = a.transform().Find("List/Content/Row");
    int clicks = 0;
    row->gameObject().GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    auto& c = Instantiate(a);  // listeners stay with the object they were added to
    c.SetActive(false);
    auto shot = ui.Frame();
    shot->SavePng(std::string(GLIMMER_BINARY_DIR) + "/screenshots/template_popup.png");
    // Scaled by a half: the list is inset 50 px each side, the row 150 px tall under the top.
    Rect red = Extent(*shot, kRed, 60);
    // The list is 1242 - 200 = 1042 units wide, which is 521 px at half scale, and starts 100
    // units or 50 px from the left. Its height is cut by 400 units, 200 at each end, so the row
    // begins 100 px from the top.
    EXPECT_NEAR(red.x, 50, 1);
    EXPECT_NEAR(red.width, 521, 1);
    EXPECT_NEAR(red.y, 100, 1);
    EXPECT_NEAR(red.height, 150, 1);
    EXPECT_GT(Count(*shot, 250, 110, 370, 240, kWhite, 40), 200);  // the label's glyphs

    // Presses count y from the bottom, while the picture counts it from the top. 1104 - 170 lies
    // 170 px below the top, inside the row's span of 100 to 250.
    Input::InjectPress({300, 1104 - 170});
    Input::InjectRelease({300, 1104 - 170});
    ui.run.Frames(2);
    EXPECT_EQ(clicks, 1);
    // The copy made after the listener was added now takes the same press. The count staying at 1
    // shows that the copy did not bring the listener along.
    c.SetActive(true);
    a.SetActive(false);
    Input::InjectPress({300, 1104 - 170});
    Input::InjectRelease({300, 1104 - 170});
    ui.run.Frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST(UiTemplate, BadFieldsAreLoggedAndLeaveDefaults) {
    RegisterUiTypes();
    testing_support::TestEngine run;
    auto root = Resources::ReadTemplate(nlohmann::ordered_json::parse(R"({
      "name": "Bad", "components": [
        {"type": "RectTransform", "sizeDelta": "wide"},
        {"type": "Image", "sprite": "../../etc/passwd", "fillAmount": "full"}
      ]})"),
                                        "bad.json");
    // A bad field costs only itself: the tree is still built and the component that holds the
    // field is still there.
    ASSERT_TRUE(root);
    EXPECT_TRUE(run.log().Contains("sizeDelta"));
    EXPECT_TRUE(run.log().Contains("fillAmount"));
    EXPECT_TRUE(run.log().Contains("not a resource path"));
    auto* img = root->GetComponent<Image>();
    ASSERT_TRUE(img);
    EXPECT_FALSE(img->sprite);
    EXPECT_EQ(img->fillAmount, 1);
    EXPECT_EQ(root->GetComponent<RectTransform>()->sizeDelta(), (Vector2{100, 100}));
}
