/*
 * Draws small scenes with known colours on a RenderDevice, reads the pixels back and compares them
 * with values worked out by hand. The usual path is Headless for a device without a window,
 * BeginFrame to clear, Draw, FillRect or DrawMesh calls, then Capture for a texture that PixelIs
 * and Count examine. Frame coordinates run right and down from the top-left corner. Solid, Halves
 * and Quad build the inputs, and the two-coloured Halves texture shows which way round a picture
 * landed. Some tests also read FrameStats for uploads and draw calls, and the last one draws a
 * shared scene on a real window and a headless device and compares the two.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "RenderTestHelpers.h"
#include "support/TestEngine.h"
#include "support/VirtualDisplay.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextLayout.h"

using namespace engine;
using namespace render_test;

namespace {

TexturePtr Solid(int w, int h, Color32 c) { return Texture::Create(w, h, c); }

// Left half red, right half blue.
TexturePtr Halves(int w, int h) {
    // The whole texture starts red and the columns from w / 2 on are repainted: 20 wide, columns 0
    // to 9 stay red and 10 to 19 turn blue.
    auto t = Texture::Create(w, h, kRed);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) t->SetPixel(x, y, kBlue);
    return t;
}

// The pivot is measured from the quad's own top-left corner, not the frame's, and defaults here to
// the centre. The quad holds only a raw texture pointer, so the caller keeps the TexturePtr alive
// while drawing.
QuadDraw Quad(const Texture* t, Rect dest) {
    QuadDraw q;
    q.texture = t;
    q.dest = dest;
    q.pivot = {dest.width / 2, dest.height / 2};
    return q;
}

}  // namespace

TEST(RenderDevice, ClearFillAndAlphaBlend) {
    auto d = Headless(64, 32);
    ASSERT_TRUE(d);
    d->BeginFrame(Color{0, 0, 1, 1});
    d->FillRect({0, 0, 32, 32}, Color{1, 1, 1, 0.5f});
    d->FillRect({40, 0, 8, 8}, Color{1, 0, 0, 1});
    auto shot = d->Capture();
    ASSERT_TRUE(shot);
    // Half-transparent white over blue: red and green go from 0 to 0.5, which is 128, while blue
    // stays at 255. The frame's alpha stays opaque.
    EXPECT_TRUE(PixelIs(*shot, 16, 16, {128, 128, 255, 255}));
    EXPECT_TRUE(PixelIs(*shot, 44, 4, kRed));
    EXPECT_TRUE(PixelIs(*shot, 50, 20, kBlue));
}

TEST(RenderDevice, TintMaterialAndGreyMultiply) {
    auto d = Headless(40, 10);
    auto white = Solid(4, 4, kWhite);
    auto red = Solid(4, 4, kRed);
    Material tint;
    tint.SetColor(Color{0, 1, 1, 1});
    Material grey(Material::kGrey);

    d->BeginFrame();
    auto q = Quad(white.get(), {0, 0, 10, 10});
    q.color = {1, 1, 0, 1};
    // The product is (0,1,0), so the quad must come out pure green; either tint alone would leave
    // a second channel lit.
    q.material = &tint;  // (1,1,0) x (0,1,1)
    d->Draw(q);
    // Assigning a fresh Quad drops the previous colour and material, so the yellow tint does not
    // leak into this draw.
    q = Quad(red.get(), {10, 0, 10, 10});
    q.material = &grey;
    d->Draw(q);
    // The quad is reused this time: the red texture and the grey material carry over, and only the
    // place and colour change.
    q.dest.x = 20;
    q.color = {1, 0, 0, 1};  // grey, then tinted red
    d->Draw(q);
    q = Quad(white.get(), {30, 0, 10, 10});
    q.color = {1, 1, 1, 0.25f};
    d->Draw(q);
    auto shot = d->Capture();
    EXPECT_TRUE(PixelIs(*shot, 5, 5, kGreen));
    // Red weighs 0.299 in the usual luma sum, and 255 x 0.299 is 76.
    EXPECT_TRUE(PixelIs(*shot, 15, 5, {76, 76, 76, 255}));
    // Shows the order of the two steps: grey first gives 76, and the red tint then keeps only the
    // red channel. Tinting first would have left (76,76,76).
    EXPECT_TRUE(PixelIs(*shot, 25, 5, {76, 0, 0, 255}));
    // White at a quarter alpha over the default black clear: 255 x 0.25 rounds to 64.
    EXPECT_TRUE(PixelIs(*shot, 35, 5, {64, 64, 64, 255}));
}

TEST(RenderDevice, FlipAndRotationAboutPivot) {
    auto d = Headless(200, 200);
    auto halves = Halves(20, 20);
    d->BeginFrame();
    auto q = Quad(halves.get(), {0, 0, 100, 20});
    q.flipX = true;
    d->Draw(q);
    auto shot = d->Capture();
    EXPECT_TRUE(PixelIs(*shot, 10, 10, kBlue));
    EXPECT_TRUE(PixelIs(*shot, 90, 10, kRed));

    // A bar through the centre turned a quarter counter-clockwise: its left (red) end points down.
    d->BeginFrame();
    // The pivot is the quad's centre, frame point (100,100), so the turned bar covers x 90 to 110
    // and y 50 to 150. The point (60,100) lay in the unturned bar and must now be empty.
    q = Quad(halves.get(), {50, 90, 100, 20});
    q.rotation = 90;
    d->Draw(q);
    shot = d->Capture();
    EXPECT_TRUE(PixelIs(*shot, 100, 140, kRed, 8));
    EXPECT_TRUE(PixelIs(*shot, 100, 60, kBlue, 8));
    EXPECT_TRUE(PixelIs(*shot, 60, 100, kBlack));

    // The same turn about the quad's left end swings the bar up from there.
    d->BeginFrame();
    q = Quad(halves.get(), {100, 90, 100, 20});
    // Relative to the quad this is the middle of its left edge, frame point (100,100). The bar
    // then spans y 0 to 100, with the red half next to the pivot at y 50 to 100 and the blue half
    // above it.
    q.pivot = {0, 10};
    q.rotation = 90;
    d->Draw(q);
    shot = d->Capture();
    EXPECT_TRUE(PixelIs(*shot, 100, 75, kRed, 8));
    EXPECT_TRUE(PixelIs(*shot, 100, 25, kBlue, 8));
    EXPECT_TRUE(PixelIs(*shot, 150, 100, kBlack));
}

struct FillCase {
    const char* name;
    FillMethod method;
    float amount;
    // The meaning depends on the method, as the table below uses it: 0 is left and 1 right for
    // Horizontal, 0 is bottom and 1 top for Vertical, and for Radial360 0 starts at the bottom and
    // 2 at the top.
    FillOrigin origin;
    bool clockwise;
    bool flipX;
    Rect shown;           // the part of the 100 x 100 quad that must be drawn
    // The colour expected at one sample point inside shown, not over all of it; a full quad shows
    // both halves.
    Color32 shownColour;
};

class RenderFill : public testing::TestWithParam<FillCase> {};

TEST_P(RenderFill, CutsTheVisiblePart) {
    const auto& c = GetParam();
    auto d = Headless(100, 100);
    auto halves = Halves(40, 40);
    d->BeginFrame();
    auto q = Quad(halves.get(), {0, 0, 100, 100});
    q.fill = c.method;
    q.fillAmount = c.amount;
    q.fillOrigin = c.origin;
    q.fillClockwise = c.clockwise;
    q.flipX = c.flipX;
    d->Draw(q);
    auto shot = d->Capture();
    // Each pixel is sorted by its place and by whether it was drawn, so both a missing piece and a
    // spill past the cut show up as counts.
    int drawnInside = 0, drawnOutside = 0, inside = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Skip the edges of the cut, where pixels are shared.
            Rect grown{c.shown.x - 2, c.shown.y - 2, c.shown.width + 4, c.shown.height + 4};
            // Pixels between shrunk and grown are counted on neither side. With shown at x 0 to
            // 50, x 2 to 48 must be drawn and x beyond 52 must not.
            Rect shrunk{c.shown.x + 2, c.shown.y + 2, c.shown.width - 4, c.shown.height - 4};
            Vector2 p{x + 0.5f, y + 0.5f};
            // The frame is cleared to black and the texture holds only red and blue, so anything
            // not near black was drawn by the quad.
            bool drawn = !Near(shot->GetPixel(x, y), kBlack, 10);
            if (shrunk.Contains(p)) ++inside, drawnInside += drawn;
            else if (!grown.Contains(p)) ++outside, drawnOutside += drawn;
        }
    EXPECT_EQ(drawnInside, inside) << c.name;
    EXPECT_EQ(drawnOutside, 0) << c.name;
    // Sampled a quarter in from the shown part's left edge, clear of the texture's two halves' seam.
    Vector2 at{c.shown.x + c.shown.width / 4, c.shown.center().y};
    // For the right quarter, x is 75 + 25 / 4 = 81.25, cut to 81, which lies over the blue half.
    EXPECT_TRUE(PixelIs(*shot, int(at.x), int(at.y), c.shownColour, 8)) << c.name;
}

// The flipped row shows that the cut is made on the quad as it stands in the frame: the left side
// is still kept, but the mirrored picture puts blue there. A radial quarter is exactly one corner
// square of the quad, and a radial half is one side, which lets a plain Rect describe the result.
INSTANTIATE_TEST_SUITE_P(
    Methods, RenderFill,
    testing::Values(
        FillCase{"left half", FillMethod::Horizontal, 0.5f, 0, true, false, {0, 0, 50, 100}, kRed},
        FillCase{"left half flipped shows the mirrored right", FillMethod::Horizontal, 0.5f, 0, true, true, {0, 0, 50, 100}, kBlue},
        FillCase{"right quarter", FillMethod::Horizontal, 0.25f, 1, true, false, {75, 0, 25, 100}, kBlue},
        FillCase{"from the bottom", FillMethod::Vertical, 0.3f, 0, true, false, {0, 70, 100, 30}, kRed},
        FillCase{"from the top", FillMethod::Vertical, 0.6f, 1, true, false, {0, 0, 100, 60}, kRed},
        FillCase{"radial quarter clockwise from the top", FillMethod::Radial360, 0.25f, 2, true, false, {50, 0, 50, 50}, kBlue},
        FillCase{"radial quarter counter-clockwise from the top", FillMethod::Radial360, 0.25f, 2, false, false, {0, 0, 50, 50}, kRed},
        FillCase{"radial half clockwise from the bottom", FillMethod::Radial360, 0.5f, 0, true, false, {0, 0, 50, 100}, kRed},
        FillCase{"full", FillMethod::Radial360, 1.0f, 0, true, false, {0, 0, 100, 100}, kRed}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so spaces and
        // hyphens are replaced. Rows must still differ after that, since the names have to be
        // unique.
        std::string n = info.param.name;
        // std::isalnum is undefined for negative values, which a plain char can hold, hence the
        // cast.
        for (auto& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(RenderDevice, EmptyFillDrawsNothing) {
    auto d = Headless(20, 20);
    auto white = Solid(4, 4, kWhite);
    d->BeginFrame();
    for (auto method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        auto q = Quad(white.get(), {0, 0, 20, 20});
        q.fill = method;
        // The quad still covers the whole frame, so even a sliver left by a zero amount would
        // lower the count of 20 x 20 black pixels.
        q.fillAmount = 0;
        d->Draw(q);
    }
    EXPECT_EQ(Count(*d->Capture(), 0, 0, 20, 20, kBlack), 400);
}

TEST(RenderDevice, ClipRectsIntersectAndPop) {
    auto d = Headless(100, 100);
    d->BeginFrame();
    d->PushClip({10, 10, 40, 40});
    // Clips nest by intersection: 10 to 50 and 30 to 70 leave 30 to 50 on both axes, not the newer
    // rectangle alone.
    d->PushClip({30, 30, 40, 40});
    d->FillRect({0, 0, 100, 100}, Color::White());
    d->PopClip();
    d->FillRect({0, 0, 100, 100}, Color{1, 0, 0, 1});  // only the outer clip's part left
    // This one already misses the outer clip at 10 to 50. An empty intersection has to stay in
    // force as a clip that lets nothing through, rather than count as no clip.
    d->PushClip({80, 80, 10, 10});
    d->PushClip({0, 0, 5, 5});  // no overlap: nothing at all
    d->FillRect({0, 0, 100, 100}, Color{0, 1, 0, 1});
    // Three pops match the three clips still pushed: these last two and the outer one. After them
    // no clip is left, which the final check confirms.
    d->PopClip();
    d->PopClip();
    d->PopClip();
    auto shot = d->Capture();
    EXPECT_EQ(Count(*shot, 10, 10, 50, 50, kRed), 40 * 40);
    // The same count over the whole frame as inside the outer clip means no red landed outside it.
    EXPECT_EQ(Count(*shot, 0, 0, 100, 100, kRed), 40 * 40);
    EXPECT_EQ(Count(*shot, 0, 0, 100, 100, kGreen), 0);
    EXPECT_FALSE(d->CurrentClip());
}

TEST(RenderDevice, ChangedTextureIsUploadedAgainAndDeadOnesAreReleased) {
    auto d = Headless(10, 10);
    auto t = Solid(2, 2, kRed);
    d->BeginFrame();
    d->Draw(Quad(t.get(), {0, 0, 10, 10}));
    EXPECT_TRUE(PixelIs(*d->Capture(), 5, 5, kRed));
    // The pixels change behind an unchanged pointer, so a cache keyed on the address alone would
    // go on drawing red.
    t->Fill(kBlue);
    d->BeginFrame();
    d->Draw(Quad(t.get(), {0, 0, 10, 10}));
    EXPECT_TRUE(PixelIs(*d->Capture(), 5, 5, kBlue));
    EXPECT_EQ(d->FrameStats().uploads, 1);
    d->BeginFrame();
    d->Draw(Quad(t.get(), {0, 0, 10, 10}));
    // The count is per frame: drawing an unchanged texture again costs no upload, and it still
    // takes just one cache entry.
    EXPECT_EQ(d->FrameStats().uploads, 0);
    EXPECT_EQ(d->FrameStats().cachedTextures, 1u);
    // The device must not keep the texture alive itself; once the test lets go, its entry has to
    // be gone by the next BeginFrame.
    t.reset();
    d->BeginFrame();
    EXPECT_EQ(d->FrameStats().cachedTextures, 0u);
}

TEST(RenderDevice, ScreenshotRoundTripsThroughPng) {
    testing_support::TempDir dir;
    auto d = Headless(30, 20);
    d->BeginFrame(Color{0.2f, 0.4f, 0.6f, 1});
    d->FillRect({5, 5, 10, 5}, Color{1, 0.5f, 0, 1});
    ASSERT_TRUE(d->SaveScreenshot(dir.File("shot.png")));
    auto back = Texture::LoadFile(dir.File("shot.png"));
    ASSERT_TRUE(back);
    // Saving does not end the frame, so it can be captured again. Comparing with this capture
    // rather than with computed colours keeps rounding, as of 0.5 x 255, out of the test, and PNG
    // is lossless, so the match must be exact.
    auto now = d->Capture();
    ASSERT_EQ(back->Width(), 30);
    ASSERT_EQ(back->Height(), 20);
    for (int i = 0; i < 30 * 20; ++i) ASSERT_EQ(back->Pixels()[i], now->Pixels()[i]) << i;
    EXPECT_EQ(back->Name(), "shot");
}

TEST(RenderDevice, ARectangleOfTheFrameIsReadTopRowFirstAndWhatLiesOutsideStaysClear) {
    auto d = Headless(8, 6);
    d->BeginFrame();
    // Every pixel its own colour.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            d->FillRect({static_cast<float>(x), static_cast<float>(y), 1, 1}, Color{x / 7.0f, y / 5.0f, 0.5f, 1});
    // Neighbouring columns differ by about 36 in red and rows by 51 in green, so a read that is
    // shifted or upside down cannot match this reference.
    auto frame = d->Capture();
    ASSERT_TRUE(frame);
    struct Case {
        int x, y, w, h;
    } cases[] = {{2, 1, 3, 2}, {0, 0, 8, 6}, {-2, 4, 4, 5}, {7, -1, 3, 3}};
    // The rectangles lie inside the frame, cover it exactly, hang over the left and bottom edges,
    // and hang over the right and top edges.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        auto part = d->ReadPixels(c.x, c.y, c.w, c.h);
        ASSERT_TRUE(part);
        ASSERT_EQ(part->Width(), c.w);
        ASSERT_EQ(part->Height(), c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int fx = c.x + x, fy = c.y + y;
                const bool inside = fx >= 0 && fx < 8 && fy >= 0 && fy < 6;
                // In the third case, part pixel (2,0) is frame pixel (0,4), while (0,0) would be
                // (-2,4) and so stays clear.
                EXPECT_EQ(part->GetPixel(x, y), inside ? frame->GetPixel(fx, fy) : Color32{}) << x << "," << y;
            }
    }
    // A rectangle wholly outside still gives a texture, only a clear one; a zero width gives null
    // instead.
    EXPECT_EQ(d->ReadPixels(20, 20, 2, 2)->GetPixel(0, 0), Color32{});
    EXPECT_EQ(d->ReadPixels(0, 0, 0, 3), nullptr);
}

TEST(RenderDevice, UnreadableFilesAreErrorsNotCrashes) {
    testing_support::TempDir dir;
    LogCapture log;
    EXPECT_FALSE(Texture::LoadFile(dir.File("missing.png")));
    EXPECT_TRUE(log.Contains("missing.png"));
    auto d = Headless(4, 4);
    EXPECT_FALSE(d->SaveScreenshot(dir.File("no/such/folder/shot.png")));
    // A 2 x 2 texture needs four pixels, and a list of three is refused rather than padded.
    EXPECT_FALSE(Texture::FromPixels(2, 2, std::vector<Color32>(3)));
    EXPECT_FALSE(RenderDevice::Create({.width = 0, .height = 10}));
}

TEST(RenderDevice, QuadsSharingTextureMaterialAndClipGoInOneDrawCall) {
    auto d = Headless(100, 10);
    auto red = Solid(2, 2, kRed), blue = Solid(2, 2, kBlue);
    Material grey(Material::kGrey);
    struct Case {
        const char* what;
        // Runs just before quad i is drawn, and may change the quad or the device's own state.
        std::function<void(int i, QuadDraw& q)> vary;
        int drawCalls;
    };
    // Ten quads make one call unless something between neighbours breaks the run. Alternating
    // textures break it at every quad, and one change at i = 5 splits it in two. Colour and
    // rotation differ per quad without a break, while a new clip breaks it even though it covers
    // the whole frame.
    for (const auto& c : {Case{"one texture", [](int, QuadDraw&) {}, 1},
                          Case{"two textures in turn", [&](int i, QuadDraw& q) { q.texture = i % 2 ? blue.get() : red.get(); }, 10},
                          Case{"tints and turns share", [](int i, QuadDraw& q) { q.color.g = i * 0.1f, q.rotation = i * 10.0f; }, 1},
                          Case{"grey after tint", [&](int i, QuadDraw& q) { q.material = i < 5 ? nullptr : &grey; }, 2},
                          Case{"a clip between", [&](int i, QuadDraw&) { if (i == 5) d->PushClip({0, 0, 100, 10}); }, 2}}) {
        d->BeginFrame();
        for (int i = 0; i < 10; ++i) {
            auto q = Quad(red.get(), {i * 10.0f, 0, 10, 10});
            c.vary(i, q);
            d->Draw(q);
        }
        // The counts are read after Present, when the batch left open by the last Draw has been
        // sent too.
        d->Present();
        EXPECT_EQ(d->FrameStats().drawCalls, c.drawCalls) << c.what;
    }
    auto shot = d->Capture();
    EXPECT_TRUE(PixelIs(*shot, 95, 5, kRed));
}

TEST(RenderDevice, MeshesMapEachCornerToItsUv) {
    // Here d is the texture and dev the device.
    auto d = Halves(20, 20);
    auto dev = Headless(100, 50);
    dev->BeginFrame();
    // A quad sampled right to left: blue on the left; its upper half fades out by vertex alpha.
    MeshVertex v[] = {{{0, 0}, {1, 0}, {1, 1, 1, 0}}, {{100, 0}, {0, 0}, {1, 1, 1, 0}},
                      {{100, 50}, {0, 1}}, {{0, 50}, {1, 1}}};
    std::uint32_t idx[] = {0, 1, 2, 0, 2, 3};
    dev->DrawMesh(d.get(), v, idx);
    auto shot = dev->Capture();
    // Alpha rises from 0 at the top edge to 1 at the bottom, so at y 48 it is 48.5 / 50 = 0.97, or
    // 247, just within the tolerance of 8. At y 25 it is about half, hence 128 below.
    EXPECT_TRUE(PixelIs(*shot, 10, 48, kBlue, 8));
    EXPECT_TRUE(PixelIs(*shot, 90, 48, kRed, 8));
    EXPECT_TRUE(PixelIs(*shot, 10, 1, kBlack, 8));
    EXPECT_TRUE(PixelIs(*shot, 90, 25, {128, 0, 0, 255}, 8));
    LogCapture log;
    // There are four vertices, so index 7 is out of range. The whole mesh is refused and logged,
    // and not even its valid corners leave a pixel.
    std::uint32_t bad[] = {0, 1, 7};
    dev->BeginFrame();
    dev->DrawMesh(d.get(), v, bad);
    EXPECT_EQ(Count(*dev->Capture(), 0, 0, 100, 50, kBlack), 100 * 50);
    EXPECT_TRUE(log.Contains("mesh index"));
}

TEST(RenderDevice, ShadersLoadByNameAndReadTheMaterialsProperties) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() + "/resources/Shaders/Test");
    // A shader's name is its path under resources/Shaders without the extension, here Test/Flash.
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before anything loads it.
    std::ofstream(content.path() + "/resources/Shaders/Test/Flash.frag") << R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform sampler2D _AlbedoTex;
uniform float _FlashOpacity;
uniform vec4 _OverlayColor;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUv) * vColor * texture(_AlbedoTex, vUv);
    fragColor = vec4(mix(c.rgb, _OverlayColor.rgb, _FlashOpacity), c.a);
}
)";
    ContentRun run(content.path());
    LogCapture log;
    auto d = Headless(50, 10);
    auto white = Solid(2, 2, kWhite);
    Material green("Test/Flash"), flash("Test/Flash"), missing("Test/Missing"), broken("Broken");
    // Nothing else owns this texture, so the material has to keep it alive until the draw. This
    // material leaves _FlashOpacity unset, which must act as 0 and leave the plain green.
    green.SetTexture("_AlbedoTex", Solid(2, 2, kGreen));
    flash.SetTexture("_AlbedoTex", Solid(2, 2, kGreen));
    flash.SetFloat("_FlashOpacity", 0.5f);
    flash.SetColor("_OverlayColor", Color{0, 0, 1, 1});
    // Registering does not report the bad source to the caller; the failure appears in the log,
    // and quads using the shader fall back to tint.
    d->RegisterShader("Broken", "#version 300 es\nnot a shader");
    EXPECT_TRUE(d->HasShader("Test/Flash"));
    EXPECT_TRUE(d->HasShader("grey"));
    EXPECT_FALSE(d->HasShader("Test/Missing"));
    d->BeginFrame();
    const Material* materials[] = {&green, &flash, &missing, &broken, nullptr};
    for (int i = 0; i < 5; ++i) {
        auto q = Quad(white.get(), {i * 10.0f, 0, 10, 10});
        q.material = materials[i];
        d->Draw(q);
    }
    auto shot = d->Capture();
    EXPECT_TRUE(PixelIs(*shot, 5, 5, kGreen));
    // White times green, mixed halfway to the blue overlay, gives (0, 0.5, 0.5), or 128 in both
    // channels.
    EXPECT_TRUE(PixelIs(*shot, 15, 5, {0, 128, 128, 255}));
    EXPECT_TRUE(PixelIs(*shot, 25, 5, kWhite)) << "a missing shader draws as tint";
    EXPECT_TRUE(PixelIs(*shot, 35, 5, kWhite)) << "so does one that does not build";
    EXPECT_TRUE(log.Contains("no shader \"Test/Missing\""));
    EXPECT_TRUE(log.Contains("shader \"Broken\" does not build"));
}

namespace {

// A bit of everything, to compare the two back ends.
void DrawSampleScene(RenderDevice& d, Font& font, const Texture& halves) {
    // Begins the frame but neither captures nor presents it, so the caller can read the pixels
    // before and after Present.
    d.BeginFrame(Color{0.1f, 0.2f, 0.3f, 1});
    d.FillRect({10, 10, 100, 60}, Color{1, 1, 0, 0.5f});
    auto q = Quad(&halves, {120, 20, 80, 80});
    q.rotation = 30;
    d.Draw(q);
    q = Quad(&halves, {20, 120, 100, 50});
    q.fill = FillMethod::Horizontal;
    q.fillAmount = 0.7f;
    q.color = {1, 1, 1, 0.6f};
    d.Draw(q);
    TextSettings ts;
    ts.fontSize = 24;
    d.DrawText(TextLayout::Build(font, "Glimmer 闪光", ts, {200, 40}), {10, 200});
}

}  // namespace

TEST(RenderDevice, WindowUnderAVirtualDisplayDrawsTheSamePicture) {
    test::VirtualDisplay display;
    // Machines that cannot provide a virtual display skip the test instead of failing it.
    if (!display.Available()) GTEST_SKIP() << display.Why();
    RenderDeviceSettings ws;
    ws.width = 220;
    ws.height = 260;
    ws.headless = false;
    // The frame stays 220 x 260 while the window is 110 x 130, so captures must come back at frame
    // size, not window size.
    ws.windowScale = 0.5f;
    ws.vsync = false;
    auto window = RenderDevice::Create(ws);
    ASSERT_TRUE(window) << "no GL window on the virtual display " << display.Name();
    EXPECT_FALSE(window->Headless());
    auto headless = Headless(220, 260);
    auto font = Font::Open();
    ASSERT_TRUE(font);
    auto halves = Halves(20, 20);
    DrawSampleScene(*window, *font, *halves);
    DrawSampleScene(*headless, *font, *halves);
    auto a = window->Capture(), b = headless->Capture();
    window->Present();
    ASSERT_TRUE(a && b);
    int differ = 0;
    for (int i = 0; i < 220 * 260; ++i) differ += !Near(a->Pixels()[i], b->Pixels()[i], 8);
    // At most 571 of the 57200 pixels may differ by more than the tolerance of 8.
    EXPECT_LT(differ, 220 * 260 / 100);  // edges of the turned quad may round differently
    // The frame is readable after it is shown, for the screenshot of the last frame.
    auto after = window->Capture();
    int same = 0;
    for (int i = 0; i < 220 * 260; ++i) same += after->Pixels()[i] == a->Pixels()[i];
    EXPECT_EQ(same, 220 * 260);
    // Pixel (x, y) of the part must be pixel (30 + x, 40 + y) of the frame, on the window back end
    // as well as the headless one.
    auto part = window->ReadPixels(30, 40, 50, 20);
    ASSERT_TRUE(part);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(part->GetPixel(x, y), a->GetPixel(30 + x, 40 + y)) << x << "," << y;
    // The window is half the frame's size: window points map back to frame pixels.
    auto p = window->WindowToFrame({55, 65});
    EXPECT_NEAR(p.x, 110, 1);
    EXPECT_NEAR(p.y, 130, 1);
}
