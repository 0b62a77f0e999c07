#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "RenderTestHelpers.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PageFlipDeformer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"

using namespace engine;
using namespace render_test;

namespace {

// 200 x 200 frame, orthographic size 1: 100 pixels per unit, world origin at the centre.
Camera& MakeCamera() {
    auto& go = GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition({0, 0, -10});
    auto& cam = go.AddComponent<Camera>();
    cam.orthographicSize = 1;
    cam.backgroundColor = Color::Black();
    return cam;
}

SpriteRenderer& MakeSprite(const char* name, Color color, Vector3 at, int order, std::string layer = "Default") {
    auto& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.sprite = Sprite::Create(Texture::Create(100, 100, kWhite));  // one unit square
    sr.color = color;
    sr.sortingOrder = order;
    sr.sortingLayerName = std::move(layer);
    return sr;
}

}  // namespace

TEST(RenderScene, SortingLayerThenOrderThenDistanceDecideWhatIsOnTop) {
    UiRun ui(200, 200);
    MakeCamera();
    SortingLayer::SetLayers({"Default", "NestedBook", "UI"});
    struct Case {
        const char* what;
        int redOrder;
        std::string redLayer;
        float redZ;
        int blueOrder;
        std::string blueLayer;
        float blueZ;
        Color32 top;
    };
    for (const auto& c : {Case{"higher order", 2, "Default", 0, 1, "Default", 0, kRed},
                          Case{"lower order", 0, "Default", 0, 1, "Default", 0, kBlue},
                          Case{"later layer beats order", -50, "NestedBook", 0, 50, "Default", 0, kRed},
                          Case{"same order: nearer the camera", 0, "Default", -1, 0, "Default", 0, kRed},
                          Case{"same order: farther is behind", 0, "Default", 1, 0, "Default", 0, kBlue}}) {
        auto& red = MakeSprite("Red", {1, 0, 0, 1}, {0, 0, c.redZ}, c.redOrder, c.redLayer);
        auto& blue = MakeSprite("Blue", {0, 0, 1, 1}, {0.2f, 0, c.blueZ}, c.blueOrder, c.blueLayer);
        EXPECT_TRUE(PixelIs(*ui.Frame(), 110, 100, c.top)) << c.what;
        DestroyImmediate(red.gameObject());
        DestroyImmediate(blue.gameObject());
    }
}

TEST(RenderScene, SpritesLandWhereTheCameraSeesThem) {
    UiRun ui(200, 200);
    auto& cam = MakeCamera();
    auto& sr = MakeSprite("Square", {0, 1, 0, 1}, {0.5f, 0.5f, 0}, 0);
    sr.sprite->pivot = {0, 0};
    // Lower-left corner at (0.5, 0.5): frame pixels 150..200 across, 0..50 down.
    Rect e = Extent(*ui.Frame(), kGreen);
    EXPECT_NEAR(e.x, 150, 1);
    EXPECT_NEAR(e.y, 0, 1);
    EXPECT_NEAR(e.width, 50, 1);
    EXPECT_NEAR(e.height, 50, 1);
    // The camera moves right by half a unit and zooms out twice: the square shrinks and shifts.
    cam.transform().SetPosition({0.5f, 0, -10});
    cam.orthographicSize = 2;
    e = Extent(*ui.Frame(), kGreen);
    EXPECT_NEAR(e.x, 100, 1);
    EXPECT_NEAR(e.y, 25, 1);
    EXPECT_NEAR(e.width, 50, 1);
    EXPECT_NEAR(e.height, 50, 1);
    // Turned a quarter counter-clockwise about its pivot it lies to the pivot's left.
    sr.transform().SetLocalEulerZ(90);
    e = Extent(*ui.Frame(), kGreen);
    EXPECT_NEAR(e.x, 50, 1);
    EXPECT_NEAR(e.y, 25, 1);
    EXPECT_NEAR(e.width, 50, 1);
    // Culling: a camera that does not see the sprite's layer draws none of it.
    sr.gameObject().SetLayer(5);
    cam.cullingMask = ~(1 << 5);
    EXPECT_EQ(Extent(*ui.Frame(), kGreen).width, 0);
}

