// The level's frame loop: which taps reach the board, the compass countdown, the idle timers
// behind the hint pulse and the placing hand, and the open nested book pinned on the screen.
#include <cmath>

#include "CameraFixture.h"
#include "engine/LayerMask.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "play/items/Book.h"

namespace play_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;

// Base for the frame-loop tests. The Daily page is registered on top of the base set-up because
// the tap test plays its whole table in Daily mode as well as in Normal mode.
class FrameLoopRun : public CameraRun {
protected:
    void SetUp() override {
        CameraRun::SetUp();
        RegisterPage("Items/Daily_1");
    }
    // A HUD bar over the top 300 pixels of the screen, on the HUD's layer.
    void AddHudBar() {
        auto& canvasObject = engine::GameObject::Create("HudCanvas");
        canvasObject.AddComponent<engine::RectTransform>();
        canvasObject.AddComponent<engine::Canvas>().sortingOrder = 9999;
        canvasObject.AddComponent<engine::GraphicRaycaster>();
        auto& bar = engine::GameObject::Create("Bar", &canvasObject.transform());
        bar.SetLayer(engine::LayerMask::kUI);
        auto& rt = bar.AddComponent<engine::RectTransform>();
        // Both anchors lie on the top edge and so does the pivot, so a width delta of 0 keeps the
        // full width and 300 is the height hanging down from the top. A script's y of 100
        // therefore lands on the bar and 1500 lands below it.
        rt.SetAnchors({0, 1}, {1, 1});
        rt.SetPivot({0.5f, 1});
        rt.SetSizeDelta({0, 300});
        bar.AddComponent<engine::Image>();
    }
};

// One finger script with the number of taps that should reach the board, counted separately for a
// placing level (Normal) and a peeling level (Daily), since the two modes disagree in some cases.
struct TapCase {
    const char* name;
    const char* script;  // frame pixels: the HUD bar is y < 300, the board below
    // Runs after the level has started and before the script plays. Left empty, it is skipped.
    std::function<void(GameController&)> setUp;
    int placeTaps, peelTaps;
};

// Where a script holds two taps and expects 1, the first is the one dropped. After a pan that ends
// over the HUD, the tap at 0.5 s is lost and the one at 1.0 s counts. With the counter at 0.2 s,
// the tap at 0.05 s is too early and the one at 0.5 s gets through.
const TapCase kTapCases[] = {
    {"a tap on the board", "0 tap 600 1500", {}, 1, 1},
    {"a tap on the HUD", "0 tap 600 100", {}, 0, 0},
    // The peel permission is decided at the press.
    {"pressed over the HUD, released on the board", "0 press 600 100\n0.1 move 600 1500\n0.2 release", {}, 1, 0},
    {"a pan released on the board", "0 press 600 1500\n0.1 move 600 1300\n0.2 release", {}, 0, 0},
    {"a pan released over the HUD drops the next tap too",
     "0 press 600 1500\n0.1 move 600 100\n0.2 release\n0.5 tap 600 1500\n1.0 tap 600 1500", {}, 1, 1},
    {"within 0.2 s of a power-up tap", "0.05 tap 600 1500\n0.5 tap 600 1500",
     [](GameController& gc) { gc.handleTouchDisableCounter = 0.2f; }, 1, 1},
    {"pressed while a nested book is open", "0 tap 600 1500\n0.5 tap 600 1500",
     [](GameController& gc) { gc.currentNestedBook = gc.Book()->GetRelatedStickerSlot(4)->BookParent(); }, 0, 0},
    {"board taps switched off", "0 tap 600 1500", [](GameController& gc) { gc.isTouchStickerInputEnabled = false; }, 0, 0},
    // The first finger lifts last, while the gesture still counts as two-fingered.
    {"the end of a pinch",
     "0 press 600 1500\n0 press 800 1500 finger=1\n0.1 move 840 1500 finger=1\n0.2 release finger=1\n0.3 release", {}, 1, 0},
};

