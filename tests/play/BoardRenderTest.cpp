// The board as it is drawn, headless: the board's shaders, a nested book cut to its mask and
// Normal level 1's page.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayFixture.h"
#include "engine/RenderTestHelpers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "play/CameraController.h"
#include "play/items/StickerPiece.h"
#include "engine/render/SpriteMask.h"

using namespace play_test;
using namespace render_test;
using engine::Color32;

namespace {

constexpr Color32 kGrey{128, 128, 128, 255};

// A picture of w x h pixels whose every pixel is `c`, at 10 pixels a unit.
engine::SpritePtr Picture(int w, int h, Color32 c) {
    return engine::Sprite::Create(engine::Texture::Create(w, h, c), {0.5f, 0.5f}, 10);
}

engine::Vector2 FramePoint(engine::Vector3 world) {
    return engine::RenderSystem::WorldToFrame(*engine::Camera::main(), world);
}

engine::Color32 At(const engine::Texture& shot, engine::Vector3 world) {
    engine::Vector2 p = FramePoint(world);
    return shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

// The frame's pixel under a world point is near `want`.
testing::AssertionResult WorldPixelIs(const engine::Texture& shot, engine::Vector3 world, Color32 want, int tolerance = 3) {
    engine::Vector2 p = FramePoint(world);
    return PixelIs(shot, static_cast<int>(p.x), static_cast<int>(p.y), want, tolerance);
}

// The board's scene with a headless render device of a third of the reference frame.
class BoardRender : public PlayRun {
protected:
    void SetUp() override {
        PlayRun::SetUp();
        ASSERT_TRUE(DrawThirdSizeFrames());
    }
    engine::TexturePtr Frame() {
        app.Frames(1);
        return engine::RenderSystem::Current()->CaptureFrame();
    }
    // The board as these tests measure it: the board camera stopped at size 9 over the page's
    // centre, so the page fits the small frame whatever the level's framing would be, and the
    // level's display (bars, tray) hidden.
    void HoldCamera() {
        auto* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        if (auto* controller = Sticker::CameraController::Instance()) controller->SetEnabled(false);
        cam->transform().SetPosition({0, 0, -20});
        cam->orthographicSize = 9;
        for (auto* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) canvas->gameObject().SetActive(false);
    }
    // Normal level 1's shipped page (not the fixture), the camera held.
    Sticker::GameController& LoadNormalOne() {
        engine::Resources::Clear();
        Select(Sticker::LevelMode::Normal, 1);
        auto& gc = LoadGame();
        app.Frames(2);
        HoldCamera();
        return gc;
    }
};

// A camera of orthographic size 5 at the origin: 736 / 10 pixels a unit.
engine::Camera& PlainCamera() {
    auto& go = engine::GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition({0, 0, -10});
    auto& cam = go.AddComponent<engine::Camera>();
    cam.backgroundColor = engine::Color::Black();
    return cam;
}

}  // namespace

TEST_F(BoardRender, TheRevealShowsTheColouredPictureFromTheBottomUpToItsValue) {
    PlainCamera();
    // A background as the page templates write it: its renderer names the reveal shader.
    auto tmpl = engine::Resources::ReadTemplate(nlohmann::ordered_json::parse(R"({"name": "Background", "components": [
        {"type": "SpriteRenderer", "material": "_Reveal"}, {"type": "Sticker.Items.Background"}]})"),
                                                "test");
    auto& go = engine::Instantiate(*tmpl);
    auto* bg = go.GetComponent<Sticker::Items::Background>();
    bg->SetBackgroundSprites(Picture(40, 80, kGrey), Picture(40, 80, kRed));  // 4 x 8 units about the origin
    bg->Initialize(true);
    const struct {
        float reveal;
        float redUpTo;  // world y below which the picture is red
    } cases[] = {{0, -4}, {0.25f, -2}, {0.5f, 0}, {1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reveal);
        bg->UpdateMaterial(c.reveal);
        auto shot = Frame();
        for (float y = -3.9f; y < 4; y += 0.25f) {
            Color32 want = y < c.redUpTo ? kRed : kGrey;
            EXPECT_TRUE(WorldPixelIs(*shot, {0, y, 0}, want)) << "at y " << y;
        }
        EXPECT_TRUE(Near(At(*shot, {0, 4.2f, 0}), kBlack)) << "nothing beyond the picture";
    }
}