TEST(RenderScene, ScreenAndWorldPointsConvertBothWays) {
    testing_support::TestEngine run;
    Screen::SetSize(400, 800);
    auto& cam = MakeCamera();
    cam.orthographicSize = 4;  // 8 units tall, 4 wide
    cam.transform().SetPosition({10, 20, -10});
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    for (auto c : {Case{{10, 20, 0}, {200, 400, 10}}, Case{{8, 16, 0}, {0, 0, 10}}, Case{{12, 24, 5}, {400, 800, 15}}}) {
        Vector3 s = cam.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3);
        Vector3 w = cam.ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-3);
        EXPECT_NEAR(w.y, c.world.y, 1e-3);
        EXPECT_NEAR(w.z, c.world.z, 1e-3);
    }
    // A camera turned a quarter: screen right is world up.
    cam.transform().SetRotation(Quaternion::Euler(0, 0, 90));
    Vector3 w = cam.ScreenToWorldPoint({400, 400, 10});
    EXPECT_NEAR(w.x, 10, 1e-3);
    EXPECT_NEAR(w.y, 22, 1e-3);
    EXPECT_EQ(Camera::main(), &cam);
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(RenderScene, MaterialsGreyOutAndInstancesAreOwnCopies) {
    UiRun ui(200, 200);
    MakeCamera();
    auto& sr = MakeSprite("Sticker", {1, 1, 1, 1}, {0, 0, 0}, 0);
    sr.sprite = Sprite::Create(Texture::Create(10, 10, kRed));
    auto shared = std::make_shared<Material>(Material::kGrey);
    sr.SetSharedMaterial(shared);
    EXPECT_TRUE(PixelIs(*ui.Frame(), 100, 100, {76, 76, 76, 255}));
    // The instance is a copy: changing it leaves the shared material alone.
    sr.material()->SetShader(Material::kTint);
    sr.material()->SetColor(Color{0, 1, 1, 1});
    EXPECT_NE(sr.material(), shared);
    EXPECT_TRUE(shared->IsGrey());
    EXPECT_TRUE(PixelIs(*ui.Frame(), 100, 100, kBlack));  // red x cyan
    sr.material()->SetFloat("_Reveal", 0.5f);
    EXPECT_FLOAT_EQ(sr.material()->GetFloat("_Reveal"), 0.5f);
    EXPECT_FALSE(shared->HasProperty("_Reveal"));
}

TEST(RenderScene, ParticlesEmitMoveAgeAndDraw) {
    UiRun ui(200, 200);
    MakeCamera();
    auto& go = GameObject::Create("Sparks");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.duration = 1;
    ps.rateOverTime = 10;
    ps.bursts = {{0.5f, 5}};
    ps.startLifetime = 2;
    ps.startSpeed = 0;
    ps.startSize = 0.1f;
    ps.startColor = {1, 1, 0, 1};
    ps.Play();
    for (int i = 0; i < 10; ++i) ps.Simulate(0.1f);
    EXPECT_EQ(ps.particleCount(), 15);  // 10 from the rate, 5 from the burst
    EXPECT_FALSE(ps.isEmitting());
    ps.Simulate(1.15f);
    EXPECT_LT(ps.particleCount(), 15);  // the first ones lived their 2 s
    ps.Simulate(1.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());

    // Gravity pulls a particle down by g t^2 / 2.
    ps.gravityModifier = 1;
    ps.startLifetime = 10;
    ps.Emit(1);
    for (int i = 0; i < 100; ++i) ps.Simulate(0.01f);
    EXPECT_NEAR(ps.particles()[0].position.y, -9.81f * 0.5f, 0.1f);
    ps.Clear();

    // Drawn where they are, in their colour, and played by the frame on scaled time.
    ps.gravityModifier = 0;
    ps.loop = true;
    ps.rateOverTime = 0;
    ps.bursts = {{0, 3}};
    ps.startSize = 0.2f;
    ps.Play();
    auto shot = ui.Frame();
    EXPECT_EQ(ps.particleCount(), 3);
    EXPECT_TRUE(PixelIs(*shot, 100, 100, {255, 255, 0, 255}));
    Time::SetTimeScale(0);
    float before = ps.time();
    ui.run.Frames(5);
    EXPECT_EQ(ps.time(), before);
}

TEST(RenderScene, LoopingBurstsRepeatEachCycle) {
    testing_support::TestEngine run;
    auto& ps = GameObject::Create("Loop").AddComponent<ParticleSystem>();
    ps.Stop(true, true);
    ps.rateOverTime = 0;
    ps.duration = 1;
    ps.startLifetime = 100;
    ps.bursts = {{0.25f, 2}, {0.75f, 1}};
    ps.Play();
    ps.Simulate(2.5f);  // one long step through two and a half cycles
    EXPECT_EQ(ps.particleCount(), 3 + 3 + 2);
    ps.maxParticles = 9;
    ps.Simulate(1);
    EXPECT_EQ(ps.particleCount(), 9);
}

