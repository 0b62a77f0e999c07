// The level's power-ups over the shipped "Game" scene: what is refused spends nothing, the clock
// always spends and adds its time, each spend is reported as the game panel's cost, the hint on
// the page and through a closed nested book, and the compass following a closed book's trigger
// until the book opens, for 15 s of play.
#include "PlayFixture.h"
#include "app/DataUpLoading.h"
#include "app/Events.h"
#include "app/LevelScreens.h"
#include "app/UserData.h"
#include "play/CameraController.h"
#include "play/items/Book.h"
#include "play/items/StickerPiece.h"
#include "play/items/StickerSlot.h"
#include "play/ui/StickerUI.h"

namespace play_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::PowerupType;
using Sticker::UserData;

// The camera moves only under a HUD.
struct StandInHud : Sticker::InGameUIController {
    void GameOver(bool, bool) override {}
};

// Each test starts with five of each power-up, so an expected stock reads as five minus the
// spends: 4 after one hint, 3 after two clocks.
class Powerups : public PlayRun {
protected:
    void SetUp() override {
        PlayRun::SetUp();
        engine::GameObject::Create("Hud").AddComponent<StandInHud>();
        // The peel tests play Daily 1, so its page is registered beside what the base fixture sets
        // up.
        RegisterPage("Items/Daily_1");
        UserData::Initialize();
        // Adds the difference to five rather than a flat five, so a stock that already exists does
        // not shift the expected numbers: 2 in stock gets 3 more. UserData has to be initialized
        // before the stock is read.
        for (PowerupType t : {PowerupType::Hint, PowerupType::Compass, PowerupType::Clock})
            UserData::AddPowerup(t, 5 - UserData::Powerup(t));
    }
    // The first tray cell asks for sticker i.
    static void FirstCellAsks(GameController& gc, int i) {
        // The cell is set by hand so that a test knows which sticker a hint or compass will aim
        // at, whatever order the tray was dealt in. It is also marked unfilled, because filled
        // cells ask for nothing.
        gc.stickerUIList[0]->StickerIndex = i;
        gc.stickerUIList[0]->IsFilled = false;
    }
    static int Stock(PowerupType t) { return UserData::Powerup(t); }
    // Sticker i set on its slot as a drop there does.
    static void Place(GameController& gc, int i) {
        // The piece comes first because the slot call takes it by reference. A failed ASSERT here
        // returns from this helper only, so the calling test still runs its later lines.
        Sticker::Items::StickerPiece* piece = gc.SpawnStickerPiece(i, false);
        ASSERT_NE(piece, nullptr);
        gc.SetStickerSlotToFilled(*piece, i, true);
    }
};

