// The debug placements on the simulated clock: how many "all" places, the held sticker that stops
// them, the animated one against the direct three and all, the peel mechanic's immediate peels
// that wait for pending animated ones, and a nested book's piece at the slot's own size.
#include <numeric>

#include "PlacementFixture.h"
#include "play/items/StickerPiece.h"

namespace play_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::SpawnMode;
using Sticker::Items::StickerPiece;

class Cheats : public TrayRun {
protected:
    // A page of n stickers with `build` built by the level and `saved` restored as placed.
    GameController& StartWith(int n, std::set<int> build, std::vector<int> saved, SpawnMode mode,
                              const LevelMode& level = LevelMode::Normal) {
        const std::string path = &level == &LevelMode::Daily ? "Items/Daily_1" : "Items/Normal_1";
        Page(n, std::move(build), {}, path);
        if (!saved.empty()) Sticker::UserData::SaveLevel(level, 1, saved, {}, 0);
        GameController& gc = Start(mode, level);
        gc.onPlacedStickersCountChanged.Add([this](int i) { counted.push_back(i); }, this);
        return gc;
    }
    void Unload() {
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
        Vemo::SecurePrefs::ClearForLevelProgress(LevelMode::Normal.id);
        counted.clear();
    }
    int Filled(GameController& gc) {
        int n = 0;
        for (auto& slot : gc.stickerSlotsList) n += slot && slot->IsFilled();
        return n;
    }
    StickerPiece* Piece(int i) { return Slot(i)->gameObject().GetComponentInChildren<StickerPiece>(true); }

    std::vector<int> counted;
};

TEST_F(Cheats, AllPlacesWhatIsLeftButTenAndNothingWithTenOrFewerLeft) {
    struct Case {
        int slots, placed;
        SpawnMode mode;
        int placedByAll;
    } cases[] = {
        {40, 10, SpawnMode::Immediate, 18},
        {40, 10, SpawnMode::Normal, 18},
        {22, 10, SpawnMode::Immediate, 0},  // exactly ten left
        {21, 10, SpawnMode::Immediate, 0},  // nine left
        {14, 0, SpawnMode::Normal, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slots << " slots, " << c.placed << " placed, mode " << static_cast<int>(c.mode));
        // Two build stickers, then the saved ones.
        std::vector<int> saved(static_cast<std::size_t>(c.placed));
        std::iota(saved.begin(), saved.end(), 2);
        GameController& gc = StartWith(c.slots, {0, 1}, saved, c.mode);
        ASSERT_EQ(gc.buildStickersCount, 2);
        ASSERT_EQ(gc.PlacedStickersCount, c.placed);
        const int before = Filled(gc);
        gc.CheatSpawnAll();
        EXPECT_EQ(gc.PlacedStickersCount, c.placed + c.placedByAll);
        EXPECT_EQ(Filled(gc), before + c.placedByAll);
        EXPECT_EQ(static_cast<int>(counted.size()), c.placedByAll);
        // Straight onto the slots, in tray order, without the put animation.
        for (int i : counted) {
            ASSERT_NE(Piece(i), nullptr) << i;
            EXPECT_FALSE(Piece(i)->IsMeshEnabled()) << i;
            EXPECT_FALSE(Slot(i)->SpriteRenderer()->enabled()) << i;
        }
        EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
        EXPECT_FALSE(gc.HasSimulationCompleted);
        EXPECT_EQ(gc.currentDraggedStickerPiece.Get(), nullptr);
        Unload();
    }
}