TEST(RenderScene, TheSpriteShapeEmitsFromTheSpritesOpaquePixelsAsItIsPlaced) {
    testing_support::TestEngine run;
    // 40 x 20 pixels: the top-left quarter opaque, the bottom-right one faint, the rest clear. At
    // 10 pixels a unit with the pivot at the bottom-left, the opaque part covers x 0..2, y 1..2.
    auto tex = Texture::Create(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (x < 20 && y < 10) tex->SetPixel(x, y, {255, 0, 0, 255});
            else if (x >= 20 && y >= 10) tex->SetPixel(x, y, {255, 0, 0, 100});
    auto& go = GameObject::Create("Hint");
    go.transform().SetPosition({5, 0, 0});
    go.transform().SetLocalScale({2, 2, 1});
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.Stop(true, true);
    ps.startSpeed = 0;
    ps.startLifetime = 100;
    ps.maxParticles = 5000;
    ps.worldSpace = true;
    ps.shape = ParticleSystem::Shape::Sprite;
    ps.shapeSprite = Sprite::Create(tex, {0, 0}, 10);
    auto spread = [&](Rect expect) {
        ps.Clear();
        ps.Emit(2000);
        Rect seen{1e9f, 1e9f, -1e9f, -1e9f};  // min x, min y, max x, max y
        for (const auto& p : ps.particles()) {
            seen.x = std::min(seen.x, p.position.x), seen.y = std::min(seen.y, p.position.y);
            seen.width = std::max(seen.width, p.position.x), seen.height = std::max(seen.height, p.position.y);
        }
        // Inside the shape and filling it to its edges.
        EXPECT_GE(seen.x, expect.x);
        EXPECT_GE(seen.y, expect.y);
        EXPECT_LE(seen.width, expect.width);
        EXPECT_LE(seen.height, expect.height);
        EXPECT_NEAR(seen.x, expect.x, 0.1f);
        EXPECT_NEAR(seen.y, expect.y, 0.1f);
        EXPECT_NEAR(seen.width, expect.width, 0.1f);
        EXPECT_NEAR(seen.height, expect.height, 0.1f);
    };
    // Placed at (5, 0) and doubled.
    spread({5, 2, 9, 4});
    // A change of the picture moves the shape: only the top-right pixel is left.
    tex->Fill({});
    tex->SetPixel(39, 0, {0, 0, 0, 255});
    spread({5 + 2 * 3.9f, 2 * 1.9f, 5 + 2 * 4.0f, 2 * 2.0f});
    // Nothing opaque: from the centre.
    tex->Fill({});
    spread({5, 0, 5, 0});
}

TEST(RenderScene, SpritesLoadFromContentWithTheirSettings) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() + "/resources/Sprites");
    auto tex = Texture::Create(40, 20, kRed);
    ASSERT_TRUE(tex->SavePng(content.path() + "/resources/Sprites/Frame.png"));
    std::ofstream(content.path() + "/resources/Sprites/Frame.sprite.json")
        << R"({"pivot": [0, 1], "pixelsPerUnit": 20, "border": [4, 3, 2, 1], "physicsShape": [[[0, 0], [40, 0], [20, 20]]]})";
    ContentRun run(content.path());
    LogCapture log;
    auto s = Sprite::Load("Sprites/Frame");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "Frame");
    EXPECT_EQ(s->PixelSize(), (Vector2{40, 20}));
    EXPECT_EQ(s->WorldSize(), (Vector2{2, 1}));
    EXPECT_EQ(s->pivot, (Vector2{0, 1}));
    EXPECT_EQ(s->border.right, 2);
    ASSERT_EQ(s->physicsShape.size(), 1u);
    EXPECT_EQ(s->physicsShape[0], (std::vector<Vector2>{{0, 0}, {40, 0}, {20, 20}}));
    EXPECT_EQ(s->texture->GetPixel(3, 3), kRed);
    EXPECT_EQ(Sprite::Load("Sprites/Frame"), s);  // one copy per run
    EXPECT_FALSE(Sprite::Load("../secret"));
    EXPECT_FALSE(Sprite::Load("Sprites/Missing"));
    EXPECT_TRUE(log.Contains("not a resource path: ../secret"));
    EXPECT_TRUE(log.Contains("Missing.png"));
}