// Each case brings the level into a state that refuses the power-up, uses it once, then checks
// that the stock, the tap-blocking counter and the compass timer did not move.
TEST_F(Powerups, ARefusedPowerUpSpendsNothingAndBlocksNoTap) {
    struct Case {
        const char* name;
        const LevelMode* mode;
        // This step must not spend either. The hint and the compass are first started with false,
        // which leaves the stock at 5, so the later check for 5 covers both calls.
        std::function<void(GameController&)> setUp;
        std::function<void(GameController&)> use;
        PowerupType type;
    };
    // With each cell filled the tray asks for no sticker, which leaves a hint without a target.
    auto fillTray = [](GameController& gc) {
        for (auto& cell : gc.stickerUIList) cell->IsFilled = true;
    };
    const Case cases[] = {
        {"a hint while one is active", &LevelMode::Normal, [](GameController& gc) { gc.PowerupHint(false); },
         [](GameController& gc) { gc.PowerupHint(true); }, PowerupType::Hint},
        {"a hint with every cell filled (place)", &LevelMode::Normal, fillTray, [](GameController& gc) { gc.PowerupHint(true); },
         PowerupType::Hint},
        {"a hint with every cell filled (peel)", &LevelMode::Daily, fillTray, [](GameController& gc) { gc.PowerupHint(true); },
         PowerupType::Hint},
        {"a compass while one runs", &LevelMode::Normal, [](GameController& gc) { gc.PowerupCompass(false, false); },
         [](GameController& gc) { gc.PowerupCompass(true, false); }, PowerupType::Compass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameController& gc = Play(*c.mode);
        c.setUp(gc);
        // A power-up that starts raises this counter, to 0.2 for a hint. Clearing it after the
        // set-up means that a value other than zero below can only come from the refused use.
        gc.handleTouchDisableCounter = 0;
        // Read after the set-up, since a running compass already has time on it. No frame passes
        // before the comparison, so exact equality holds.
        const float timer = gc.powerupCompassTimer;
        c.use(gc);
        EXPECT_EQ(Stock(c.type), 5);
        EXPECT_EQ(gc.handleTouchDisableCounter, 0);
        EXPECT_EQ(gc.powerupCompassTimer, timer);
        Leave();
    }
}

TEST_F(Powerups, EachClockIsSpentWhateverItIsToldAndAddsThreeHundredSeconds) {
    GameController& gc = Play();
    int added = 0;
    // The handler writes to a local by reference and is registered under this, the key that
    // RemoveAll takes further down. It has to be removed before the test returns.
    Sticker::Events::ADDGAMETIME().Add([&](int s) { added += s; }, this);
    gc.PowerupClock(false);
    gc.PowerupClock(true);
    // Both arguments spend, unlike the hint and the compass, where false is free: 5 - 2 = 3 left,
    // and 2 x 300 = 600 seconds announced.
    EXPECT_EQ(Stock(PowerupType::Clock), 3);
    EXPECT_EQ(added, 600);
    Sticker::Events::ADDGAMETIME().RemoveAll(this);
    // Nobody listening: still spent.
    gc.PowerupClock(false);
    EXPECT_EQ(Stock(PowerupType::Clock), 2);
}

TEST_F(Powerups, EachSpendIsReportedAsTheGamePanelsCostAndTheReportContextIsClearedAfter) {
    struct Case {
        std::function<void(GameController&)> use;
        PowerupType type;
        const char* line;
    } cases[] = {
        {[](GameController& gc) { gc.PowerupHint(true); }, PowerupType::Hint,
         "DataUpLoading.ConsumeOutputEvent:prop_magnifier  source:game_panel  type:cost"},
        {[](GameController& gc) { gc.PowerupCompass(true, false); }, PowerupType::Compass,
         "DataUpLoading.ConsumeOutputEvent:prop_compass  source:game_panel  type:cost"},
        {[](GameController& gc) { gc.PowerupClock(false); }, PowerupType::Clock,
         "DataUpLoading.ConsumeOutputEvent:prop_addtime  source:game_panel  type:cost"},
    };
    GameController& gc = Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared before each use so that the count of one belongs to this spend alone.
        app.log().Clear();
        c.use(gc);
        EXPECT_EQ(Stock(c.type), 4);
        EXPECT_EQ(app.log().Count(c.line), 1);
        // Checked after each use and not once at the end, so a context left behind by one power-up
        // is not hidden by the next one clearing it.
        EXPECT_FALSE(Sticker::DataUpLoading::GetInstance().IsSet());
    }
}

// On a peel page the sparks rise from the picture of the sticker the tray asks for.
TEST_F(Powerups, APeelHintSparksFromThePictureOfTheStickerToPeel) {
    GameController& gc = Play(LevelMode::Daily, 1);
    FirstCellAsks(gc, 2);
    gc.PowerupHint(true);
    // Asserted before the reference below is taken, which would otherwise go through an empty one.
    ASSERT_TRUE(gc.particleHintSparksShape);
    const engine::ParticleSystem& sparks = *gc.particleHintSparksShape;
    EXPECT_TRUE(sparks.isEmitting());
    EXPECT_EQ(sparks.shape, engine::ParticleSystem::Shape::Sprite);
    // Index 2 is the sticker the first cell was told to ask for, so this ties the shape to the
    // request and not just to some picture of the page.
    EXPECT_EQ(sparks.shapeSprite, gc.Book()->stickerSets[2].color);
}

