// Saved progress restored at set-up, in the place and the peel mechanic: what is counted, where
// the tray starts, when the level counts as finished, and the nested book behind a filled trigger.
#include "PlayFixture.h"
#include "play/items/StickerPiece.h"

namespace play_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::UserData;

struct RestoreCase {
    const char* name;
    bool saved;
    std::vector<int> placed;
    int placedCount;
    bool finished;
    int start;
    bool nestedTransformed;
};

// The fixture: six stickers, 2 placed by the level itself, 3 opening the nested book of 4 and 5.
const RestoreCase kPlaceCases[] = {
    {"nothing saved", false, {}, 0, false, 0, false},
    {"an empty list", true, {}, 0, false, 0, false},
    {"the first batch", true, {0, 1}, 2, false, 3, false},
    {"slot 0 empty", true, {1, 3}, 2, false, 0, false},
    {"everything", true, {0, 1, 3, 4, 5}, 5, true, 5, true},
    {"the nested book open", true, {0, 1, 3}, 3, false, 3, false},
    {"bad, repeated and build indices", true, {0, 0, -1, 6, 99, 2, 1}, 2, false, 3, false},
    // As many entries as stickers to place, but only two name one: not finished.
    {"a raw count", true, {0, 1, 6, 7, 8}, 2, false, 3, false},
};

TEST_F(PlayRun, PlaceMechanicRestoresSavedStickers) {
    for (const RestoreCase& c : kPlaceCases) {
        SCOPED_TRACE(c.name);
        if (c.saved) UserData::SaveLevel(LevelMode::Normal, 1, c.placed, {1, 2, -20}, 6);
        Select(LevelMode::Normal, 1);
        GameController& gc = LoadGame();
        int cameraLoads = 0;
        engine::Collider2D* boundary = nullptr;
        gc.hooks.loadCameraSettings = [&](engine::Vector3 p, float size) {
            ++cameraLoads;
            EXPECT_FLOAT_EQ(p.y, 2);
            EXPECT_FLOAT_EQ(size, 6);
        };
        gc.hooks.setCameraBoundary = [&](engine::Collider2D* c) { boundary = c; };
        app.Frames(2);

        EXPECT_EQ(gc.PlacedStickersCount, c.placedCount);
        EXPECT_EQ(gc.MaxPlacedStickersCount, 5);
        EXPECT_EQ(gc.IsFinished, c.finished);
        EXPECT_EQ(gc.isPreview, c.finished);
        EXPECT_EQ(gc.startStickerIndex, c.start);
        EXPECT_EQ(cameraLoads, c.saved ? 1 : 0);
        EXPECT_EQ(boundary, gc.Book()->GetCollider());
        // Build stickers are placed, never recorded.
        EXPECT_TRUE(Slot(2)->IsFilled());
        EXPECT_EQ(std::count(gc.placedStickersIndex.begin(), gc.placedStickersIndex.end(), 2), 0);
        EXPECT_EQ(static_cast<int>(gc.placedStickersIndex.size()), c.placedCount);
        for (int i : gc.placedStickersIndex) {
            EXPECT_TRUE(Slot(i)->IsFilled()) << i;
            ASSERT_NE(Slot(i)->GetStickerPiece(), nullptr);
            EXPECT_EQ(Slot(i)->GetStickerPiece()->gameObject().tag(), "Sticker");
        }
        Sticker::Items::StickerPiece* trigger = Slot(3)->GetStickerPiece();
        EXPECT_EQ(trigger && trigger->HasTransformedToFinalSprite(), c.nestedTransformed);

        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
        Vemo::SecurePrefs::ClearForLevelProgress(LevelMode::Normal.id);
    }
}

TEST_F(PlayRun, PeelMechanicStartsWithStickersOnThePicture) {
    RegisterPage("Items/Daily_1");
    struct Case {
        std::vector<int> peeled;
        int count;
        bool finished;
        int pieces;
    } cases[] = {
        {{}, 0, false, 6},
        {{0, 4}, 2, false, 4},
        {{0, 1, 2, 3, 4, 5}, 6, true, 0},
        {{0, 1, 2, 3, 4, 9}, 5, false, 1},  // 9 names no sticker
        {{1, 1, 1, 1, 1, 1}, 1, false, 5},  // one sticker, saved six times
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        UserData::SaveLevel(LevelMode::Daily, 1, c.peeled, {}, 0);
        Select(LevelMode::Daily, 1);
        GameController& gc = LoadGame();
        app.Frames(2);
        EXPECT_EQ(gc.CurrentGameMechanicMode, Sticker::GameMechanicMode::Reverse);
        EXPECT_FALSE(gc.isAllowedToSave);
        EXPECT_EQ(gc.PlacedStickersCount, c.count);
        EXPECT_EQ(gc.MaxPlacedStickersCount, 6);
        EXPECT_EQ(gc.IsFinished, c.finished);
        int pieces = 0;
        for (int i = 0; i < 6; ++i) pieces += Slot(i)->gameObject().GetComponentInChildren<Sticker::Items::StickerPiece>(true) ? 1 : 0;
        EXPECT_EQ(pieces, c.pieces);
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
    }
}

TEST_F(PlayRun, SecretGiftsOutsideThePageAreSkipped) {
    Select(LevelMode::Normal, 1);
    GameController& gc = LoadGame();
    app.Frames(1);
    auto metadata = std::make_shared<Sticker::LevelMetadata>(*gc.Metadata);
    metadata->secretGifts = {0, 2, 7, -3};
    gc.Metadata = metadata;
    gc.SetupSecretGifts();
    // The first is the shipped page's own; the list adds the second.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Slot(i)->HasSecretGift(), i == 0 || i == 1) << i;
    EXPECT_EQ(app.log().Count("secret gift"), 3);
}

}  // namespace
}  // namespace play_test