TEST_F(FrameLoopRun, OnlyPlainTapsOnTheBoardReachIt) {
    // Added once, ahead of both loops. The HUD cases of the second mode rely on the bar outlasting
    // every level left before them.
    AddHudBar();
    // The modes are held as pointers to the two static objects, so comparing addresses below is
    // enough to tell which expectation applies.
    for (const LevelMode* mode : {&LevelMode::Normal, &LevelMode::Daily}) {
        for (const TapCase& c : kTapCases) {
            SCOPED_TRACE(std::string(c.name) + (mode == &LevelMode::Daily ? " (peel)" : " (place)"));
            GameController& gc = Play(*mode);
            int taps = 0;
            gc.frameHooks.getTouchedSticker = [&](engine::Vector3) { ++taps; };
            if (c.setUp) c.setUp(gc);
            engine::Input::PlayScript(engine::InputScript::Parse(c.script));
            // Longer than the longest script, whose last tap is at 1.0 s, so a tap that arrives
            // late is still counted.
            app.Seconds(1.5);
            EXPECT_EQ(taps, mode == &LevelMode::Daily ? c.peelTaps : c.placeTaps);
            gc.currentNestedBook.Reset();
            Leave();
        }
    }
}

TEST_F(FrameLoopRun, PlayStartsOnceWithTheIdleTimersSet) {
    int spawns = 0;
    Select(LevelMode::Normal, 1);
    GameController& gc = LoadGame();
    // Hooked between the load and the first frame, so the spawn made when play starts is not
    // missed.
    gc.frameHooks.spawnStickersUI = [&] { ++spawns; };
    EXPECT_EQ(gc.idleTimer, 0);
    app.Frames(3);
    EXPECT_EQ(spawns, 1);
    EXPECT_TRUE(Sticker::CameraController::Instance()->isInputEnabled);
    // Three frames have run but one frame's time is gone: play starts in the second frame with
    // full timers and the third is the first to count. The tolerance is far below a frame (about
    // 0.0167 s), so starting one frame off would fail.
    EXPECT_NEAR(gc.idleTimer, 7 - 1.0f / 60, 1e-4f);
    EXPECT_NEAR(gc.handGestureIdleTimer, 5 - 1.0f / 60, 1e-4f);
    int started = 0;
    gc.onSimulationStarted.Add([&] { ++started; });
    // Moved off its starting value on purpose. If the second start were not ignored, the timer
    // would jump back from 1 to 7.
    gc.idleTimer = 1;
    gc.StartSimulation();
    EXPECT_EQ(started, 0);
    EXPECT_EQ(spawns, 1);
    EXPECT_EQ(gc.idleTimer, 1);
}

TEST_F(FrameLoopRun, AFingerHeldStillStopsTheIdleTimersAPanDoesNot) {
    GameController& gc = Play();
    engine::Input::InjectPress({600, 700});
    // One frame lets the press register before the baseline is read. Any time counted before the
    // finger was seen is then already in it.
    app.Frames(1);
    const float held = gc.idleTimer;
    const float heldHand = gc.handGestureIdleTimer;
    app.Seconds(2);
    EXPECT_FLOAT_EQ(gc.idleTimer, held);
    EXPECT_FLOAT_EQ(gc.handGestureIdleTimer, heldHand);
    // Now the same finger pans the camera: the timers run.
    engine::Input::InjectMove({600, 900});
    app.Frames(1);
    // Without this check the test could go on with a finger that still counts as held, and the
    // next expectation would say nothing about panning.
    ASSERT_TRUE(Sticker::CameraController::Instance()->IsDragging);
    app.Seconds(2);
    // The slack of 0.05 s is about three frames, which covers the frame of the move itself.
    EXPECT_NEAR(gc.idleTimer, held - 2, 0.05f);
    engine::Input::InjectRelease({600, 900});
    app.Frames(1);
    // Paused: nothing is counted.
    gc.PauseGame();
    const float paused = gc.idleTimer;
    app.Seconds(1);
    EXPECT_FLOAT_EQ(gc.idleTimer, paused);
}