TEST_F(Powerups, AHintOnThePageGlowsAtOnceFliesTheCameraThereAndEndsWhenItsStickerIsPlaced) {
    GameController& gc = Play();
    // Sticker 1 lies on the page itself, so no book has to open and the glow can be checked before
    // a single frame runs.
    FirstCellAsks(gc, 1);
    gc.PowerupHint(true);
    EXPECT_EQ(Stock(PowerupType::Hint), 4);
    EXPECT_NEAR(gc.handleTouchDisableCounter, 0.2f, 1e-6f);
    EXPECT_TRUE(gc.isPowerupHintActive);
    EXPECT_TRUE(Slot(1)->IsHighlighted());
    const engine::ParticleSystem& sparks = *gc.particleHintSparks;
    EXPECT_TRUE(sparks.isEmitting());
    EXPECT_EQ(sparks.sortingLayerName, GameController::SortingLayerDefault);
    // One sorting order above the slot and one unit lower in z, so the sparks are drawn over the
    // slot they mark.
    EXPECT_EQ(sparks.sortingOrder, Slot(1)->GetSortingOrder() + 1);
    EXPECT_NEAR(sparks.transform().position().z, Slot(1)->transform().position().z - 1, 1e-4f);
    app.Seconds(1.2);
    const engine::Vector3 cam = engine::Camera::main()->transform().position();
    // Clamped to the board.
    const engine::Vector3 to = Sticker::CameraController::Instance()->GetClampedPosition(Slot(1)->transform().position());
    EXPECT_NEAR(cam.x, to.x, 1e-3f);
    EXPECT_NEAR(cam.y, to.y, 1e-3f);
    // Rules out a target at zero, which a camera resting at x = 0 would match without having
    // moved.
    EXPECT_NE(cam.x, 0);

    gc.OnPowerupNextStep(0);  // another sticker: nothing
    EXPECT_TRUE(gc.isPowerupHintActive);
    Place(gc, 1);
    EXPECT_FALSE(gc.isPowerupHintActive);
    EXPECT_FALSE(Slot(1)->IsHighlighted());
    EXPECT_FALSE(sparks.isEmitting());
    gc.PowerupHint(true);  // a new one may start
    // Two spends from five. A refusal, as happens while a hint is active, would have left 4.
    EXPECT_EQ(Stock(PowerupType::Hint), 3);
}

TEST_F(Powerups, AHintInAClosedNestedBookOpensItAfterTheCameraReachedTheTriggerAndOnlyThenGlows) {
    GameController& gc = Play();
    // Sticker 4 sits in the nested book that sticker 3 opens, so the hint has to aim at slot 3
    // first.
    FirstCellAsks(gc, 4);
    const double start = engine::Time::time();
    gc.PowerupHint(true);
    EXPECT_EQ(Stock(PowerupType::Hint), 4);
    EXPECT_EQ(gc.targetPowerupHintReference.Get(), Slot(3));
    EXPECT_FALSE(gc.isStickerUIInputEnabled);
    EXPECT_FALSE(gc.isTouchStickerInputEnabled);
    double openedAt = -1, glowedAt = -1;
    // At most 300 frames, about five seconds, and it ends at the first glow. Both times stay at -1
    // until seen, so a book that never opens fails the check against 1 second.
    for (int f = 0; f < 5 * 60 && glowedAt < 0; ++f) {
        app.Frames(1);
        if (openedAt < 0 && gc.IsNestedBookOpen()) openedAt = engine::Time::time() - start;
        if (Slot(4)->IsHighlighted()) glowedAt = engine::Time::time() - start;
    }
    // The book opens once the camera has reached its trigger; the glow only when it is open.
    EXPECT_NEAR(openedAt, 1, 2.0 / 60);
    // Equality is allowed because the book may open and the sticker glow within the same frame.
    EXPECT_GE(glowedAt, openedAt);
    EXPECT_EQ(gc.CurrentNestedBook(), Slot(4)->BookParent());
    const engine::Vector3 cam = engine::Camera::main()->transform().position();
    // The camera is still at the trigger, slot 3. It does not fly on to sticker 4 once the book is
    // open.
    EXPECT_NEAR(cam.x, Sticker::CameraController::Instance()->GetClampedPosition(Slot(3)->transform().position()).x, 1e-3f);
    EXPECT_TRUE(gc.isStickerUIInputEnabled);
    EXPECT_TRUE(gc.isTouchStickerInputEnabled);
    EXPECT_FALSE(gc.targetPowerupHintReference);
    EXPECT_EQ(gc.particleHintSparks->sortingLayerName, GameController::SortingLayerNestedBook);
    // The sparks hang under the book and use its sorting layer, where those of a hint on the page
    // use the default layer.
    EXPECT_EQ(gc.particleHintSparks->transform().parent(), &Slot(4)->BookParent()->transform());
    Place(gc, 4);
    EXPECT_FALSE(gc.isPowerupHintActive);
    EXPECT_FALSE(Slot(4)->IsHighlighted());
}