TEST(RenderScene, SpriteMasksShowSpritesInsideOrOutside) {
    UiRun ui(200, 200);
    MakeCamera();
    // A disc mask of one unit at the centre; a red square two units wide shows inside it, a blue
    // one above it outside it, and a green one ignores it.
    auto& maskGo = GameObject::Create("Mask");
    maskGo.AddComponent<SpriteMask>().sprite = Sprite::Create(Disc(100));
    auto& inside = MakeSprite("Inside", {1, 0, 0, 1}, {0, 0, 0}, 0);
    inside.transform().SetLocalScale({2, 2, 1});
    inside.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    auto& outside = MakeSprite("Outside", {0, 0, 1, 1}, {0, 0, 0}, 1);
    outside.transform().SetLocalScale({1.6f, 0.4f, 1});
    outside.maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    MakeSprite("Plain", {0, 1, 0, 1}, {-0.8f, 0.8f, 0}, 2).transform().SetLocalScale({0.3f, 0.3f, 1});
    auto shot = ui.Frame();
    EXPECT_TRUE(PixelIs(*shot, 100, 70, kRed));
    EXPECT_TRUE(PixelIs(*shot, 30, 170, kBlack)) << "the red square's corner, outside the disc";
    EXPECT_TRUE(PixelIs(*shot, 100, 100, kRed)) << "the blue bar's middle is inside the disc";
    EXPECT_TRUE(PixelIs(*shot, 30, 100, kBlue)) << "the blue bar's end is outside it";
    EXPECT_TRUE(PixelIs(*shot, 20, 20, kGreen));
    EXPECT_NEAR(Count(*shot, 0, 0, 200, 200, kRed, 60), 3.14159f * 50 * 50, 150) << "the whole disc, nothing else";
}

TEST(RenderScene, ParticlesKeepInsideOrOutsideTheMasksAsAsked) {
    UiRun ui(200, 200);
    MakeCamera();
    auto& maskGo = GameObject::Create("Mask");
    maskGo.AddComponent<SpriteMask>().sprite = Sprite::Create(Disc(100));  // one unit across
    // One still particle of two units over the disc and beyond it.
    auto& ps = GameObject::Create("Band").AddComponent<ParticleSystem>();
    ps.Stop(true, true);
    ps.rateOverTime = 0;
    ps.startSpeed = 0;
    ps.startLifetime = 100;
    ps.startSize = 2;
    ps.startColor = {1, 0, 0, 1};
    const struct {
        SpriteMaskInteraction interaction;
        Color32 centre, corner;
    } cases[] = {{SpriteMaskInteraction::None, kRed, kRed},
                 {SpriteMaskInteraction::VisibleInsideMask, kRed, kBlack},
                 {SpriteMaskInteraction::VisibleOutsideMask, kBlack, kRed}};
    ps.Emit(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.interaction));
        ps.maskInteraction = c.interaction;
        auto shot = ui.Frame();
        EXPECT_TRUE(PixelIs(*shot, 100, 100, c.centre));
        EXPECT_TRUE(PixelIs(*shot, 20, 20, c.corner));
    }
}

TEST(RenderScene, CameraDrawsIntoItsTargetTextureShownByAnotherCamera) {
    UiRun ui(200, 200);
    auto& main = MakeCamera();
    main.depth = 1;
    // A second camera far away sees a red square on a blue background, into a 50 x 50 texture.
    auto& camGo = GameObject::Create("Mirror Camera");
    camGo.transform().SetPosition({100, 0, -10});
    auto& mirror = camGo.AddComponent<Camera>();
    mirror.orthographicSize = 1;
    mirror.backgroundColor = {0, 0, 1, 1};
    mirror.targetTexture = Texture::Create(50, 50);
    MakeSprite("Far", {1, 0, 0, 1}, {100, 0, 0}, 0);
    // The main camera shows the texture on a sprite of two units: the whole frame.
    auto& shown = GameObject::Create("Screen");
    auto& sr = shown.AddComponent<SpriteRenderer>();
    sr.sprite = Sprite::Create(mirror.targetTexture, {0.5f, 0.5f}, 25);
    auto shot = ui.Frame();
    EXPECT_TRUE(PixelIs(*shot, 100, 100, kRed, 8));
    EXPECT_TRUE(PixelIs(*shot, 10, 10, kBlue, 8));
    EXPECT_NEAR(Extent(*shot, kRed).width, 100, 4);
    // Read back into memory, at the texture's own size.
    ASSERT_TRUE(ui.render().device().ReadTarget(*mirror.targetTexture));
    EXPECT_TRUE(PixelIs(*mirror.targetTexture, 25, 25, kRed));
    EXPECT_TRUE(PixelIs(*mirror.targetTexture, 2, 2, kBlue));
}