TEST_F(BoardRender, TheSlotPulseShineAndFlashShadersReadTheirValues) {
    PlainCamera();
    auto& go = engine::GameObject::Create("Sticker");
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    auto texture = engine::Texture::Create(40, 40, kGrey);  // 4 units square about the origin
    for (int x = 0; x < 40; ++x) texture->SetPixel(x, 0, {0, 0, 0, 0});  // a clear top row
    r.sprite = engine::Sprite::Create(texture, {0.5f, 0.5f}, 10);
    // Probes: the centre, the lower-left and upper-right corners, the clear top row.
    const engine::Vector3 centre{0, 0, 0}, lowerLeft{-1.8f, -1.8f, 0}, upperRight{1.8f, 1.7f, 0}, top{0, 1.97f, 0};
    struct Case {
        const char* name;
        nlohmann::ordered_json material;
        Color32 centre, lowerLeft, upperRight;
    };
    const Color32 shine{217, 217, 217, 255};  // grey 70 % of the way to white
    const Case cases[] = {
        {"no pulse", {{"shader", "_Remap"}, {"_Remap", 0}}, kGrey, kGrey, kGrey},
        {"full pulse", {{"shader", "_Remap"}, {"_Remap", 1}}, kWhite, kWhite, kWhite},
        {"half pulse to red", {{"shader", "_Remap"}, {"_Remap", 0.5}, {"_RemapColor", {1, 0, 0, 1}}},
         {191, 64, 64, 255}, {191, 64, 64, 255}, {191, 64, 64, 255}},
        {"shine before its sweep", {{"shader", "_ShineLocation"}, {"_ShineLocation", 0}}, kGrey, kGrey, kGrey},
        {"shine halfway", {{"shader", "_ShineLocation"}, {"_ShineLocation", 0.5}}, shine, kGrey, kGrey},
        {"shine after its sweep", {{"shader", "_ShineLocation"}, {"_ShineLocation", 1}}, kGrey, kGrey, kGrey},
        {"no flash", {{"shader", "_OverlayColor"}, {"_OverlayColor", {0, 0, 0, 1}}}, kGrey, kGrey, kGrey},
        {"white flash", {{"shader", "_OverlayColor"}, {"_OverlayColor", {1, 1, 1, 1}}}, kWhite, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.SetSharedMaterial(engine::Material::Read(c.material, "test"));
        ASSERT_TRUE(r.sharedMaterial());
        auto shot = Frame();
        EXPECT_TRUE(Near(At(*shot, centre), c.centre, 4));
        EXPECT_TRUE(Near(At(*shot, lowerLeft), c.lowerLeft, 4));
        EXPECT_TRUE(Near(At(*shot, upperRight), c.upperRight, 4));
        EXPECT_TRUE(Near(At(*shot, top), kBlack)) << "clear pixels stay clear";
    }
    engine::LogCapture log;
    EXPECT_FALSE(engine::Material::Read(nlohmann::ordered_json::parse(R"({"_Remap": 1})"), "test"));
    EXPECT_FALSE(engine::Material::Read(nlohmann::ordered_json::parse(R"({"shader": "_Remap", "_Remap": "x"})"), "test"));
    EXPECT_TRUE(log.Contains("needs a shader name"));
    EXPECT_TRUE(log.Contains("property _Remap is neither a number nor a colour"));
}

TEST_F(BoardRender, AnOpenNestedBookDrawsOnlyInsideItsPicturesMask) {
    // The fixture page: the main picture grey, the nested book's picture a disc of 4 units, its
    // decoration a red square of 6 units that the disc must cut.
    auto json = nlohmann::ordered_json::parse(ReadFixture("Items/Fixture.json"));
    auto root = engine::Resources::ReadTemplate(json, "Items/Normal_1");
    auto* page = root->GetComponent<Sticker::Items::Book>();
    auto* nested = root->transform().Find("NestedBook")->gameObject().GetComponent<Sticker::Items::Book>();
    page->Backgrounds().front()->SetBackgroundSprites(Picture(80, 100, kGrey), Picture(80, 100, kGrey));
    nested->Backgrounds().front()->SetBackgroundSprites(engine::Sprite::Create(Disc(40), {0.5f, 0.5f}, 10), nullptr);
    root->transform().Find("NestedBook/Decoration")->gameObject().GetComponent<engine::SpriteRenderer>()->sprite =
        Picture(60, 60, kRed);
    engine::Resources::RegisterTemplate("Items/Normal_1", std::move(root));
    Select(Sticker::LevelMode::Normal, 1);
    auto& gc = LoadGame();
    app.Frames(2);
    HoldCamera();
    ASSERT_NE(gc.MainBook(), nullptr);
    Sticker::Items::Book* book = gc.MainBook()->stickerSets[3].nestedBook.Get();
    ASSERT_NE(book, nullptr);
    book->gameObject().SetActive(true);
    auto shot = Frame();

    engine::Vector3 centre = book->transform().position();
    EXPECT_TRUE(Near(At(*shot, centre), kRed));
    EXPECT_TRUE(Near(At(*shot, centre + engine::Vector3{1.8f, 0, 0}), kRed)) << "inside the disc";
    EXPECT_FALSE(Near(At(*shot, centre + engine::Vector3{2.5f, 2.5f, 0}), kRed, 40)) << "the square's corner, outside it";
    float pixelsPerUnit = engine::Screen::height() / (2 * engine::Camera::main()->orthographicSize);
    float disc = 3.14159f * 2 * 2 * pixelsPerUnit * pixelsPerUnit;
    EXPECT_NEAR(Count(*shot, 0, 0, shot->Width(), shot->Height(), kRed, 60), disc, disc * 0.08f)
        << "the whole disc and nothing else";
}

namespace {

// The texel of a background's picture under a world point.
Color32 PictureAt(const Sticker::Items::Background& bg, const engine::Texture& picture, engine::Vector3 world) {
    engine::Rect b = bg.Renderer()->bounds();
    float u = (world.x - b.x) / b.width, fromTop = 1 - (world.y - b.y) / b.height;
    return picture.GetPixel(static_cast<int>(u * picture.Width()), static_cast<int>(fromTop * picture.Height()));
}

// Pixels of the frame inside a world rect that are near `c`.
int CountIn(const engine::Texture& shot, engine::Rect world, Color32 c, int tolerance) {
    engine::Vector2 a = FramePoint({world.x, world.yMax(), 0}), b = FramePoint({world.xMax(), world.y, 0});
    return Count(shot, static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x) + 1, static_cast<int>(b.y) + 1, c,
                 tolerance);
}

}  // namespace