TEST_F(Powerups, AHintWhoseBookIsHeldShutUnderAWindowNeitherGlowsNorHandsInputBackUntilTheUnpause) {
    GameController& gc = Play();
    bool held = true;
    // Combining with the incoming value keeps a hold asked for by another listener. The lambda
    // reads held by reference, so changing the local later releases the hold.
    gc.holdsPlay.Add([&](bool& h) { h = h || held; }, this);
    FirstCellAsks(gc, 4);
    gc.PowerupHint(true);
    // Twice the second that an unhindered book needs to open, so a closed book here is due to the
    // hold.
    app.Seconds(2);
    EXPECT_FALSE(gc.IsNestedBookOpen());
    EXPECT_FALSE(Slot(4)->IsHighlighted());
    EXPECT_FALSE(gc.isStickerUIInputEnabled);
    EXPECT_TRUE(gc.isPowerupHintActive);
    held = false;
    // Dropping the hold is followed by a pause and an unpause, and the inputs are checked right
    // after the unpause with no frame in between.
    gc.PauseGame();
    gc.UnpauseGame();
    EXPECT_TRUE(gc.isStickerUIInputEnabled);
    EXPECT_TRUE(gc.isTouchStickerInputEnabled);
    gc.holdsPlay.RemoveAll(this);
}

TEST_F(Powerups, TheCompassRunsFifteenSecondsOnTheTriggerOfAClosedBookUntilThatBookIsOpened) {
    GameController& gc = Play();
    std::vector<const Sticker::Items::StickerSlot*> followed;
    // Records each slot the compass is told to follow, in order, so the test can see both the
    // current target and how it changed.
    gc.frameHooks.compassFollowSticker = [&](Sticker::Items::StickerSlot& s) { followed.push_back(&s); };
    FirstCellAsks(gc, 4);
    gc.PowerupCompass(true, false);
    EXPECT_EQ(Stock(PowerupType::Compass), 4);
    EXPECT_EQ(gc.powerupCompassTimer, 15);
    EXPECT_NEAR(gc.handleTouchDisableCounter, 0.2f, 1e-6f);
    app.Frames(1);
    // The target is the sticker asked for, slot 4, while the slot being followed is its closed
    // book's trigger, slot 3.
    EXPECT_EQ(gc.targetPowerupCompass.Get(), Slot(4));
    EXPECT_EQ(followed, std::vector<const Sticker::Items::StickerSlot*>{Slot(3)});
    gc.OnPowerupNextStep(3);  // the trigger tapped: its book opens
    EXPECT_FALSE(gc.targetPowerupCompassReference);
    // Seen without running a frame: the step call itself turns the compass from the trigger to the
    // sticker.
    EXPECT_EQ(followed.back(), Slot(4));
    gc.OnPowerupNextStep(4);  // placed: the next frame picks the next sticker
    EXPECT_FALSE(gc.targetPowerupCompass);
    // Fifteen seconds of play: a pause in between does not count.
    app.Seconds(5);
    gc.PauseGame();
    app.Seconds(5);
    gc.UnpauseGame();
    app.Seconds(9.5);
    EXPECT_TRUE(gc.isPowerupCompassActive);
    // 5 + 9.5 = 14.5 seconds of play leave 0.5. The tolerance covers the odd frame at the edges,
    // and the next 0.6 seconds run past the end.
    EXPECT_NEAR(gc.powerupCompassTimer, 0.5f, 0.05f);
    app.Seconds(0.6);
    EXPECT_FALSE(gc.isPowerupCompassActive);
    EXPECT_EQ(gc.powerupCompassTimer, 0);
}

}  // namespace
}  // namespace play_test