TEST(RenderScene, APeelMeshSortsByItsGroupAndBendsWithItsDeformer) {
    UiRun ui(200, 200);
    MakeCamera();
    MakeSprite("Under", {0, 0, 1, 1}, {0, 0, 0}, 3);
    // A piece whose group sorts it; its mesh, a 10-unit plane in x and z, stood up to face the
    // camera and scaled to one unit.
    auto& piece = GameObject::Create("Piece");
    auto& group = piece.AddComponent<SortingGroup>();
    group.sortingOrder = 5;
    auto& meshGo = GameObject::Create("Mesh", &piece.transform());
    meshGo.transform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    meshGo.transform().SetLocalScale({0.1f, 1, 0.1f});
    auto& mesh = meshGo.AddComponent<MeshRenderer>();
    mesh.mesh = Mesh::Plane();
    mesh.material()->SetTexture(Material::kMainTex, Texture::Create(10, 10, kRed));
    auto& flip = meshGo.AddComponent<PageFlipDeformer>();

    EXPECT_EQ(Extent(*ui.Frame(), kRed), (Rect{50, 50, 100, 100})) << "flat, it covers the sprite under it";
    group.sortingOrder = 1;
    EXPECT_EQ(Extent(*ui.Frame(), kRed), Rect{}) << "its group now sorts it under the sprite";
    group.sortingOrder = 5;

    // Bent 60 degrees the sheet rolls up from its fixed edge: seen from the front it keeps
    // sin(60) / (60 in radians) of its length.
    const float kept = 100 * std::sin(3.14159f / 3) / (3.14159f / 3);
    flip.SetTurn(60);
    const struct {
        float axisY;
        Rect red;  // the fixed edge stays where it was
    } cases[] = {{-90, {50, 150 - kept, 100, kept}}, {180, {150 - kept, 50, kept, 100}}, {0, {50, 50, kept, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axisY);
        flip.SetAxisRotation({0, c.axisY, 0});
        Rect got = Extent(*ui.Frame(), kRed);
        EXPECT_NEAR(got.x, c.red.x, 1.5f);
        EXPECT_NEAR(got.y, c.red.y, 1.5f);
        EXPECT_NEAR(got.width, c.red.width, 1.5f);
        EXPECT_NEAR(got.height, c.red.height, 1.5f);
    }
    auto local = mesh.DeformedPositions();
    float lift = std::max_element(local.begin(), local.end(), [](Vector3 a, Vector3 b) { return a.y < b.y; })->y;
    EXPECT_NEAR(lift, 10 / (3.14159f / 3) * 0.5f, 0.01f) << "the free edge stands off the plane";
}

TEST(RenderScene, RenderersHearWhenTheyComeIntoAndGoOutOfEveryCamerasView) {
    // No drawing needed: the view is the cameras' whatever is drawn.
    testing_support::TestEngine run;
    Screen::SetSize(200, 200);
    Camera& cam = MakeCamera();
    SpriteRenderer& sr = MakeSprite("blimp", Color::White(), {5, 0, 0}, 0);
    std::string heard;
    sr.onBecameVisible.AddListener([&] { heard += "+"; });
    sr.onBecameInvisible.AddListener([&] { heard += "-"; });
    struct Step {
        const char* what;
        std::function<void()> act;
        bool visible;
        const char* heard;
    };
    const Step steps[] = {
        {"off to the right", [] {}, false, ""},
        // The unit square reaches 0.5 past its centre: an edge in view counts.
        {"its edge in view", [&] { sr.transform().SetPosition({1.4f, 0, 0}); }, true, "+"},
        {"still in view", [&] { sr.transform().SetPosition({0, 0.5f, 0}); }, true, "+"},
        {"deactivated", [&] { sr.gameObject().SetActive(false); }, false, "+-"},
        {"active again", [&] { sr.gameObject().SetActive(true); }, true, "+-+"},
        {"a layer the camera leaves out", [&] { cam.cullingMask = ~(1 << sr.gameObject().layer()); }, false, "+-+-"},
        {"a second camera that draws it", [&] { MakeCamera(); }, true, "+-+-+"},
        {"disabled", [&] { sr.SetEnabled(false); }, false, "+-+-+-"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        run.Frames(1);
        EXPECT_EQ(sr.isVisible(), s.visible);
        EXPECT_EQ(heard, s.heard);
    }
    sr.SetEnabled(true);
    run.Frames(1);
    DestroyImmediate(sr.gameObject());
    run.Frames(1);  // a renderer that is gone is told nothing
    EXPECT_EQ(heard, "+-+-+-+");
}