TEST_F(Cheats, OneAndThreePlaceTheFirstTrayStickersWithTheirPutAndTheLastOneWins) {
    GameController& gc = StartWith(5, {}, {}, SpawnMode::Normal);
    gc.CheatSpawnOne();
    // Counted at once, pressed onto the page by the peel animation.
    EXPECT_EQ(counted, (std::vector<int>{0}));
    EXPECT_TRUE(Piece(0)->IsMeshEnabled());
    EXPECT_TRUE(gc.stickerUIList[0]->IsFilled);
    gc.CheatSpawnThree();
    EXPECT_EQ(counted, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(Piece(3)->IsMeshEnabled());
    app.Seconds(3);
    EXPECT_FALSE(Piece(3)->IsMeshEnabled());
    EXPECT_EQ(Sticker::UserData::GetStickerCount(), 4);
    // Three with one left places one and wins.
    gc.CheatSpawnThree();
    EXPECT_EQ(gc.PlacedStickersCount, 5);
    EXPECT_TRUE(gc.HasSimulationCompleted);
}

TEST_F(Cheats, NothingIsPlacedWhileATrayStickerIsHeld) {
    GameController& gc = StartWith(30, {}, {}, SpawnMode::Immediate);
    gc.OnStickerClicked(0, CellOf(gc, 0), ScreenOf({0, -7, 0}), false);
    ASSERT_TRUE(gc.isStickerStillDragged);
    engine::Ref<StickerPiece> held = gc.currentDraggedStickerPiece;
    gc.CheatSpawnOne();
    gc.CheatSpawnThree();
    gc.CheatSpawnAll();
    gc.CheatSpawnByOne(false);
    EXPECT_TRUE(counted.empty());
    EXPECT_EQ(Filled(gc), 0);
    EXPECT_EQ(gc.currentDraggedStickerPiece.Get(), held.Get());
    // Let go over the tray: the cheats work again.
    gc.OnStickerReleased(0, CellOf(gc, 0), ScreenOf({0, -7, 0}), false);
    gc.CheatSpawnThree();
    EXPECT_EQ(counted, (std::vector<int>{0, 1, 2}));
    Unload();

    // The peel mechanic: three and all look for a held sticker themselves, one does not.
    GameController& daily = StartWith(30, {}, {}, SpawnMode::Immediate, LevelMode::Daily);
    daily.isStickerStillDragged = true;
    daily.CheatSpawnThree();
    daily.CheatSpawnAll();
    EXPECT_TRUE(daily.placedStickersIndex.empty());
    daily.CheatSpawnOne();
    EXPECT_EQ(daily.placedStickersIndex, (std::vector<int>{0}));
}

TEST_F(Cheats, APieceOnANestedBooksSlotHasTheSlotsOwnSize) {
    // The shipped fixture: sticker 2 is built, 3 opens the nested book holding 4 and 5.
    RegisterPage("Items/Normal_1", [](nlohmann::ordered_json& page) { page["children"][2]["scale"] = {0.5, 0.5, 1}; });
    Select(LevelMode::Normal, 1);
    GameController& gc = LoadGame();
    app.Frames(3);
    for (int k = 0; k < 4; ++k) gc.CheatSpawnByOne(false);
    ASSERT_TRUE(Slot(4)->IsFilled());
    StickerPiece* nested = Piece(4);
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(Slot(4)->BookParent(), gc.MainBook());
    ASSERT_NE(Slot(4)->transform().lossyScale().x, 1.0f);
    EXPECT_EQ(nested->transform().localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(nested->transform().lossyScale().x, Slot(4)->transform().lossyScale().x);
}

TEST_F(Cheats, ThePeelMechanicsThreeAndAllPeelAtOnceButWaitForPendingAnimatedPeels) {
    GameController& gc = StartWith(16, {}, {}, SpawnMode::Immediate, LevelMode::Daily);
    ASSERT_EQ(gc.CurrentGameMechanicMode, Sticker::GameMechanicMode::Reverse);
    // One peels with the full sequence: recorded now, counted after the reveal.
    engine::Ref<StickerPiece> first(Piece(0));
    gc.CheatSpawnOne();
    EXPECT_EQ(gc.placedStickersIndex, (std::vector<int>{0}));
    EXPECT_EQ(gc.animateSpawnStickersUIImmediateCount, 1);
    EXPECT_TRUE(first);
    EXPECT_TRUE(counted.empty());
    gc.CheatSpawnThree();
    gc.CheatSpawnAll();
    gc.CheatReverseSpawnByOne(false);
    EXPECT_EQ(gc.placedStickersIndex, (std::vector<int>{0}));
    app.Seconds(2.5);
    EXPECT_FALSE(first);
    ASSERT_EQ(counted, (std::vector<int>{0}));
    ASSERT_EQ(gc.animateSpawnStickersUIImmediateCount, 0);

    // Three: each peel is counted at once and its piece goes at the frame's end.
    std::vector<engine::Ref<StickerPiece>> peeled{Piece(1), Piece(2), Piece(3)};
    gc.CheatSpawnThree();
    EXPECT_EQ(counted, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(gc.animateSpawnStickersUIImmediateCount, 0);
    app.Frames(1);
    for (const auto& piece : peeled) EXPECT_FALSE(piece);
    // All: 16 - 4 - 10.
    gc.CheatSpawnAll();
    EXPECT_EQ(gc.PlacedStickersCount, 6);
    EXPECT_EQ(Tray(gc), (std::vector<int>{6, 7, 8}));
}

}  // namespace
}  // namespace play_test