TEST_F(BoardRender, NormalOneShowsItsGreyPageOutlinesAndBordersThenItsColours) {
    auto& gc = LoadNormalOne();
    ASSERT_NE(gc.MainBook(), nullptr);
    auto* bg = gc.MainBook()->Backgrounds().front();
    const engine::Texture& grey = *bg->SpriteNone()->texture;
    const engine::Texture& colour = *bg->SpriteFullColored()->texture;
    const engine::Rect page = bg->Renderer()->bounds();
    EXPECT_NEAR(page.width, 8, 0.01f) << "the picture has the page's size";
    EXPECT_NEAR(page.height, 11, 0.01f);
    // Sky and grass away from every sticker.
    const engine::Vector3 sky{page.center().x, page.yMax() - 0.3f, 0}, grass{page.center().x, page.y + 0.7f, 0};
    auto shot = Frame();
    for (engine::Vector3 p : {sky, grass}) EXPECT_TRUE(WorldPixelIs(*shot, p, PictureAt(*bg, grey, p), 6));

    for (engine::Vector3 p : {sky, grass}) EXPECT_FALSE(Near(PictureAt(*bg, grey, p), PictureAt(*bg, colour, p), 20));

    // Every empty slot shows its outline in ink (but the one a sticker reveals); the open grass
    // shows none.
    const Color32 ink{70, 64, 60, 255};
    int shown = 0;
    for (const auto& set : gc.MainBook()->stickerSets) {
        if (set.isBuildSticker || !set.stickerSlot->SpriteRenderer()->isActiveAndEnabled()) continue;
        ++shown;
        EXPECT_GT(CountIn(*shot, set.stickerSlot->SpriteRenderer()->bounds(), ink, 40), 20) << set.stickerSlot->gameObject().name();
    }
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(CountIn(*shot, {grass.x - 0.3f, grass.y - 0.3f, 0.6f, 0.6f}, ink, 40), 0);

    // The white border around the page, the thin dark frame on its edge.
    const float border = gc.MainBook()->bookData.borderWidth;
    for (engine::Vector3 p : {engine::Vector3{page.center().x, page.yMax() + border / 2, 0},
                              engine::Vector3{page.x - border / 2, page.center().y, 0},
                              engine::Vector3{page.xMax() + border / 2, page.y - border / 2, 0}})
        EXPECT_TRUE(WorldPixelIs(*shot, p, kWhite)) << "border at " << p.x << "," << p.y;
    EXPECT_GT(CountIn(*shot, {page.center().x - 0.5f, page.yMax() - 0.08f, 1, 0.1f}, kBlack, 60), 0) << "the frame's edge";

    bg->UpdateMaterial(1);
    shot = Frame();
    for (engine::Vector3 p : {sky, grass}) EXPECT_TRUE(WorldPixelIs(*shot, p, PictureAt(*bg, colour, p), 6));
}