TEST_F(FrameLoopRun, TheHintPulsesEverySevenIdleSecondsUnlessItIsActive) {
    GameController& gc = Play();
    int pulses = 0, stops = 0, hides = 0;
    gc.frameHooks.playHintPulse = [&] { ++pulses; };
    gc.frameHooks.stopHintPulse = [&] { ++stops; };
    gc.frameHooks.hideIconHand = [&] { ++hides; };
    app.Seconds(7);
    EXPECT_EQ(pulses, 1);
    app.Seconds(7);
    EXPECT_EQ(pulses, 2);
    gc.isPowerupHintActive = true;
    app.Seconds(7);
    EXPECT_EQ(pulses, 2);
    // The third stretch of seven seconds runs the timer out without a pulse. A value above zero
    // shows that the restart does not depend on the pulse being played.
    EXPECT_GT(gc.idleTimer, 0);  // it still restarts
    gc.ResetIdle();
    EXPECT_EQ(gc.idleTimer, 7);
    EXPECT_EQ(gc.handGestureIdleTimer, 5);
    // The counters have been hooked since the start, so exactly 1 also means that 21 seconds of
    // running out and pulsing did not call either hook. Both calls come from ResetIdle.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(hides, 1);
}

TEST_F(FrameLoopRun, TheHandShowsOnlyOnTheFirstLevelUntilTenArePlaced) {
    struct Case {
        const char* name;
        std::int64_t level;
        int placed;
        bool tutorial, nestedTutorial;
        int hands;
    } cases[] = {
        {"first level", 1, 0, false, false, 1},    {"nine placed", 1, 9, false, false, 1},
        {"ten placed", 1, 10, false, false, 0},    {"another level", 2, 0, false, false, 0},
        {"a tutorial runs", 1, 0, true, false, 0}, {"a nested-book tutorial runs", 1, 0, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameController& gc = Play(LevelMode::Normal, c.level);
        int hands = 0;
        gc.frameHooks.animatePlaceSticker = [&] { ++hands; };
        // The count and the tutorial flags are written straight into the running level. No sticker
        // is really placed, so nothing else resets the idle time.
        gc.PlacedStickersCount = c.placed;
        gc.IsTutorialRunning = c.tutorial;
        gc.IsTutorialNestedRunning = c.nestedTutorial;
        // Just past the five-second hand timer and well short of a second round. The remaining 0.1
        // s is several frames long, so a hook called on every frame after expiry would give more
        // than 1.
        app.Seconds(5.1);
        EXPECT_EQ(hands, c.hands);
        Leave();
    }
}

TEST_F(FrameLoopRun, TheCompassRunsDownAndFollowsTheFirstUnplacedSticker) {
    struct Case {
        const char* name;
        float timer;
        bool audioAds, paused;
        // What the tray hook answers: a sticker index, or -1 when none is left. Index 4 sits in
        // the closed nested book, so the compass is expected on slot 3, the sticker that opens
        // that book.
        int firstUnplaced;
        // After one second: 5 becomes 4 when running, stays 5 under an audio advertisement or a
        // paused pointer, and 0.5 stops at 0 instead of going negative.
        float timerAfter;
        int followedSlot;  // -1: none
        int disables;
    } cases[] = {
        // Not running: no target is looked for and nothing is switched off every frame.
        {"not running", 0, false, false, 0, 0, -1, 0},
        {"running", 5, false, false, 0, 4, 0, 0},
        {"on an audio advertisement", 5, true, false, 0, 5, 0, 0},
        {"the pointer paused", 5, false, true, 0, 5, -1, 0},
        {"runs out", 0.5f, false, false, 1, 0, 1, 1},
        {"a sticker in a closed nested book", 5, false, false, 4, 4, 3, 0},
        {"no sticker left in the tray", 5, false, false, -1, 4, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameController& gc = Play();
        std::vector<Sticker::Items::StickerSlot*> followed;
        int disables = 0;
        gc.frameHooks.firstUnplacedTraySticker = [&] { return c.firstUnplaced; };
        gc.frameHooks.compassFollowSticker = [&](Sticker::Items::StickerSlot& s) { followed.push_back(&s); };
        gc.frameHooks.disableCompass = [&] { ++disables; };
        gc.frameHooks.isCompassPaused = [&] { return c.paused; };
        gc.powerupCompassTimer = c.timer;
        gc.isPowerupCompassActive = c.timer > 0;
        gc.isPowerupCompassUsingAudioAds = c.audioAds;
        app.Seconds(1);
        // The tolerance is slightly more than one frame at 60 per second.
        EXPECT_NEAR(gc.powerupCompassTimer, c.timerAfter, 0.02f);
        EXPECT_EQ(disables, c.disables);
        if (c.followedSlot < 0) {
            EXPECT_TRUE(followed.empty());
        } else {
            // About sixty frames have passed, so a single entry means the target is picked once
            // and then kept, not looked up again on every frame.
            ASSERT_EQ(followed.size(), 1u);
            EXPECT_EQ(followed[0], Slot(c.followedSlot));
        }
        if (c.disables) {
            // Running out has to clear the active flag and the target together with the one
            // disable call, or the compass would keep pointing at a sticker after its time is up.
            EXPECT_FALSE(gc.isPowerupCompassActive);
            EXPECT_FALSE(gc.targetPowerupCompass);
        }
        Leave();
    }
}

TEST_F(FrameLoopRun, AnOpenNestedBookStaysPinnedOnTheScreen) {
    GameController& gc = Play();
    Sticker::Items::Book* nested = Slot(4)->BookParent();
    ASSERT_NE(nested, nullptr);
    nested->gameObject().SetActive(true);
    gc.currentNestedBook = nested;
    const engine::Vector3 initial = nested->InitialScale();
    // Two framings that differ in both place and zoom. A book left at a fixed spot or size in the
    // world could not satisfy both.
    for (auto [position, size] : {std::pair{engine::Vector3{1, 1, -20}, 6.0f}, {{-2, 0.5f, -20}, 3.0f}}) {
        SCOPED_TRACE(size);
        Frame(Cam(), position, size);
        app.Frames(1);
        const engine::Vector3 on = Cam().WorldToScreenPoint(nested->transform().position());
        EXPECT_NEAR(on.x, 621, 0.01f);
        // 0.6 of the height 2208 is 1324.8, less 85 gives 1239.8. Across, 621 is the expected
        // middle.
        EXPECT_NEAR(on.y, 0.6f * 2208 - 85, 0.01f);
        EXPECT_FLOAT_EQ(nested->transform().position().z, 0);
        // The scale follows the zoom: at an orthographic size of 6 the book is at half its initial
        // scale, at 3 a quarter. The size is read back from the camera, so the check holds for
        // whatever zoom it settled on. Depth keeps its initial scale.
        EXPECT_FLOAT_EQ(nested->transform().localScale().x, initial.x * Cam().orthographicSize / 12);
        EXPECT_FLOAT_EQ(nested->transform().localScale().z, initial.z);
    }
    // While it scales open it is left alone.
    gc.isScalingNestedBook = true;
    const engine::Vector3 before = nested->transform().position();
    // The camera moves and zooms again, which would shift a pinned book. The exact comparison
    // below shows that it was not touched at all.
    Frame(Cam(), {2, 2, -20}, 4);
    app.Frames(1);
    EXPECT_EQ(nested->transform().position(), before);
}

}  // namespace
}  // namespace play_test
