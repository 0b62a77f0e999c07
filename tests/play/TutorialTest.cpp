// The three first-time lessons in the shipped "Game" scene, on the tray fixture's pages.
#include <string>
#include <vector>

#include "PlacementFixture.h"
#include "engine/device/Device.h"
#include "app/ScreenOrientationController.h"
#include "foundation/kvt/Level.h"
#include "play/TutorialBookUIController.h"
#include "play/TutorialBuildStickerUIController.h"
#include "play/TutorialNestedBookUIController.h"

namespace play_test {
namespace {

using Sticker::TutorialBookUIController;
using Sticker::TutorialBuildStickerUIController;
using Sticker::TutorialNestedBookUIController;

// Records what the lessons ask of the display.
class TutorialHud : public RecordingHud {
public:
    // Kept in call order. Tests clear it between phases, so that a comparison covers just the
    // calls of one step.
    std::vector<std::string> calls;
    void ForceDisablePowerUpCompass() override { calls.push_back("disable compass"); }
    void ForceDisablePowerUpHint() override { calls.push_back("disable hint"); }
    void ForceDisablePowerUpClock() override { calls.push_back("disable clock"); }
    void RevokeForceDisablePowerUpCompass() override { calls.push_back("revoke compass"); }
    void RevokeForceDisablePowerUpHint() override { calls.push_back("revoke hint"); }
    void RevokeForceDisablePowerUpClock() override { calls.push_back("revoke clock"); }
    void SetCanvasInGameButtonBelowOverlay() override { calls.push_back("buttons below"); }
    void ResetCanvasInGameButton() override { calls.push_back("buttons back"); }
};

class Tutorials : public TrayRun {
protected:
    void SetUp() override {
        TrayRun::SetUp();
        // All three stored flags are reset, so a lesson counts as new unless a test marks it done
        // itself. This has to come before the level loads, because the lessons read their flags
        // then.
        for (const char* key : {"TutorialBook", "TutorialBuildSticker", "TutorialNestedBook"}) Vemo::SecurePrefs::SetBool(key, false);
        hud = &engine::GameObject::Create("Hud").AddComponent<TutorialHud>();
    }
    // Searches the live objects, so it is of use only once the "Game" scene is loaded. After an
    // unload and reload it must be called again, since the old reference belongs to the old scene.
    template <typename T> T& Lesson() {
        T* found = engine::GameObject::FindObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // An empty reference counts as not shown, and so does an active object under an inactive
    // parent.
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    static bool LabelShown(Sticker::TutorialTapSticker& t) { return t.textTapTheSticker->gameObject().activeInHierarchy(); }
    static bool OverlayShown(Sticker::TutorialTapSticker& t) { return t.overlayCanvasGroup->gameObject().activeInHierarchy(); }
    std::vector<bool> Interactable(Sticker::GameController& gc) {
        std::vector<bool> out;
        for (auto& cell : gc.stickerUIList) out.push_back(cell->IsInteractable);
        return out;
    }
    // A page whose sticker 3 is built by the level and opens the fixture's nested book, for a
    // player who has had the book lesson.
    void BuildStickerPage() {
        // With the book lesson stored as done it does not start on this page, and the running flag
        // can be put down to the build sticker lesson.
        Vemo::SecurePrefs::SetBool("TutorialBook", true);
        RegisterPage("Items/Normal_1", [](nlohmann::ordered_json& j) {
            auto& sets = j["components"][0]["stickerSets"];
            sets[2]["isBuildSticker"] = false;
            sets[3]["isBuildSticker"] = true;
        });
    }
    TutorialHud* hud = nullptr;
};

TEST_F(Tutorials, TheBookLessonLetsOnlyTheFirstCellMoveAndStoresItselfWhenThatStickerIsPlaced) {
    Page(5);
    Sticker::GameController& gc = Start();
    TutorialBookUIController& lesson = Lesson<TutorialBookUIController>();
    EXPECT_TRUE(gc.IsTutorialRunning);
    // The tray holds stickers 0, 1 and 2. Only the first cell may be dragged, so the player cannot
    // place a sticker the lesson is not waiting for.
    EXPECT_EQ(Interactable(gc), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(hud->calls, (std::vector<std::string>{"disable compass", "disable hint", "disable clock"}));
    EXPECT_FALSE(Shown(lesson.handContainer));
    app.Seconds(0.7);
    EXPECT_TRUE(Shown(lesson.handContainer)) << "the gesture starts after the camera's half second";
    EXPECT_TRUE(lesson.sequencePlaceSticker.IsActive());

    int completed = 0;
    lesson.onComplete.Add([&] { ++completed; });
    // Selected while the lesson is already running: the stored 7 shows that the level is read at
    // completion and not at the start.
    Kvt::Level::Select("main", 7);  // what the completion level is read from
    hud->calls.clear();
    // The sticker is taken from the first cell rather than written as a number, because the lesson
    // completes on that cell's sticker.
    Place(gc, gc.stickerUIList[0]->StickerIndex);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Vemo::SecurePrefs::GetBool("TutorialBook"));
    EXPECT_EQ(Vemo::SecurePrefs::GetInt("TutorialBookCompletedAt"), 7);
    EXPECT_FALSE(gc.IsTutorialRunning);
    EXPECT_FALSE(Shown(lesson.handContainer));
    // The gesture sequence has to end along with the hand, or it would go on animating a hidden
    // object.
    EXPECT_FALSE(lesson.sequencePlaceSticker.IsActive());
    EXPECT_EQ(hud->calls, (std::vector<std::string>{"revoke compass", "revoke hint", "revoke clock"}));
    for (auto& cell : gc.stickerUIList) EXPECT_TRUE(cell->IsInteractable);
}

TEST_F(Tutorials, ARestoredPictureCompletesTheBookLessonAtTheFirstFrameOfPlayWithoutTheHand) {
    // Saved before Start, so the load restores sticker 1 as placed. One placed sticker is enough
    // for the lesson to count as learned.
    Sticker::UserData::SaveLevel(Sticker::LevelMode::Normal, 1, {1}, {0, 0, -20}, 9);
    Page(5);
    Sticker::GameController& gc = Start();
    EXPECT_TRUE(Vemo::SecurePrefs::GetBool("TutorialBook"));
    EXPECT_EQ(Vemo::SecurePrefs::GetInt("TutorialBookCompletedAt"), 1);
    // A second is well past the half second after which the gesture would begin, so a hand that
    // was merely late would be seen here.
    app.Seconds(1);
    EXPECT_FALSE(Shown(Lesson<TutorialBookUIController>().handContainer));
    EXPECT_FALSE(gc.IsTutorialRunning);
}

// A lesson in use starts when it is new or repeatable, and is skipped when it is done and not
// repeatable. A lesson not in use raises neither event, whatever its stored flag says.
TEST_F(Tutorials, StartingPlaysSkipsOrDoesNothingByUseRepeatAndTheStoredFlag) {
    struct Case {
        const char* what;
        bool use, repeatable, completed;
        int starts, skips;
    } cases[] = {
        {"new", true, false, false, 1, 0},
        {"done", true, false, true, 0, 1},
        {"done but repeatable", true, true, true, 1, 0},
        {"not in use", false, false, false, 0, 0},
        {"not in use, done", false, false, true, 0, 0},
    };
    Page(5);
    Sticker::GameController& gc = Start();
    TutorialBookUIController& lesson = Lesson<TutorialBookUIController>();
    int starts = 0, skips = 0;
    // The listeners are added after the level has loaded, so the start made by the load itself is
    // not counted in the first row.
    lesson.onStart.Add([&] { ++starts; });
    lesson.onSkip.Add([&] { ++skips; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        starts = skips = 0;
        lesson.useTutorial = c.use;
        lesson.isRepeatable = c.repeatable;
        Vemo::SecurePrefs::SetBool("TutorialBook", c.completed);
        lesson.StartTutorial();
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(skips, c.skips);
        // This query is wider than the skip event. For "not in use" it is true, although that row
        // expects zero skips, so the two cannot stand in for each other.
        EXPECT_EQ(lesson.IsSkipTutorial(), !c.use || (!c.repeatable && c.completed));
        // Ends a lesson the row may have started, so that the next row begins with none running.
        lesson.StopTutorial();
    }
    (void)gc;
}

TEST_F(Tutorials, TheBuildStickerLessonFramesTheStickerUnderAnOverlayAndStoresItselfOnTheTap) {
    BuildStickerPage();
    Sticker::ScreenOrientationController::SetCurrentScreenOrientation(engine::ScreenOrientation::Portrait);
    // Turned on first, so that finding it off after the load proves the lesson locked the
    // orientation.
    engine::Device::SetAutorotateToLandscapeLeft(true);
    Select(Sticker::LevelMode::Normal, 1);
    Sticker::GameController& gc = LoadGame();
    app.Frames(3);
    TutorialBuildStickerUIController& lesson = Lesson<TutorialBuildStickerUIController>();
    EXPECT_TRUE(gc.IsTutorialRunning);
    EXPECT_TRUE(gc.HasNestedTutorial);
    EXPECT_TRUE(gc.IsGamePaused());
    EXPECT_FALSE(engine::Device::autorotateToLandscapeLeft()) << "the orientation is locked";
    // Pausing normally switches this input off. With the running flag set before the pause it
    // stays on, so the order of those two steps decides the result.
    EXPECT_TRUE(gc.isStickerUIInputEnabled) << "paused with the running flag already set";
    EXPECT_FALSE(OverlayShown(lesson));
    // The overlay waits for the camera to frame the sticker: it is absent right after the load and
    // present 0.6 seconds later.
    app.Seconds(0.6);
    EXPECT_TRUE(OverlayShown(lesson));
    EXPECT_TRUE(LabelShown(lesson));
    EXPECT_EQ(lesson.iconHand->sortingOrder, 9998);
    EXPECT_EQ(hud->calls.back(), "buttons below");
    // The overlay is switched on before it is opaque. The extra second lets its fade reach full
    // alpha.
    app.Seconds(1);
    EXPECT_NEAR(lesson.overlayCanvasGroup->alpha, 1, 1e-4);

    Kvt::Level::Select("main", 3);
    hud->calls.clear();
    // Raises the controller's own event in place of a real tap. The lesson listens to it and does
    // all of its clean-up inside this call, so no frame is needed before the checks.
    gc.onFirstStickerInteractableClicked.Invoke();
    EXPECT_TRUE(Vemo::SecurePrefs::GetBool("TutorialBuildSticker"));
    EXPECT_EQ(Vemo::SecurePrefs::GetInt("TutorialBuildStickerCompletedAt"), 3);
    EXPECT_FALSE(gc.IsTutorialRunning);
    EXPECT_FALSE(gc.IsGamePaused());
    EXPECT_FALSE(OverlayShown(lesson));
    EXPECT_FALSE(LabelShown(lesson));
    EXPECT_FALSE(Shown(lesson.handContainer));
    // The list was cleared just before the tap, so the first entry is the first thing the
    // completion asks of the display.
    EXPECT_EQ(hud->calls.front(), "buttons back");
    EXPECT_TRUE(gc.isStickerUIInputEnabled);
}

TEST_F(Tutorials, TheBuildStickerLessonMarksNothingWhenItWillNotPlay) {
    struct Case {
        const char* what;
        bool buildStickerPage, completed;
    } cases[] = {
        {"completed before", true, true},
        {"no build sticker opens a book", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second row leaves the flag unset, so the page alone has to keep the lesson from
        // playing.
        Vemo::SecurePrefs::SetBool("TutorialBuildSticker", c.completed);
        // BuildStickerPage also stores the book lesson as done, and nothing in the loop resets
        // that. The second row relies on it: without it the book lesson would run on the plain
        // page and set the running flag. The order of the rows therefore matters.
        if (c.buildStickerPage) BuildStickerPage();
        else Page(5);
        Select(Sticker::LevelMode::Normal, 1);
        Sticker::GameController& gc = LoadGame();
        // Longer than the 0.6 seconds after which a playing lesson shows its overlay, so its
        // absence means it did not start.
        app.Seconds(1);
        EXPECT_FALSE(gc.HasNestedTutorial);
        EXPECT_FALSE(gc.IsTutorialNestedRunning);
        EXPECT_FALSE(OverlayShown(Lesson<TutorialBuildStickerUIController>()));
        // The board still pauses as usual.
        gc.PauseGame();
        EXPECT_FALSE(gc.IsTutorialRunning);
        EXPECT_FALSE(gc.isStickerUIInputEnabled);
        gc.UnpauseGame();
        // Another lesson's tap is not this one's.
        gc.onFirstStickerInteractableClicked.Invoke();
        // The row with false is the telling one: a lesson that is not running must not store
        // itself as done because of a tap.
        EXPECT_EQ(Vemo::SecurePrefs::GetBool("TutorialBuildSticker"), c.completed);
        // Each pass loads the scene anew. Unloading it and running a frame keeps the next search
        // from finding this pass's lesson.
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
    }
}

TEST_F(Tutorials, TheNestedBookLessonPausesAndATapDuringTheCameraMoveCompletesItWithNoHandAfterwards) {
    for (bool tapEarly : {false, true}) {
        SCOPED_TRACE(tapEarly ? "tap during the camera move" : "tap under the overlay");
        // The lesson stores itself as done in the first pass, so its flag has to be reset or the
        // second pass would not play it.
        Vemo::SecurePrefs::SetBool("TutorialNestedBook", false);
        Vemo::SecurePrefs::SetBool("TutorialBook", true);
        Page(5);
        Sticker::GameController& gc = Start();
        TutorialNestedBookUIController& lesson = Lesson<TutorialNestedBookUIController>();
        // The player has just placed a sticker that opens a nested book.
        gc.onFirstPlacedStickerInteractable.Invoke();
        EXPECT_TRUE(gc.IsGamePaused());
        EXPECT_TRUE(gc.IsTutorialRunning);
        EXPECT_TRUE(gc.HasNestedTutorial);
        EXPECT_TRUE(gc.IsTutorialNestedRunning);
        EXPECT_FALSE(gc.isStickerUIInputEnabled) << "paused before the flag was set";
        if (tapEarly) {
            // Half a second falls inside the camera move. The other branch finds the overlay up
            // after 1.2 seconds.
            app.Seconds(0.5);
            gc.onFirstStickerInteractableClicked.Invoke();
            EXPECT_TRUE(Vemo::SecurePrefs::GetBool("TutorialNestedBook"));
            // This brings the total to 1.5 seconds, past the point where the overlay would have
            // come up. A step left over from the cancelled camera move would bring the overlay,
            // label or hand back after the lesson was done.
            app.Seconds(1);
            EXPECT_FALSE(OverlayShown(lesson));
            EXPECT_FALSE(LabelShown(lesson));
            EXPECT_FALSE(Shown(lesson.handContainer));
        } else {
            app.Seconds(1.2);
            EXPECT_TRUE(OverlayShown(lesson));
            EXPECT_TRUE(LabelShown(lesson));
            EXPECT_TRUE(Shown(lesson.handContainer));
            // The same event as in the early branch, now with the overlay up, so here the
            // completion has something to take down.
            gc.onFirstStickerInteractableClicked.Invoke();
            EXPECT_TRUE(Vemo::SecurePrefs::GetBool("TutorialNestedBook"));
            EXPECT_FALSE(OverlayShown(lesson));
        }
        EXPECT_FALSE(gc.IsTutorialRunning);
        EXPECT_FALSE(gc.IsGamePaused());
        // Resumed while the running flag still held: the board's input stays off for the book
        // the tap opens.
        EXPECT_FALSE(gc.isStickerUIInputEnabled);
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
    }
}

TEST_F(Tutorials, TheBookLessonsEndLeavesAPauseTakenMeanwhileInPlace) {
    Page(5);
    Sticker::GameController& gc = Start();
    TutorialBookUIController& lesson = Lesson<TutorialBookUIController>();
    // Completing a lesson that is not running would prove nothing about the pause, so the test
    // stops here if it is not.
    ASSERT_TRUE(gc.IsTutorialRunning);
    gc.PauseGame();
    // The pause belongs to someone else. The lesson may clear only its own running flag; resuming
    // here would restart the board beneath whatever had paused it.
    lesson.CompleteTutorial();
    EXPECT_TRUE(gc.IsGamePaused());
    EXPECT_FALSE(gc.IsTutorialRunning);
}

}  // namespace
}  // namespace play_test
