/*
 * Small scenes are built in code, rendered, and compared by pixel colour, pixel count or the
 * bounding rect of a colour; the layout tests read world corners instead and need no frame. Each
 * test makes its UiRun first, then its canvases and images, and asks for a new frame after a
 * change to see the effect. Canvas positions count up from the bottom while frame rows count down
 * from the top, so a 30 px image at the bottom of a 100 px frame is looked for in rows 70 to 100.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestHelpers.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace render_test;

namespace {

constexpr Color kRedC{1, 0, 0, 1}, kGreenC{0, 1, 0, 1}, kBlueC{0, 0, 1, 1}, kWhiteC{1, 1, 1, 1};

// Anchors at opposite corners with no size added make the image follow the canvas's size, whatever
// it is.
Image& FullScreen(Canvas& c, const char* name, Color color) {
    return MakeImage(c, name, color, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

// Checks the four numbers one by one, so a failure shows each that is off, and what tells which
// element it was.
void ExpectRect(Rect got, Rect want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.width, want.width, tol) << what;
    EXPECT_NEAR(got.height, want.height, tol) << what;
}

// The main camera 10 units in front of the origin, 50 px per unit on a 100 px frame, clearing to black.
Camera& BlackMainCamera() {
    auto& camGo = GameObject::Create("Main Camera");
    camGo.SetTag("MainCamera");
    camGo.transform().SetPosition({0, 0, -10});
    auto& cam = camGo.AddComponent<Camera>();
    // Half the view's height in units: 2 units fill the 100 px frame, and the pixel positions in
    // the camera tests rest on that.
    cam.orthographicSize = 1;
    cam.backgroundColor = Color::Black();
    return cam;
}

}  // namespace

TEST(UiRender, HigherCanvasOrderDrawsOnTopWhateverTheCreationOrder) {
    UiRun ui(100, 100);
    auto& top = MakeCanvas("Top", 5);
    FullScreen(top, "Red", kRedC);
    auto& below = MakeCanvas("Below", 1);
    FullScreen(below, "Blue", kBlueC);
    // Inside one canvas a later sibling draws over an earlier one.
    MakeImage(below, "LaterSibling", kGreenC, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0});
    auto shot = ui.Frame();
    // The red canvas was made first, but its order of 5 beats 1, so it must hide the other
    // completely.
    EXPECT_EQ(Count(*shot, 0, 0, 100, 100, kRed), 100 * 100);

    // A nested canvas that overrides the sorting leaves its parent's batch.
    auto& nested = MakeCanvas("Nested", 9, false, &below.transform());
    // Without this the nested canvas would sort with its parent and its own order of 9 would not
    // count.
    nested.overrideSorting = true;
    MakeImage(nested, "Green", kGreenC, {0, 0}, {0, 0}, {0, 0}, {30, 30}, {0, 0});
    // Puts the red canvas beneath the blue one, which fills the frame, so no red may be left.
    top.sortingOrder = -1;
    shot = ui.Frame();
    EXPECT_EQ(Count(*shot, 0, 70, 30, 100, kGreen), 30 * 30);  // bottom-left corner on the frame
    EXPECT_EQ(Count(*shot, 50, 0, 100, 50, kBlue), 50 * 50);
    EXPECT_EQ(Count(*shot, 0, 0, 100, 100, kRed), 0);
}

// match picks what sets the scale: 0 the width ratio, 1 the height ratio, and a value between them
// a blend. scale is the canvas scale expected from it.
struct ScreenCase {
    int width, height;
    float match;
    float scale;
};

class UiScaler : public testing::TestWithParam<ScreenCase> {};

TEST_P(UiScaler, AnchorsPlaceElementsOnEveryScreen) {
    auto c = GetParam();
    UiRun ui(c.width, c.height);
    auto& canvas = MakeCanvas("Canvas");
    AddScaler(canvas, c.match);
    // Top-right corner, 20 in from both edges.
    MakeImage(canvas, "Corner", kRedC, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1, 1});
    // A bar along the bottom, 20 from each side and 30 up.
    MakeImage(canvas, "Bar", kGreenC, {0, 0}, {1, 0}, {0, 30}, {-40, 100}, {0.5f, 0});
    auto shot = ui.Frame();
    float s = c.scale, w = float(c.width), h = float(c.height);
    EXPECT_NEAR(canvas.scaleFactor(), s, 1e-4);
    // The left edge is 20 + 200 units from the right. At 414 px and a scale of 1/3 that is 414 -
    // 220 / 3 = 340.67, and the tolerance of about one pixel takes in such fractions.
    ExpectRect(Extent(*shot, kRed), {w - 220 * s, 20 * s, 200 * s, 100 * s}, 1.01f, "corner");
    // The bar's top is 30 + 100 = 130 units above the bottom. Its size delta of -40 takes 20 units
    // off each side of the stretched width.
    ExpectRect(Extent(*shot, kGreen), {20 * s, h - 130 * s, w - 40 * s, 100 * s}, 1.01f, "bar");
}

// The scales rest on a reference of 1242 x 2208: 621 / 1242 = 0.5, 414 / 1242 = 1/3 and 1104 /
// 2208 = 0.5. The halfway case is the geometric mean, sqrt(1/3 x 1/2) = 0.408, not the plain
// average of 0.417.
INSTANTIATE_TEST_SUITE_P(Screens, UiScaler,
                         testing::Values(ScreenCase{1242, 2208, 0, 1}, ScreenCase{621, 1104, 0, 0.5f},
                                         ScreenCase{414, 1104, 0, 1 / 3.0f}, ScreenCase{414, 1104, 1, 0.5f},
                                         // Halfway between the width ratio (1/3) and the height ratio (1/2).
                                         ScreenCase{414, 1104, 0.5f, 0.40824829f}));

TEST(UiRender, CanvasGroupsMultiplyAlphaDownTheHierarchy) {
    UiRun ui(100, 40);
    auto& canvas = MakeCanvas("Canvas");
    // The three images stand side by side, each child anchored to its parent's right edge: x
    // 0..40, 40..70 and 70..100.
    auto& outer = MakeImage(canvas, "Outer", {1, 1, 1, 0.5f}, {0, 0}, {0, 1}, {0, 0}, {40, 0}, {0, 0.5f});
    outer.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& inner = MakeImage(outer, "Inner", kWhiteC, {1, 0}, {1, 1}, {0, 0}, {30, 0}, {0, 0.5f});
    inner.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& free = MakeImage(inner, "Free", kWhiteC, {1, 0}, {1, 1}, {0, 0}, {30, 0}, {0, 0.5f});
    free.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
    auto shot = ui.Frame();
    // A quarter of white over black is 255 x 0.25 = 63.75, which rounds to 64.
    EXPECT_TRUE(PixelIs(*shot, 20, 20, {64, 64, 64, 255}));    // 0.5 colour x 0.5 group
    // The outer image's own colour alpha is not passed down, only its group's is; with both this
    // would be about 32.
    EXPECT_TRUE(PixelIs(*shot, 55, 20, {64, 64, 64, 255}));    // 0.5 x 0.5 groups
    EXPECT_TRUE(PixelIs(*shot, 85, 20, kWhite));               // ignores the groups above
    // Zero in the outer group hides the inner image too, as the product is then zero.
    outer.gameObject().GetComponent<CanvasGroup>()->alpha = 0;
    shot = ui.Frame();
    EXPECT_TRUE(PixelIs(*shot, 20, 20, kBlack));
    EXPECT_TRUE(PixelIs(*shot, 55, 20, kBlack));
    EXPECT_TRUE(PixelIs(*shot, 85, 20, kWhite));
}

TEST(UiRender, FilledAndSlicedImages) {
    UiRun ui(200, 100);
    auto& canvas = MakeCanvas("Canvas");
    auto& bar = MakeImage(canvas, "Bar", kRedC, {0, 1}, {0, 1}, {0, 0}, {200, 50}, {0, 1});
    bar.sprite = Sprite::Create(Texture::Create(8, 8, kWhite));
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    // A quarter of 200 px leaves 50 px, counted from the left.
    bar.fillAmount = 0.25f;
    // A 30 x 30 frame texture: a 10 px blue border around green; sliced onto 200 x 50 the
    // border stays 10 px.
    auto frameTex = Texture::Create(30, 30, kBlue);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) frameTex->SetPixel(x, y, kGreen);
    auto& panel = MakeImage(canvas, "Panel", kWhiteC, {0, 0}, {0, 0}, {0, 0}, {200, 50}, {0, 0});
    panel.sprite = Sprite::Create(frameTex);
    panel.sprite->border = {10, 10, 10, 10};
    panel.type = Image::Type::Sliced;
    auto shot = ui.Frame();
    ExpectRect(Extent(*shot, kRed), {0, 0, 50, 50}, 0.01f, "quarter fill");
    EXPECT_TRUE(PixelIs(*shot, 100, 75, kGreen));
    EXPECT_TRUE(PixelIs(*shot, 5, 75, kBlue));
    // The panel takes rows 50..100, so row 53 lies in its 10 px top border.
    EXPECT_TRUE(PixelIs(*shot, 100, 53, kBlue));
    // Stretching 30 px to 200 would widen the border to 10 x 200 / 30, about 67 px, and make
    // everything from x 133 blue.
    EXPECT_TRUE(PixelIs(*shot, 175, 75, kGreen));  // a stretched border would reach here
    EXPECT_TRUE(PixelIs(*shot, 195, 75, kBlue));
}

TEST(UiRender, MaskClipsChildrenToItsRect) {
    UiRun ui(100, 100);
    auto& canvas = MakeCanvas("Canvas");
    // Fully transparent, which must not stop it from clipping its children.
    auto& view = MakeImage(canvas, "Viewport", {0, 0, 0, 0}, {0, 0}, {0, 0}, {20, 20}, {40, 30}, {0, 0});
    view.gameObject().AddComponent<RectMask2D>();
    MakeImage(view, "Content", kRedC, {0, 0}, {0, 0}, {-10, -10}, {100, 100}, {0, 0});
    // The content reaches past the view on every side, so what is left is the view's own rect. Its
    // top is 20 + 30 = 50 px up, which is row 100 - 50 = 50.
    ExpectRect(Extent(*ui.Frame(), kRed), {20, 50, 40, 30}, 0.01f, "clipped content");
}

TEST(UiRender, MaskClipsChildrenToItsGraphicsShape) {
    UiRun ui(100, 100);
    auto& canvas = MakeCanvas("Canvas");
    // A hidden disc of 40 px in the middle masks a red square of 60 px with a green one inside
    // a rect mask of its own.
    auto& disc = MakeImage(canvas, "Disc", kWhiteC, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    disc.sprite = Sprite::Create(Disc(40));
    disc.gameObject().AddComponent<Mask>().showMaskGraphic = false;
    // Stretched over the disc with 20 px added, it covers 20..80 both ways, past the disc's
    // 30..70.
    auto& square = MakeImage(disc, "Square", kRedC, {0, 0}, {1, 1}, {0, 0}, {20, 20});
    auto& inner = MakeImage(square, "Inner", {0, 0, 0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-20, 0}, {20, 60});
    inner.gameObject().AddComponent<RectMask2D>();
    // 20 + 40 = 60 px wide, from x 0 to 60, so without the inner rect mask it would turn the point
    // at x 45 green.
    MakeImage(inner, "Green", kGreenC, {0, 0}, {1, 1}, {0, 0}, {40, 0});
    auto shot = ui.Frame();
    EXPECT_TRUE(PixelIs(*shot, 60, 50, kRed));
    // 17 px off the centre both ways is about 24 px away, beyond the disc's radius of 20.
    EXPECT_TRUE(PixelIs(*shot, 33, 33, kBlack)) << "inside the mask's rect, outside its disc";
    EXPECT_TRUE(PixelIs(*shot, 50, 25, kBlack)) << "outside the mask's rect";
    // The inner rect mask spans x 20..40: green there, on the disc only.
    EXPECT_TRUE(PixelIs(*shot, 35, 50, kGreen));
    EXPECT_TRUE(PixelIs(*shot, 45, 50, kRed));
    EXPECT_TRUE(PixelIs(*shot, 25, 50, kBlack)) << "the inner rect beyond the disc";
    EXPECT_TRUE(PixelIs(*shot, 35, 30, kBlack)) << "the inner rect inside the square, outside the disc";
    // Red and green together should fill the disc, about 1257 px. The margins allow for pixels on
    // its edge that are only partly covered.
    int shown = Count(*shot, 0, 0, 100, 100, kRed, 60) + Count(*shot, 0, 0, 100, 100, kGreen, 60);
    EXPECT_NEAR(shown, 3.14159f * 20 * 20, 60);
    // Once the masked part is drawn, what follows is not masked.
    MakeImage(canvas, "After", kBlueC, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0});
    shot = ui.Frame();
    EXPECT_TRUE(PixelIs(*shot, 5, 95, kBlue));
}

// A downloaded picture is a texture, not a sprite: the raw image stretches all of it over its rect.
TEST(UiRender, ARawImageStretchesItsWholeTextureAndIsItsColourWithout) {
    UiRun ui(100, 100);
    auto& canvas = MakeCanvas("Canvas");
    auto picture = Texture::Create(16, 16, kRed);
    // Eight columns stay red and eight turn blue. On an 80 px wide rect each column takes 5 px and
    // the seam falls at x 40.
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) picture->SetPixel(x, y, kBlue);
    // The holder's own image is transparent, so the colours in its rect come from the raw image on
    // the same object.
    auto& holder = MakeImage(canvas, "Avatar", {0, 0, 0, 0}, {0, 0}, {0, 0}, {0, 0}, {80, 40}, {0, 0});
    auto& raw = holder.gameObject().AddComponent<RawImage>();
    raw.texture = picture;
    auto shot = ui.Frame();
    // The halves, less the few pixels filtered across the seam.
    EXPECT_EQ(Count(*shot, 0, 60, 34, 100, kRed, 40), 34 * 40) << "the left half of the picture";
    EXPECT_EQ(Count(*shot, 46, 60, 80, 100, kBlue, 40), 34 * 40) << "the right half";
    EXPECT_EQ(Count(*shot, 80, 0, 100, 100, kRed, 40) + Count(*shot, 80, 0, 100, 100, kBlue, 40), 0);

    raw.texture = nullptr;
    raw.color = kGreenC;
    shot = ui.Frame();
    EXPECT_EQ(Count(*shot, 0, 60, 80, 100, kGreen), 80 * 40);
}

// Names typed by players go through labels with rich text off: their tags show as typed.
TEST(UiRender, ALabelWithoutRichTextShowsTagsAsTyped) {
    UiRun ui(1200, 100);
    auto& canvas = MakeCanvas("Canvas");
    auto& box = MakeImage(canvas, "Box", {0, 0, 0, 0}, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Text& label = MakeLabel(box, "<color=#FF0000>Ann</color><size=5>b</size>", 40);
    auto shot = ui.Frame();
    EXPECT_GT(Count(*shot, 0, 0, 1200, 100, kRed, 40), 0) << "read as markup";
    // One piece for each tagged run: the red one and the one at size 5.
    ASSERT_EQ(label.lastLayout().Pieces().size(), 2u);

    // Takes effect in the layout of the next frame, so one is rendered before lastLayout is read
    // again.
    label.supportRichText = false;
    shot = ui.Frame();
    EXPECT_EQ(Count(*shot, 0, 0, 1200, 100, kRed, 40), 0);
    std::string shown;
    // The pieces are joined because the number that plain text is split into does not matter here.
    for (const auto& piece : label.lastLayout().Pieces()) shown += piece.text;
    EXPECT_EQ(shown, "<color=#FF0000>Ann</color><size=5>b</size>");
}

TEST(UiRender, ChineseAndLatinLabelsScaleWithTheCanvas) {
    // A new run for each screen, so the same box and label are drawn at scale 0.5 and then at
    // scale 1.
    for (auto [w, h] : {std::pair{621, 1104}, std::pair{1242, 2208}}) {
        UiRun ui(w, h);
        auto& canvas = MakeCanvas("Canvas");
        AddScaler(canvas, 0);
        // 1000 x 200 in the top-left corner.
        auto& box = MakeImage(canvas, "Box", {0, 0, 0, 0}, {0, 1}, {0, 1}, {0, 0}, {1000, 200}, {0, 1});
        MakeLabel(box, "<color=#FF0000>Glimmer</color> <color=#00FF00>闪光贴纸</color>", 80, TextAnchor::UpperLeft);
        auto shot = ui.Frame();
        float s = w / 1242.0f;
        Rect red = Extent(*shot, kRed, 40), green = Extent(*shot, kGreen, 40);
        // Stops the test if a colour was not found, as the comparisons below would mean nothing
        // with an empty rect.
        ASSERT_GT(red.width, 0) << w;
        ASSERT_GT(green.width, 0) << w;
        EXPECT_LT(red.xMax(), green.x) << "Latin before Chinese";
        // Four Chinese characters are about four ems wide at the scaled size.
        EXPECT_NEAR(green.width, 4 * 80 * s, 0.25f * 80 * s) << w;
        EXPECT_NEAR(green.height, 80 * s, 0.2f * 80 * s) << w;
        EXPECT_LT(green.yMax(), 200 * s);
    }
}

TEST(UiRender, CameraCanvasSortsAmongTheCamerasSprites) {
    UiRun ui(100, 100);
    Camera& cam = BlackMainCamera();
    auto& spriteGo = GameObject::Create("Sprite");
    auto& sr = spriteGo.AddComponent<SpriteRenderer>();
    // One unit is 50 px on this frame, so the sprite covers 25..75 both ways and (5, 5) shows only
    // what lies around it.
    sr.sprite = Sprite::Create(Texture::Create(100, 100, kWhite));  // 1 x 1 unit at the centre
    sr.color = kRedC;
    sr.sortingOrder = 10;
    auto& canvas = MakeCanvas("CameraCanvas", 5);
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &cam;
    // Puts the canvas at z -9, nearer to the camera than the sprite at 0, so red at the centre has
    // to come from the sprite's higher order.
    canvas.planeDistance = 1;
    MakeImage(canvas, "Cover", kBlueC, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto shot = ui.Frame();
    EXPECT_TRUE(PixelIs(*shot, 50, 50, kRed));
    EXPECT_TRUE(PixelIs(*shot, 5, 5, kBlue));
    sr.sortingOrder = 4;
    EXPECT_TRUE(PixelIs(*ui.Frame(), 50, 50, kBlue));
    // An overlay canvas draws after every camera.
    sr.sortingOrder = 10;
    // An order of -100 would lose to both the sprite and the other canvas if overlays were sorted
    // among them.
    auto& overlay = MakeCanvas("Overlay", -100);
    MakeImage(overlay, "Top", kGreenC, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    EXPECT_TRUE(PixelIs(*ui.Frame(), 50, 50, kGreen));
}

TEST(UiRender, WorldCanvasSitsInTheWorldAndSortsAmongSpritesByLayerOrderAndDistance) {
    UiRun ui(100, 100);
    BlackMainCamera();
    auto& sr = GameObject::Create("Sprite").AddComponent<SpriteRenderer>();
    sr.sprite = Sprite::Create(Texture::Create(100, 100, kWhite));  // 1 x 1 unit at the centre
    sr.color = kRedC;
    sr.sortingOrder = 3;
    // A label's canvas: 100 pixels a unit, half a unit wide, right of the centre.
    auto& canvas = MakeCanvas("WorldCanvas", 5, false);
    canvas.renderMode = RenderMode::WorldSpace;
    canvas.rectTransform().SetSizeDelta({50, 50});
    // 50 px x 0.01 is half a unit. Centred on x 0.25 the canvas covers 0..0.5 units, which is x
    // 50..75 on the frame and the right half of the sprite.
    canvas.transform().SetLocalScale({0.01f, 0.01f, 1});
    canvas.transform().SetPosition({0.25f, 0, 0});
    FullScreen(canvas, "Label", kBlueC);
    auto shot = ui.Frame();
    EXPECT_TRUE(PixelIs(*shot, 60, 50, kBlue)) << "order 5 over the sprite's 3";
    EXPECT_TRUE(PixelIs(*shot, 40, 50, kRed)) << "only its half unit is drawn";
    EXPECT_TRUE(PixelIs(*shot, 85, 50, kBlack));
    canvas.sortingOrder = 2;
    EXPECT_TRUE(PixelIs(*ui.Frame(), 60, 50, kRed));
    // The same layer and order: the one nearer the camera is drawn last.
    canvas.sortingOrder = 3;
    // With the camera at z -10 the canvas is now 9 units away and the sprite 10. At z 1 below it
    // is 11 away and falls behind.
    canvas.transform().SetPosition({0.25f, 0, -1});
    EXPECT_TRUE(PixelIs(*ui.Frame(), 60, 50, kBlue));
    canvas.transform().SetPosition({0.25f, 0, 1});
    EXPECT_TRUE(PixelIs(*ui.Frame(), 60, 50, kRed));
    // A later sorting layer wins over any order.
    canvas.sortingLayerName = "Top";
    SortingLayer::SetLayers({"Default", "Top"});
    EXPECT_TRUE(PixelIs(*ui.Frame(), 60, 50, kBlue));
    // Moved with its object, as a label that follows its sticker.
    canvas.transform().SetPosition({-0.25f, 0, 1});
    shot = ui.Frame();
    EXPECT_TRUE(PixelIs(*shot, 40, 50, kBlue));
    EXPECT_TRUE(PixelIs(*shot, 60, 50, kRed));
}

// A camera canvas moved to another sorting layer while running draws there from the next frame,
// and so does a nested canvas that sorts with it.
TEST(UiRender, ACameraCanvasChangesSortingLayerWhileRunning) {
    UiRun ui(100, 100);
    // The list runs from back to front, so the book's layer draws over Default whatever the orders
    // within the two.
    SortingLayer::SetLayers({"Default", "NestedBook", "UI"});
    auto& camGo = GameObject::Create("Main Camera");
    camGo.SetTag("MainCamera");
    camGo.transform().SetPosition({0, 0, -10});
    auto& cam = camGo.AddComponent<Camera>();
    cam.orthographicSize = 1;
    cam.backgroundColor = Color::Black();
    auto& sr = GameObject::Create("Book").AddComponent<SpriteRenderer>();
    sr.sprite = Sprite::Create(Texture::Create(100, 100, kWhite));
    sr.color = kRedC;
    sr.sortingLayerName = "NestedBook";
    sr.sortingOrder = 3;
    auto& canvas = MakeCanvas("Hud", 5);
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &cam;
    canvas.planeDistance = 1;
    // Its own order of 0 is below the book's 3. It can come out on top only by sorting with its
    // parent, at 5.
    auto& inner = MakeCanvas("Inner", 0, false, &canvas.transform());
    // The two images share the frame: this one takes rows 50..100 and the inner canvas's rows
    // 0..50, so one pixel in each half tells where each canvas was drawn.
    MakeImage(canvas, "Cover", kBlueC, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {0, 0});
    MakeImage(inner, "Corner", kGreenC, {0, 1}, {0, 1}, {0, 0}, {100, 50}, {0, 1});
    auto shot = ui.Frame();
    EXPECT_TRUE(PixelIs(*shot, 50, 40, kRed)) << "under the book on Default";
    EXPECT_TRUE(PixelIs(*shot, 50, 60, kRed));
    canvas.sortingLayerName = "NestedBook";
    shot = ui.Frame();
    EXPECT_TRUE(PixelIs(*shot, 50, 40, kGreen));
    EXPECT_TRUE(PixelIs(*shot, 50, 60, kBlue));
    // Moving back must work as well, for both canvases, without making anything again.
    canvas.sortingLayerName = "Default";
    shot = ui.Frame();
    EXPECT_TRUE(PixelIs(*shot, 50, 40, kRed));
    EXPECT_TRUE(PixelIs(*shot, 50, 60, kRed));
}

TEST(UiRender, LayoutGroupsPlaceAndSizeChildren) {
    UiRun ui(400, 400);
    auto& canvas = MakeCanvas("Canvas");
    auto& listGo = GameObject::Create("List", &canvas.transform());
    auto& list = listGo.AddComponent<RectTransform>();
    list.SetAnchors({0, 1}, {0, 1});
    list.SetPivot({0, 1});
    // Starts only 10 px high, so the fitter has to grow it to hold the rows.
    list.SetSizeDelta({200, 10});
    auto& group = listGo.AddComponent<VerticalLayoutGroup>();
    // In the order left, right, top, bottom. The rows get 200 - 10 - 10 = 180 px of width.
    group.padding = {10, 10, 5, 5};
    group.spacing = 4;
    group.childControlWidth = true;
    // Keeps the rows at their own heights instead of spreading spare height over them.
    group.childForceExpandHeight = false;
    auto& fitter = listGo.AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (float h : {30.0f, 50.0f, 20.0f}) {
        // The group replaces the position and the width of 50 given here; the height is what it
        // keeps.
        auto& row = MakeImage(list, "Row", kWhiteC, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, h});
        rows.push_back(&row.rectTransform());
    }
    auto& gridGo = GameObject::Create("Grid", &canvas.transform());
    auto& grid = gridGo.AddComponent<RectTransform>();
    grid.SetAnchors({0, 0}, {0, 0});
    grid.SetPivot({0, 0});
    grid.SetSizeDelta({230, 200});
    auto& g = gridGo.AddComponent<GridLayoutGroup>();
    // Two cells and a gap need 210 of the 230 px, while three would need 320.
    g.cellSize = {100, 40};
    g.spacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(&MakeImage(grid, "Cell", kWhiteC, {0, 0}, {0, 0}, {0, 0}, {1, 1}).rectTransform());
    // Brings the layout up to date without drawing a frame; the corners read below depend on it.
    Canvas::ForceUpdateCanvases();

    auto box = [](RectTransform& rt) {  // in canvas (screen) pixels: left, top, width, height
        Vector3 c[4];
        rt.GetWorldCorners(c);
        // The corners start at the bottom left and go on to the top left and top right, with y up.
        // The 400 px screen height turns the top edge into a distance from the top.
        return Rect{c[0].x, 400 - c[1].y, c[2].x - c[0].x, c[1].y - c[0].y};
    };
    EXPECT_NEAR(list.size().y, 5 + 30 + 4 + 50 + 4 + 20 + 5, 1e-3);  // sized to its rows
    ExpectRect(box(*rows[0]), {10, 5, 180, 30}, 1e-3f, "row 0");
    // Row 1 starts at 5 + 30 + 4 = 39 and row 2 at 39 + 50 + 4 = 93.
    ExpectRect(box(*rows[1]), {10, 39, 180, 50}, 1e-3f, "row 1");
    ExpectRect(box(*rows[2]), {10, 93, 180, 20}, 1e-3f, "row 2");
    // Two cells fit across 230; the third starts the next row.
    ExpectRect(box(*cells[0]), {0, 200, 100, 40}, 1e-3f, "cell 0");
    ExpectRect(box(*cells[1]), {110, 200, 100, 40}, 1e-3f, "cell 1");
    // The second line starts one cell and one gap lower, at 200 + 40 + 10.
    ExpectRect(box(*cells[2]), {0, 250, 100, 40}, 1e-3f, "cell 2");
    // A hidden row leaves the list.
    rows[1]->gameObject().SetActive(false);
    Canvas::ForceUpdateCanvases();
    // Neither the hidden row's height nor its gap is counted, so row 2 takes the place at 39.
    ExpectRect(box(*rows[2]), {10, 39, 180, 20}, 1e-3f, "row 2 moved up");
}

TEST(UiRender, RectTransformKeepsAnchoredPositionAndTakesInMoves) {
    UiRun ui(200, 100);
    auto& canvas = MakeCanvas("Canvas");
    auto& img = MakeImage(canvas, "Img", kRedC, {1, 1}, {1, 1}, {-10, -10}, {20, 20}, {1, 1});
    auto& rt = img.rectTransform();
    Canvas::ForceUpdateCanvases();
    Vector3 c[4];
    rt.GetWorldCorners(c);
    // The pivot is the top right corner, 10 px in from (200, 100).
    EXPECT_NEAR(c[2].x, 190, 1e-3);
    EXPECT_NEAR(c[2].y, 90, 1e-3);
    // A move of the transform itself (a tween) becomes the new anchored position.
    img.transform().SetPosition(img.transform().position() + Vector3{-30, 0, 0});
    // -10 - 30 = -40, read with no canvas update in between, so the move must already show here.
    EXPECT_NEAR(rt.anchoredPosition().x, -40, 1e-3);
    // The screen grows: the element stays 40 from the right edge.
    Screen::SetSize(300, 100);
    Canvas::ForceUpdateCanvases();
    rt.GetWorldCorners(c);
    // 300 - 40 = 260. Had the move been kept as a plain world position, the corner would still be
    // at 160.
    EXPECT_NEAR(c[2].x, 260, 1e-3);
    // Stretched over the safe area.
    Screen::SetSafeArea({0, 10, 300, 80});
    auto& panelGo = GameObject::Create("Safe", &canvas.transform());
    auto& safe = panelGo.AddComponent<RectTransform>();
    Rect area = Screen::safeArea();
    // The area takes the full 300 px of width and 10 to 90 of the 100 px height, which gives the
    // corners expected below.
    safe.FitToArea(area, {float(Screen::width()), float(Screen::height())});
    safe.GetWorldCorners(c);
    EXPECT_NEAR(c[0].y, 10, 1e-3);
    EXPECT_NEAR(c[1].y, 90, 1e-3);
    EXPECT_NEAR(c[2].x, 300, 1e-3);
}

TEST(UiRender, ScreenshotOfASmallScene) {
    UiRun ui(414, 736);
    auto& camGo = GameObject::Create("Main Camera");
    camGo.SetTag("MainCamera");
    camGo.transform().SetPosition({0, 0, -10});
    auto& cam = camGo.AddComponent<Camera>();
    // 10 units over 736 px come to 73.6 px a unit.
    cam.orthographicSize = 5;
    cam.backgroundColor = {0.93f, 0.88f, 0.80f, 1};
    // Stickers on the page: circles in a few colours.
    auto circle = Texture::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Measured from the middle of the texture, (64 - 1) / 2 = 31.5. A radius of 31 leaves
            // the outermost rows and columns unset.
            float dx = x - 31.5f, dy = y - 31.5f;
            if (dx * dx + dy * dy < 31 * 31) circle->SetPixel(x, y, kWhite);
        }
    circle->BleedEdges();
    // 64 pixels a unit make the sticker one unit wide before its scale is applied.
    auto sticker = Sprite::Create(circle, {0.5f, 0.5f}, 64);
    Color colours[] = {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.6f, 0.9f, 1}, {0.4f, 0.8f, 0.4f, 1}, {0.95f, 0.8f, 0.2f, 1}};
    for (int i = 0; i < 8; ++i) {
        auto& go = GameObject::Create("Sticker");
        // Four across and two down: i = 5 gives x -2.2 + 1.5 = -0.7 and y 1.5 - 1.6 = -0.1.
        go.transform().SetPosition({-2.2f + (i % 4) * 1.5f, 1.5f - (i / 4) * 1.6f, 0});
        go.transform().SetLocalScale({1 + 0.1f * (i % 3), 1 + 0.1f * (i % 3), 1});
        auto& sr = go.AddComponent<SpriteRenderer>();
        sr.sprite = sticker;
        sr.color = colours[i % 4];
        sr.sortingOrder = i;
    }
    auto& canvas = MakeCanvas("Canvas");
    // Matching the width scales the canvas by 414 / 1242 = 1/3, so the 180 unit top bar comes out
    // 60 px high.
    AddScaler(canvas, 0);
    auto& top = MakeImage(canvas, "TopBar", {0.2f, 0.2f, 0.3f, 0.9f}, {0, 1}, {1, 1}, {0, 0}, {0, 180}, {0.5f, 1});
    MakeLabel(top, "Glimmerfold <color=#FFD040>闪光贴纸</color> <size=50>Lv.<b>12</b></size>", 70);
    auto& bar = MakeImage(canvas, "Progress", {0.3f, 0.3f, 0.3f, 1}, {0.5f, 0}, {0.5f, 0}, {0, 300}, {900, 60});
    // Stretched over the bar but 5 units in from each edge, so the fill amount is a share of 890
    // units, not 900.
    auto& fill = MakeImage(bar, "Fill", {0.4f, 0.85f, 0.4f, 1}, {0, 0}, {1, 1}, {0, 0}, {-10, -10});
    fill.sprite = Sprite::Create(Texture::Create(4, 4, kWhite));
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0.6f;
    auto& button = MakeImage(canvas, "PlayButton", {0.95f, 0.55f, 0.2f, 1}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {500, 140});
    MakeLabel(button, "开始 Play", 64);
    auto shot = ui.Frame();
    std::string dir = std::string(GLIMMER_BINARY_DIR) + "/screenshots";
    // Does nothing when the directory is already there, so the test can be run again.
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(ui.render().SaveScreenshot(dir + "/ui_test_scene.png"));
    // Reads the saved file back, so the checks below cover saving and loading as well as drawing.
    auto back = Texture::LoadFile(dir + "/ui_test_scene.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 414);
    EXPECT_EQ(back->Height(), 736);
    // The page colour shows between the stickers, the button's orange at its centre.
    EXPECT_TRUE(PixelIs(*back, 10, 560, Color32::From(cam.backgroundColor)));
    // The button is about 167 x 47 px, some 7,800 in all, so 1000 leaves ample room for what its
    // label covers.
    EXPECT_GT(Count(*back, 0, 0, 414, 736, Color32::From({0.95f, 0.55f, 0.2f, 1})), 1000);
}
