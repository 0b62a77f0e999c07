// The tray: batches of three in sticker-index order, a new batch only once all three are placed,
// batches already placed skipped, build stickers never offered, and the immediate refill.
#include "PlacementFixture.h"

namespace play_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::SpawnMode;
using Sticker::UserData;

TEST_F(TrayRun, SevenStickersComeAsThreeThreeAndOneAndOnlyTheBatchsLastPlacementRefills) {
    Page(7);
    GameController& gc = Start();
    EXPECT_EQ(Tray(gc), (std::vector<int>{0, 1, 2}));
    Place(gc, 2);
    Place(gc, 0);
    ASSERT_TRUE(Slot(0)->IsFilled() && Slot(2)->IsFilled());
    // Placed cells keep their silhouette; the batch waits for its last sticker.
    EXPECT_EQ(Tray(gc), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(gc.stickerUIList[0]->IsFilled && !gc.stickerUIList[1]->IsFilled && gc.stickerUIList[2]->IsFilled);
    Place(gc, 1);
    EXPECT_EQ(Tray(gc), (std::vector<int>{3, 4, 5}));
    for (int i : {3, 4, 5}) Place(gc, i);
    EXPECT_EQ(Tray(gc), (std::vector<int>{6, -1, -1}));
    // Emptied cells keep the sticker they last stood for.
    EXPECT_EQ(gc.stickerUIList[1]->StickerIndex, 4);
    EXPECT_EQ(gc.stickerUIList[2]->StickerIndex, 5);
    Place(gc, 6);
    EXPECT_EQ(gc.PlacedStickersCount, 7);
}

TEST_F(TrayRun, ABatchRestoredAsPlacedIsSkipped) {
    Page(10);
    UserData::SaveLevel(LevelMode::Normal, 1, {3, 4, 5}, {}, 0);
    GameController& gc = Start();
    EXPECT_EQ(Tray(gc), (std::vector<int>{0, 1, 2}));
    for (int i : {0, 1, 2}) Place(gc, i);
    EXPECT_EQ(Tray(gc), (std::vector<int>{6, 7, 8}));
}

TEST_F(TrayRun, BuildStickersAreNeverOfferedAlsoInTheMiddleOfTheList) {
    Page(8, {1, 4});
    GameController& gc = Start();
    EXPECT_EQ(Tray(gc), (std::vector<int>{0, 2, 3}));
    for (int i : {0, 2, 3}) Place(gc, i);
    // The next batch starts after the third cell's sticker, past the build sticker 4.
    EXPECT_EQ(Tray(gc), (std::vector<int>{5, 6, 7}));
    for (int i : {5, 6, 7}) Place(gc, i);
    EXPECT_EQ(gc.PlacedStickersCount, gc.MaxPlacedStickersCount);
}

TEST_F(TrayRun, TheImmediateModeRefillsAFreedCellAtOnceAndSortsTheCells) {
    Page(6);
    GameController& gc = Start(SpawnMode::Immediate);
    EXPECT_EQ(Tray(gc), (std::vector<int>{0, 1, 2}));
    Place(gc, 1);
    EXPECT_EQ(Tray(gc), (std::vector<int>{0, 2, 3}));
    Place(gc, 0);
    EXPECT_EQ(Tray(gc), (std::vector<int>{2, 3, 4}));
    // Cells are ordered on screen as in the list.
    for (std::size_t k = 0; k < gc.stickerUIList.size(); ++k)
        EXPECT_EQ(gc.stickerUIList[k]->transform().GetSiblingIndex(), static_cast<int>(k));
    for (int i : {3, 4}) Place(gc, i);
    EXPECT_EQ(Tray(gc), (std::vector<int>{2, 5, -1}));
}

}  // namespace
}  // namespace play_test