namespace {

// The frame-pixel box of the pixels near `c` inside a world rect.
engine::Rect ExtentIn(const engine::Texture& t, engine::Rect world, Color32 c, int tolerance) {
    engine::Vector2 a = FramePoint({world.x, world.yMax(), 0}), b = FramePoint({world.xMax(), world.y, 0});
    int x0 = t.Width(), y0 = t.Height(), x1 = -1, y1 = -1;
    for (int y = std::max(0, int(a.y)); y < std::min(t.Height(), int(b.y) + 1); ++y)
        for (int x = std::max(0, int(a.x)); x < std::min(t.Width(), int(b.x) + 1); ++x)
            if (Near(t.GetPixel(x, y), c, tolerance))
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return {};
    return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

}  // namespace

TEST_F(BoardRender, APiecesPeelMeshShowsItsPictureBentThenPressedFlat) {
    auto& gc = LoadNormalOne();
    // A piece below the page, shown as its peel mesh.
    auto* piece = gc.SpawnStickerPiece(0, false);
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece->MeshRenderer(), nullptr);
    ASSERT_NE(piece->PeelEffect(), nullptr);
    EXPECT_EQ(piece->MeshRenderer()->sharedMaterial(), piece->Material()) << "the piece's material is the mesh's own";
    piece->SetSortingOrder(7);
    EXPECT_EQ(piece->MeshRenderer()->sortingOrderValue(), 7);
    piece->transform().SetPosition({0, -7.3f, 0});
    const engine::Rect around{-1.5f, -8.8f, 3, 3};  // below the page, the piece and nothing else
    const Color32 ink{70, 64, 60, 255};
    const engine::Rect asSprite = ExtentIn(*Frame(), around, ink, 40);
    ASSERT_GT(asSprite.width, 0);
    piece->SpriteRenderer()->SetEnabled(false);
    piece->MeshRenderer()->gameObject().SetActive(true);

