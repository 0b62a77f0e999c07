// The helping hand: the drag from the first unfilled tray cell to its slot, the tap on a peel
// level's slot, the loop and its restart rules, and the level's idle timer reaching it.
#include "PlacementFixture.h"
#include "play/HandGestureController.h"

namespace play_test {
namespace {

using Sticker::HandGestureController;

class HandRun : public TrayRun {
protected:
    HandGestureController& Hand() {
        HandGestureController* hand = HandGestureController::Instance();
        EXPECT_NE(hand, nullptr);
        return *hand;
    }
    engine::Transform& HandTransform() { return Hand().handContainer->transform(); }
    bool Shown() { return Hand().handContainer->activeSelf(); }
    float Scale() { return HandTransform().localScale().x; }
    float Alpha() { return Hand().iconHand->color.a; }
    engine::Vector2 At() { return HandTransform().position().xy(); }
    static void ExpectNear(engine::Vector2 a, engine::Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }
};

TEST_F(HandRun, ThePlaceGestureDragsFromTheFirstCellToItsSlotAndLoopsWithoutRestarting) {
    Page(5);
    Sticker::GameController& gc = Start();
    app.Frames(1);
    const float z = HandTransform().position().z;
    engine::Transform& cell = gc.stickerUIList[0]->transform();
    const engine::Vector3 slot = gc.GetRelatedStickerSlot(*gc.stickerUIList[0])->transform().position();

    Hand().AnimatePlaceSticker();
    app.Seconds(0.1);
    // It keeps to the cell while it lifts in, wherever the cell goes meanwhile.
    cell.SetPosition(cell.position() + engine::Vector3{0.4f, 0.3f, 0});
    app.Seconds(0.15);
    EXPECT_TRUE(Shown());
    EXPECT_GT(Scale(), 0.05f);
    EXPECT_LT(Scale(), 1.2f);
    ExpectNear(At(), cell.position());
    app.Seconds(0.55);  // 0.8 s: lifted, then set down on the cell
    EXPECT_NEAR(Scale(), 1, 1e-3f);
    EXPECT_NEAR(Alpha(), 1, 1e-3f);
    Hand().AnimatePlaceSticker();  // the idle check asks again: nothing restarts
    app.Seconds(0.9);  // 1.7 s: arrived
    ExpectNear(At(), slot);
    EXPECT_FLOAT_EQ(HandTransform().position().z, z);
    app.Seconds(0.5);  // 2.2 s: lifted off and faded
    EXPECT_NEAR(Scale(), 1.2f, 1e-3f);
    EXPECT_NEAR(Alpha(), 0, 1e-3f);
    app.Seconds(0.1);  // 2.3 s: the pause before the next loop
    ExpectNear(At(), slot);
    app.Seconds(0.2);  // 2.5 s: the second loop is back on the cell
    ExpectNear(At(), cell.position());

    // Hidden, the next gesture starts afresh from the first unfilled cell.
    Hand().HideIconHand();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Hand().SequencePlaceSticker().IsActive());
    gc.stickerUIList[0]->SetIsFilled();
    Hand().AnimatePlaceSticker();
    app.Seconds(0.1);
    ExpectNear(At(), gc.stickerUIList[1]->transform().position());
}

TEST_F(HandRun, TheTapGestureLoopsOnTheSlotAndAFullTrayShowsNoHand) {
    Page(3);
    Sticker::GameController& gc = Start();
    const engine::Vector3 slot = gc.GetRelatedStickerSlot(*gc.stickerUIList[0])->transform().position();
    Hand().AnimateTapSticker();
    app.Seconds(0.3);
    ExpectNear(At(), slot);
    app.Seconds(0.7);  // 1.0 s: set down
    EXPECT_NEAR(Scale(), 1, 1e-3f);
    app.Seconds(0.6);  // 1.6 s: lifted off and faded
    EXPECT_NEAR(Alpha(), 0, 1e-3f);
    EXPECT_NEAR(Scale(), 1.2f, 1e-3f);
    app.Seconds(0.35);  // 1.95 s: the pause before the next loop
    EXPECT_NEAR(Scale(), 1.2f, 1e-3f);
    app.Seconds(0.2);  // 2.15 s: the next loop lifts it in again
    EXPECT_LT(Scale(), 1.2f);
    EXPECT_GT(Alpha(), 0);

    Hand().HideIconHand();
    for (auto& cell : gc.stickerUIList) cell->SetIsFilled();
    Hand().AnimateTapSticker();
    Hand().AnimatePlaceSticker();
    app.Seconds(0.3);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Hand().SequencePlaceSticker().IsActive());
}

TEST_F(HandRun, FiveIdleSecondsOnTheFirstLevelShowTheHandAndAPlacementHidesIt) {
    Page(5);
    Sticker::GameController& gc = Start();
    gc.ResetIdle();
    app.Seconds(4.9);
    EXPECT_FALSE(Shown());
    app.Seconds(0.3);
    EXPECT_TRUE(Shown());
    Place(gc, gc.stickerUIList[0]->StickerIndex);
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

TEST_F(HandRun, APeelLevelShowsTheTapOnlyToAPlayerWhoNeverPeeled) {
    for (bool peeledBefore : {false, true}) {
        SCOPED_TRACE(peeledBefore ? "peeled before" : "never peeled");
        RegisterPage("Items/Daily_1");
        Sticker::UserData::SetHasPlayedReverseMechanic(peeledBefore);
        Select(Sticker::LevelMode::Daily, 1);
        LoadGame();
        app.Frames(3);
        EXPECT_EQ(Hand().SequencePlaceSticker().IsActive(), !peeledBefore);
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
    }
}

}  // namespace
}  // namespace play_test
