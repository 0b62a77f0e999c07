// The board camera: its boundary and size limits, the start and saved framings, the pan
// threshold, the pinch from a two-finger script and the end-of-level framing.
#include <cmath>

#include "CameraFixture.h"
#include "engine/input/InputScript.h"

namespace play_test {
namespace {

using Sticker::CameraController;
using Sticker::LevelMode;

// Expected values are rounded to about six decimals (4.444444 for 40 / 9), so limits, sizes and
// positions that come out of divisions are compared within a thousandth of a world unit.
constexpr float kNear = 1e-3f;

// One row holds the state set before UpdateBoundary runs, then the limits it must leave. Rows are
// filled by position, so a field added or moved here shifts the meaning of every row below.
struct BoundaryCase {
    const char* name;
    // The top bar adds room above the page, the buttons and the board together below it. With 1,
    // 1.5 and 0.5 the view may span 10 + 1 + 2 = 13 units, so the largest size is 6.5, yMax is 5 +
    // 1 - 4 = 2 and yMin is -5 - 2 + 4 = -3.
    float top, bottomButtons, board;
    bool finished, hiding;
    // Scales the bars' room while the HUD is hiding: at 0.5 the 1 above and 2 below count as 0.5
    // and 1, which gives (10 + 1.5) / 2 = 5.75 as the largest size.
    float easing;
    std::optional<engine::Rect> safeArea;
    // Pixels, turned into world units at the current size and counted at the bottom alone: 50 x 8
    // / 2208 = 0.181159 lowers yMin from -1 while yMax stays 1.
    float paddingY;
    int screenWidth;
    float zoomOutMin;
    // Limits for the camera's centre, not for the page's edges, so they depend on the size of the
    // view. At size 4 and aspect 0.5625 half the view is 2.25 wide, and the padded left edge at -5
    // gives xMin = -5 + 2.25 = -2.75.
    float xMin, xMax, yMin, yMax, zoomOutMax;
};

// The fixture page is 8 x 10 around the origin, the scene's padding 1 left and right; the
// camera's size is 4 when the boundary is computed. Bars of height 0 stand for no HUD.
const BoundaryCase kBoundaryCases[] = {
    {"no HUD", 0, 0, 0, false, false, 0, {}, 0, 1242, 3, -2.75f, 2.75f, -1, 1, 5},
    {"HUD bars", 1, 1.5f, 0.5f, false, false, 0, {}, 0, 1242, 3, -2.75f, 2.75f, -3, 2, 6.5f},
    {"a finished level has no bottom bar", 1, 1.5f, 0.5f, true, false, 0, {}, 0, 1242, 3, -2.75f, 2.75f, -1, 2, 5.5f},
    {"the HUD half slid away", 1, 1.5f, 0.5f, false, true, 0.5f, {}, 0, 1242, 3, -2.75f, 2.75f, -2, 1.5f, 5.75f},
    // 100 pixels below the safe area and 200 above it, at 8 world units to 2208 pixels.
    {"safe area insets", 0, 0, 0, false, false, 0, engine::Rect{0, 100, 1242, 1908}, 0, 1242, 3, -2.75f, 2.75f,
     -1.362319f, 1.724638f, 5.543478f},
    {"the shared safe-area padding", 0, 0, 0, false, false, 0, {}, 50, 1242, 3, -2.75f, 2.75f, -1.181159f, 1,
     5.090580f},
    // Aspect 2484 / 2208 = 1.125: the padded width limits the size.
    {"a wide screen", 0, 0, 0, false, false, 0, {}, 0, 2484, 3, -0.5f, 0.5f, -1, 1, 4.444444f},
    {"zoomOutMin above the computed limit", 0, 0, 0, false, false, 0, {}, 0, 1242, 6, -2.75f, 2.75f, -1, 1, 6},
};

// All rows run in one loaded level, so each row has to write every input again, or the one before
// it would leak into its result.
TEST_F(CameraRun, BoundaryLeavesRoomForTheBarsAndTheSafeArea) {
    CameraController& camera = StartLevel();
    HudDouble& hud = AddHud();
    auto* gc = Sticker::GameController::Instance();
    for (const BoundaryCase& c : kBoundaryCases) {
        SCOPED_TRACE(c.name);
        hud.top = c.top;
        hud.bottomButtons = c.bottomButtons;
        hud.board = c.board;
        hud.IsAllInGameUIHiding = c.hiding;
        camera.finishedCameraEasing = c.easing;
        gc->IsFinished = c.finished;
        // An empty optional has to undo the insets of an earlier row, not just leave the safe area
        // alone.
        if (c.safeArea) engine::Screen::SetSafeArea(*c.safeArea);
        else engine::Screen::ResetSafeArea();
        Vemo::SafeArea::SetGlobalSafeAreaPadding({0, c.paddingY, 0, 0});
        engine::Screen::SetSize(c.screenWidth, 2208);
        camera.zoomOutMin = c.zoomOutMin;
        // UpdateBoundary may change the size: the last row pushes it from 4 up to 6. Every row's
        // limits are worked out at size 4, so the camera is put back before each call.
        Frame(Cam(), {0, 0, -20}, 4);

        camera.UpdateBoundary();
        EXPECT_NEAR(camera.xMin, c.xMin, kNear);
        EXPECT_NEAR(camera.xMax, c.xMax, kNear);
        EXPECT_NEAR(camera.yMin, c.yMin, kNear);
        EXPECT_NEAR(camera.yMax, c.yMax, kNear);
        EXPECT_NEAR(camera.zoomOutMax, c.zoomOutMax, kNear);
        // The size is clamped into the new range, yet the expected x and y limits still belong to
        // size 4. In the last row the size ends at 6 while xMin stays -2.75. std::clamp needs its
        // lower bound not above its upper one, which every row keeps.
        EXPECT_NEAR(Cam().orthographicSize, std::clamp(4.0f, c.zoomOutMin, c.zoomOutMax), kNear);
    }
}

// With the limits crossed there is no position that satisfies both, and std::clamp would be
// undefined for such a pair. The rule checked is that xMax wins from either side.
TEST_F(CameraRun, APageNarrowerThanTheViewPutsTheCameraAtXMax) {
    CameraController& camera = StartLevel();
    camera.SetBoundaryCollider(&Page(1, 10));
    for (float startX : {-5.0f, 5.0f}) {
        Frame(Cam(), {startX, 0, -20}, 3);
        camera.UpdateBoundary();
        // Padded width 3 is narrower than the smallest view (3 x 2 x 0.5625): the limits cross.
        EXPECT_NEAR(camera.zoomOutMax, 3, kNear);
        // Half the view is 3 x 0.5625 = 1.6875 wide and the padded page reaches 1.5 each way, so
        // xMin is 0.1875 and xMax is -0.1875.
        EXPECT_GT(camera.xMin, camera.xMax);
        camera.ClampPosition();
        EXPECT_NEAR(Cam().transform().position().x, camera.xMax, kNear) << startX;
        EXPECT_NEAR(Cam().transform().position().x, -0.1875f, kNear);
    }
}

// A start size of 0 or NaN falls back to 9, and that fallback is not held to the level's limit:
// the second row keeps 9 under a limit of 6. A usable size is clamped between 3 and the limit,
// which is 15 unless the level sets its own.
TEST_F(CameraRun, StartFramingFromTheLevelsCameraData) {
    CameraController& camera = StartLevel();
    struct Case {
        const char* name;
        bool hasMetadata;
        Sticker::CameraData data;
        engine::Vector3 position;
        float size, zoomOutMax;
    } cases[] = {
        {"no metadata", false, {}, {0, 0, -20}, 9, 15},
        {"no start size, whatever the limit", true, {{1, 2, 7}, 0, true, 6}, {1, 2, -20}, 9, 6},
        {"the level's own limit", true, {{0, 0, 0}, 8, true, 6}, {0, 0, -20}, 6, 6},
        {"the default limit", true, {{0, 0, 0}, 20, false, 6}, {0, 0, -20}, 15, 15},
        {"below the smallest size", true, {{0, 0, 0}, 1, false, 0}, {0, 0, -20}, 3, 15},
        {"values that are not numbers", true, {{NAN, 1, 0}, NAN, true, NAN}, {0, 0, -20}, 9, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sticker::LevelMetadata metadata;
        metadata.cameraData = c.data;
        // Neither the place nor the size matches any expected result, so the call has to set both
        // itself. The z of 5 must become -20, whatever z the level's data holds.
        Frame(Cam(), {5, 5, 5}, 4);
        camera.SetInitialCameraPositionAndZoom(c.hasMetadata ? &metadata : nullptr);
        // A position with one bad component is dropped whole: {NAN, 1, 0} leads to the origin, not
        // to y = 1.
        EXPECT_EQ(Cam().transform().position(), c.position);
        EXPECT_FLOAT_EQ(Cam().orthographicSize, c.size);
        EXPECT_FLOAT_EQ(camera.zoomOutMax, c.zoomOutMax);
    }
}

TEST_F(CameraRun, TheFirstBoundaryReplacesTheLevelsLimit) {
    // Registered before LoadGame, so that the level finds its metadata when it is set up. The
    // start size of 14 lies above the level's limit of 12 and so shows the clamp.
    engine::Resources::RegisterText(
        "Metadata/Normals/level_2",
        R"({"levelNumber": 2, "cameraData": {"startingCamera": [0, 0, 0], "startingOrthoSize": 14,
            "isCustomZoom": true, "zoomOutMax": 12}})");
    Select(LevelMode::Normal, 2);
    LoadGame();
    // Exactly one frame. StartLevel runs three, by which time the page's boundary would already
    // have replaced the level's limit.
    app.Frames(1);
    CameraController& camera = *CameraController::Instance();
    EXPECT_FLOAT_EQ(Cam().orthographicSize, 12);
    EXPECT_FLOAT_EQ(camera.zoomOutMax, 12);
    app.Frames(1);
    // One frame after set-up: the page's own largest size, 10 / 2.
    EXPECT_FLOAT_EQ(camera.zoomOutMax, 5);
    EXPECT_FLOAT_EQ(Cam().orthographicSize, 5);
}

// The limits here are the ones from set-up, 3 to 15, because one frame passes before the check. A
// frame later the page's own limit of 5 would cut the saved 6 as well.
TEST_F(CameraRun, SavedFramingIsRestoredWithinTheLimits) {
    struct Case {
        float saved, restored;
    } cases[] = {{20, 15}, {1, 3}, {6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // The framing has to be stored before the level loads. Its z of 7 is not restored; the
        // camera keeps -20.
        Sticker::UserData::SaveLevel(LevelMode::Normal, 1, {0}, {1, 2, 7}, c.saved);
        Select(LevelMode::Normal, 1);
        LoadGame();
        app.Frames(1);
        EXPECT_FLOAT_EQ(Cam().orthographicSize, c.restored);
        EXPECT_EQ(Cam().transform().position(), (engine::Vector3{1, 2, -20}));
        // The scene is unloaded and given a frame to go before the next row loads it again, and
        // the saved progress is cleared so that the next row starts from its own save alone.
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
        Vemo::SecurePrefs::ClearForLevelProgress(LevelMode::Normal.id);
    }
}

// Position and size are accepted or refused together: a bad position also discards the good size
// of 6, and a NaN size discards the good position {1, 1, 0}.
TEST_F(CameraRun, AFramingThatIsNotANumberIsNotRestored) {
    CameraController& camera = StartLevel();
    struct Case {
        engine::Vector3 position;
        float size;
    } cases[] = {{{NAN, 0, 0}, 6}, {{0, INFINITY, 0}, 6}, {{1, 1, 0}, NAN}};
    for (const Case& c : cases) {
        Frame(Cam(), {0.5f, 0.5f, -20}, 4);
        camera.LoadCameraSettings(c.position, c.size);
        EXPECT_EQ(Cam().transform().position(), (engine::Vector3{0.5f, 0.5f, -20}));
        EXPECT_FLOAT_EQ(Cam().orthographicSize, 4);
    }
    // One message for each of the three refused framings.
    EXPECT_EQ(app.log().Count("the saved framing is not a number"), 3);
}

TEST_F(CameraRun, APanStartsPastATenthOfAnInch) {
    CameraController& camera = StartLevel();
    Frame(Cam(), {0, 0, -20}, 3);
    // The limits depend on the view's size, so they are computed again for size 3. They then reach
    // 3.3125 to each side, far enough for the pan below not to be clamped.
    camera.UpdateBoundary();
    const engine::Vector2 start{600, 1100};
    engine::Input::InjectPress(start);
    app.Frames(1);
    // 0.09 inch at 96 dpi.
    engine::Input::InjectMove(start + engine::Vector2{8.64f, 0});
    app.Frames(1);
    EXPECT_FALSE(camera.IsDragging);
    EXPECT_FLOAT_EQ(Cam().transform().position().x, 0);
    // 0.11 inch.
    const engine::Vector2 grab = start + engine::Vector2{10.56f, 0};
    // The threshold is 9.6 pixels and is measured from the press: this move is only 1.92 pixels
    // past the previous one but 10.56 from the start.
    engine::Input::InjectMove(grab);
    app.Frames(1);
    ASSERT_TRUE(camera.IsDragging);
    // The grabbed point is taken where the drag begins, not at the press, so the first 10.56
    // pixels never move the camera and only the next 100 count, about 0.27 units.
    const engine::Vector3 grabbed = camera.initialWorldPosition;
    // 100 pixels further right: the camera follows so that the grabbed point stays under the finger.
    engine::Input::InjectMove(grab + engine::Vector2{100, 0});
    app.Frames(1);
    EXPECT_NEAR(Cam().transform().position().x, -100 * 2 * 3.0f / 2208, kNear);
    // The 20 is the distance from the camera at z -20 to the page's plane at z 0.
    const engine::Vector3 under = Cam().ScreenToWorldPoint({grab.x + 100, grab.y, 20});
    EXPECT_NEAR(under.x, grabbed.x, kNear);
    EXPECT_NEAR(under.y, grabbed.y, kNear);
    engine::Input::InjectRelease(grab + engine::Vector2{100, 0});
    app.Frames(1);
    EXPECT_FALSE(camera.IsDragging);
}

// Finger 1 spreads 40 pixels away from finger 0, then comes back; both lift one after the other.
constexpr const char* kPinch =
    "0.0 press 400 1100\n"
    "0.0 press 800 1100 finger=1\n"
    "0.2 move 840 1100 finger=1\n"
    "0.4 move 800 1100 finger=1\n"
    "0.6 release finger=1\n"
    "0.8 release\n";

TEST_F(CameraRun, TwoFingersPinchOnlyWithMultiTouchOn) {
    CameraController& camera = StartLevel();
    for (bool multiTouch : {true, false}) {
        SCOPED_TRACE(multiTouch);
        engine::Input::SetMultiTouchEnabled(multiTouch);
        // 4.5 leaves room on both sides within the fixture's range of 3 to 5: the pinch goes down
        // to about 3.667 and returns without being clamped.
        Frame(Cam(), {0, 0, -20}, 4.5f);
        engine::Input::PlayScript(engine::InputScript::Parse(kPinch));
        // Spreading zooms in by 40 / 96 x 2.
        const float in = multiTouch ? 4.5f - 40.0f / 96 * 2 : 4.5f;
        // The checks fall between the script's events: at 0.3 after the spread, at 0.5 after the
        // return, at 0.7 with one finger lifted and at 1.0 with both up.
        app.Seconds(0.3);
        EXPECT_NEAR(Cam().orthographicSize, in, kNear);
        EXPECT_EQ(camera.IsZooming, multiTouch);
        app.Seconds(0.2);
        EXPECT_NEAR(Cam().orthographicSize, 4.5f, kNear);
        // One finger still down: still a two-finger gesture.
        app.Seconds(0.2);
        EXPECT_EQ(camera.IsZooming, multiTouch);
        app.Seconds(0.3);
        EXPECT_FALSE(camera.IsZooming);
        EXPECT_FALSE(camera.IsDragging);
    }
}

TEST_F(CameraRun, FinishFramingMovesToTheCentreForTheScreenShape) {
    CameraController& camera = StartLevel();
    // A tall boundary, so that the centre lies inside the limits.
    camera.SetBoundaryCollider(&Page(8, 30));
    // The aspects are 0.44, 0.5, 0.75 and 0.9; the last two share one y. At 0.44 the size becomes
    // 11.36, and the 30-unit page puts yMin at -3.64, just below the wanted -3.12.
    struct Case {
        int width;
        float y;
    } cases[] = {{880, -3.12f}, {1000, -3.22f}, {1500, -3.72f}, {1800, -3.72f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        engine::Screen::SetSize(c.width, 2000);
        Frame(Cam(), {0, 2, -20}, 5);
        camera.SetFinishedCamera(1);
        app.Seconds(1.5);
        EXPECT_NEAR(Cam().transform().position().y, c.y, kNear);
        EXPECT_NEAR(Cam().transform().position().x, 0, kNear);
        // The padded width over twice the aspect.
        EXPECT_NEAR(Cam().orthographicSize, 10 / (2 * c.width / 2000.0f), 1e-2f);
        EXPECT_FALSE(camera.HasZoomOutTween());
    }
}

TEST_F(CameraRun, FinishZoomOutFollowsTheLimitAsTheHudsRoomIsReleased) {
    CameraController& camera = StartLevel();
    HudDouble& hud = AddHud();
    hud.top = 2;
    hud.bottomButtons = 3;
    hud.board = 1;
    camera.UpdateBoundary();
    // With the bars: (10 + 6) / 2.
    ASSERT_NEAR(camera.zoomOutMax, 8, kNear);
    // Starts at the limit itself, so the size cannot stay where it is once the limit falls. The
    // double's bar heights never change during the run, so the fall comes from the camera's side.
    Cam().orthographicSize = 8;
    camera.SetFinishedCamera(1);
    EXPECT_TRUE(camera.HasZoomOutTween());
    app.Seconds(0.5);
    EXPECT_LT(camera.zoomOutMax, 8);
    app.Seconds(2);
    // Once the room is released the limit is the page's own, and the zoom-out ended there.
    EXPECT_NEAR(camera.zoomOutMax, 5, kNear);
    EXPECT_NEAR(Cam().orthographicSize, 5, kNear);
    EXPECT_FALSE(camera.HasZoomOutTween());
}

TEST_F(CameraRun, RequestedZoomsAndMoves) {
    CameraController& camera = StartLevel();
    // The fixture's limits are [3, 5]; the screen's height over its width is 2208 / 1242.
    const float tall = 2208.0f / 1242;
    // Each request starts at size 3.2. A sticker's width sets the size so that the view is 2.5
    // stickers wide: 1.5 x 2.5 = 3.75 units across needs size 3.333. The 10-unit sticker would
    // need 22.2 and is held at 5.
    struct Case {
        const char* name;
        std::function<void()> request;
        float size;
        bool inputAfter, setsIncrement;
    } cases[] = {
        {"zoom out", [&] { camera.ZoomOut(); }, 5, true, false},
        {"a small sticker", [&] { camera.SetZoomBasedOnStickerSize({1.5f, 2}); }, 1.5f * 2.5f * tall * 0.5f, true, true},
        {"a big sticker", [&] { camera.SetZoomBasedOnStickerSize({10, 10}); }, 5, true, true},
        // The 8 x 10 picture would need 10 x tall / 2: the limit holds it; input stays off.
        {"the picture at the end",
         [&] { camera.SetFinishedCameraBasedOnBackground(*Sticker::GameController::Instance()->Book()->Backgrounds()[0]); },
         5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row leaves input off, so it is switched on before every request.
        camera.SetInputEnabled(true);
        Frame(Cam(), {0, 0, -20}, 3.2f);
        c.request();
        app.Seconds(1.2);
        EXPECT_NEAR(Cam().orthographicSize, c.size, kNear);
        // The increment is the clamped size less the starting one, 1.8 for the big sticker. Plain
        // ZoomOut is not checked for it.
        if (c.setsIncrement) EXPECT_NEAR(camera.ZoomIncrement(), c.size - 3.2f, kNear);
        EXPECT_EQ(camera.isInputEnabled, c.inputAfter);
    }

    // A move to a target needs the HUD; input is off while it moves and the target is clamped.
    camera.SetInputEnabled(true);
    int done = 0;
    // Without a HUD the request is dropped whole: the camera stays put and the callback does not
    // run either, so a caller cannot count on it.
    camera.MoveCameraToTarget({10, 0, 0}, 0.5f, engine::Ease::Linear, [&] { ++done; }, true);
    app.Seconds(1);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Cam().transform().position().x, 0);
    AddHud();
    // At size 3 xMax is 5 - 1.6875 = 3.3125, so the target at x 10 lies well outside and the move
    // must end at the limit.
    Frame(Cam(), {0, 0, -20}, 3);
    camera.UpdateBoundary();
    camera.MoveCameraToTarget({10, 0, 0}, 0.5f, engine::Ease::Linear, [&] { ++done; }, true);
    // Halfway through the half-second move; the next wait runs past its end, where input returns
    // and the callback has run once.
    app.Seconds(0.25);
    EXPECT_FALSE(camera.isInputEnabled);
    app.Seconds(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(camera.isInputEnabled);
    EXPECT_NEAR(Cam().transform().position().x, camera.xMax, kNear);
    EXPECT_FLOAT_EQ(Cam().transform().position().z, -20);
}

TEST_F(CameraRun, TheLevelReachesTheCameraAtStartAndAtItsEnd) {
    // An outline left on from before play starts.
    auto& outline = engine::GameObject::Create("Outlined").AddComponent<engine::OutlineHighlight>();
    outline.SetHighlighted(true);
    CameraController& camera = StartLevel();
    EXPECT_FALSE(outline.highlighted());
    auto* gc = Sticker::GameController::Instance();
    // The hooks are called directly below, so the test stops here if the camera has not filled
    // them in.
    ASSERT_TRUE(gc->endHooks.setCameraInputEnabled && gc->endHooks.setFinishedCamera);
    gc->endHooks.setCameraInputEnabled(false);
    EXPECT_FALSE(camera.isInputEnabled);
    gc->endHooks.setFinishedCamera(1);
    EXPECT_TRUE(camera.HasZoomOutTween());
}

TEST_F(CameraRun, InputOffEndsAPanAndBlocksTheNext) {
    CameraController& camera = StartLevel();
    // The flag is set by hand, so the first check needs no gesture and shows only what switching
    // input off does.
    camera.IsDragging = true;
    camera.SetInputEnabled(false);
    EXPECT_FALSE(camera.IsDragging);
    engine::Input::InjectPress({600, 1100});
    app.Frames(1);
    // 200 pixels are over 2 inches at 96 dpi, far past the pan threshold, so only the disabled
    // input can keep the drag from starting.
    engine::Input::InjectMove({600, 900});
    app.Frames(2);
    EXPECT_FALSE(camera.IsDragging);
    engine::Input::InjectRelease({600, 900});
    app.Frames(1);
    // The level's pause switches it too.
    auto* gc = Sticker::GameController::Instance();
    gc->PauseGame();
    EXPECT_FALSE(camera.isInputEnabled);
    // Input is off right up to this call, so the flag can come back on only through UnpauseGame.
    gc->UnpauseGame();
    EXPECT_TRUE(camera.isInputEnabled);
}

}  // namespace
}  // namespace play_test