    engine::Rect flat = ExtentIn(*Frame(), around, ink, 40);
    EXPECT_NEAR(flat.x, asSprite.x, 1.5f) << "flat, the mesh covers the sprite's place";
    EXPECT_NEAR(flat.y, asSprite.y, 1.5f);
    EXPECT_NEAR(flat.width, asSprite.width, 1.5f);
    EXPECT_NEAR(flat.height, asSprite.height, 1.5f);

    piece->PeelEffect()->AnimatePut();
    app.Frames(1);  // the put's first step bends it by its whole turn
    engine::Rect bent = ExtentIn(*Frame(), around, ink, 40);
    if (piece->PeelEffect()->PeelAngle() == 180) {
        EXPECT_LT(bent.width, flat.width * 0.95f) << "a wide sticker rolls up from its left edge";
        EXPECT_NEAR(bent.x + bent.width, flat.x + flat.width, 1.5f) << "its right edge stays on the page";
        EXPECT_NEAR(bent.height, flat.height, 1.5f);
    } else {
        EXPECT_LT(bent.height, flat.height * 0.95f) << "a tall sticker rolls up from its top edge";
        EXPECT_NEAR(bent.y + bent.height, flat.y + flat.height, 1.5f) << "its lower edge stays on the page";
        EXPECT_NEAR(bent.width, flat.width, 1.5f);
    }
    app.Seconds(0.8);
    EXPECT_EQ(ExtentIn(*Frame(), around, ink, 40), flat) << "pressed flat again";
}

TEST_F(BoardRender, HalfwayThroughTheWinsRevealTheLowerHalfIsColouredAndTheUpperGrey) {
    auto& gc = LoadNormalOne();
    ASSERT_NE(gc.MainBook(), nullptr);
    // What lies on the page: the slots' outlines and the pieces.
    std::vector<engine::Rect> covered;
    for (const auto& set : gc.MainBook()->stickerSets)
        if (set.stickerSlot) covered.push_back(set.stickerSlot->SpriteRenderer()->bounds());
    for (auto* piece : engine::GameObject::FindObjectsOfType<Sticker::Items::StickerPiece>())
        covered.push_back(piece->SpriteRenderer()->bounds());
    auto* bg = gc.MainBook()->Backgrounds().front();
    const engine::Rect page = bg->Renderer()->bounds();
    const engine::Texture& grey = *bg->SpriteNone()->texture;
    const engine::Texture& colour = *bg->SpriteFullColored()->texture;
    auto onPicture = [&](engine::Vector3 p) {
        for (const engine::Rect& r : covered)
            if (p.x > r.x - 0.2f && p.x < r.xMax() + 0.2f && p.y > r.y - 0.2f && p.y < r.yMax() + 0.2f) return false;
        return true;
    };

    gc.completedFillAnimationCount = 0;
    gc.fillAnimationCount = static_cast<int>(gc.MainBook()->Backgrounds().size());
    gc.StartRoutine(gc.endHooks.revealPicture());
    app.Seconds(Sticker::GameController::kWinRevealDuration / 2);
    auto shot = Frame();
    const float reveal = bg->UsedMaterial()->GetFloat("_Reveal");
    ASSERT_NEAR(reveal, 0.5f, 0.02f);
    const float line = page.y + reveal * page.height;
    int coloured = 0, greyed = 0;
    for (float y = page.y + 0.2f; y < page.yMax() - 0.2f; y += 0.4f)
        for (float x = page.x + 0.3f; x < page.xMax() - 0.2f; x += 0.5f) {
            const engine::Vector3 p{x, y, 0};
            // The band of sparks over the line, and texels the two pictures share, tell nothing.
            if (std::abs(y - line) < 1.5f || !onPicture(p) || Near(PictureAt(*bg, grey, p), PictureAt(*bg, colour, p), 20)) continue;
            const bool below = y < line;
            EXPECT_TRUE(WorldPixelIs(*shot, p, PictureAt(*bg, below ? colour : grey, p), 8)) << (below ? "coloured" : "grey");
            ++(below ? coloured : greyed);
        }
    EXPECT_GT(coloured, 20);
    EXPECT_GT(greyed, 20);
}
