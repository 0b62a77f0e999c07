// Drag, drop and placement: the drop test in both snap modes with real trigger contacts, the
// lift above the finger, the quiet return onto the tray, what the release settles at once and what
// follows the put, and the release of a drag when the app comes back.
#include "PlacementFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "play/items/Book.h"

namespace play_test {

using engine::Vector3;
using Sticker::GameController;
using Sticker::SnapMode;
using Sticker::UserData;

namespace {

class Drops : public TrayRun {
protected:
    // Two stickers: 0 at (-3, 3), 1 low enough that 0.3 heights above its centre lies on the tray.
    void TwoStickers() {
        Page(2, {}, [](nlohmann::ordered_json& j) { j["children"][1]["children"][1]["position"] = {0, -6, 0}; });
    }
};

struct DropCase {
    const char* name;
    SnapMode mode;
    bool nestedOpen;
    int sticker;
    Vector3 offset;         // from the slot, of the piece's centre at the release
    float distanceMargin;   // distance mode: minimumSnapDistance = the drop's distance + this
    bool placed;
    bool wrongFeedback;
};

const DropCase kDrops[] = {
    {"collision, on its slot", SnapMode::Collision, false, 0, {0, 0, 0}, 0, true, false},
    {"collision, beside its slot", SnapMode::Collision, false, 0, {2, 0, 0}, 0, false, true},
    {"collision, test point over the tray (returned quietly)", SnapMode::Collision, false, 1, {0, 0, 0}, 0, false, false},
    {"collision, an open nested book holds other stickers", SnapMode::Collision, true, 0, {0, 0, 0}, 0, false, true},
    {"distance, just inside", SnapMode::Distance, false, 0, {0.6f, 0, 0}, 0.01f, true, false},
    {"distance, exactly at the distance", SnapMode::Distance, false, 0, {0.6f, 0, 0}, 0, false, true},
    {"distance, test point over the tray", SnapMode::Distance, false, 1, {0, 0, 0}, 1, false, false},
};

TEST_F(Drops, TheDropTestBySnapModeSnapTrayAndNestedBook) {
    for (const DropCase& c : kDrops) {
        SCOPED_TRACE(c.name);
        TwoStickers();
        GameController& gc = Start();
        gc.snapMode = c.mode;
        engine::GameObject* nestedObject = nullptr;
        if (c.nestedOpen) {
            // A nested book of its own, open over the page.
            nestedObject = &engine::GameObject::Create("Nested");
            auto& b = nestedObject->AddComponent<Sticker::Items::Book>();
            gc.currentNestedBook = &b;
        }
        const int k = CellOf(gc, c.sticker);
        const Vector3 slotAt = Slot(c.sticker)->transform().position();
        // A sticker's trigger is on only while it is dragged in the collision mode.
        engine::Collider2D& trigger = *gc.Book()->stickerSets[c.sticker].collider;
        EXPECT_FALSE(trigger.enabled());
        gc.OnStickerClicked(c.sticker, k, ScreenOf({0, -7, 0}), false);
        EXPECT_EQ(trigger.enabled(), c.mode == SnapMode::Collision);
        const engine::Vector2 finger = ScreenOf(slotAt + c.offset + gc.offsetPos);
        gc.OnStickerDragged(c.sticker, finger, false);
        app.Frames(1);
        const Vector3 p = gc.currentDraggedStickerPiece->transform().position();
        const float dx = p.x - slotAt.x, dy = p.y - slotAt.y;
        gc.minimumSnapDistance = std::sqrt(dx * dx + dy * dy) + c.distanceMargin;
        if (c.mode == SnapMode::Collision) {
            EXPECT_EQ(Slot(c.sticker)->IsSnapped, c.offset.x == 0);
        }
        gc.OnStickerReleased(c.sticker, k, finger, false);
        app.Frames(1);

        EXPECT_EQ(Slot(c.sticker)->IsFilled(), c.placed);
        EXPECT_EQ(gc.PlacedStickersCount, c.placed ? 1 : 0);
        const auto effects = Effects();
        EXPECT_EQ(std::count(effects.begin(), effects.end(), "wrong"), c.wrongFeedback ? 1 : 0);
        EXPECT_FALSE(gc.isStickerStillDragged);
        EXPECT_EQ(gc.currentDraggedStickerPiece.Get(), nullptr);
        // No stale snap survives a refused drop.
        if (!c.placed) {
            EXPECT_FALSE(Slot(c.sticker)->IsSnapped);
        }
        EXPECT_FALSE(trigger.enabled());
        // A refused sticker is offered again.
        EXPECT_EQ(gc.stickerUIList[k]->IsFilled, c.placed);

        gc.currentNestedBook.Reset();
        if (nestedObject) engine::Destroy(*nestedObject);
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
        device.Clear();
        Vemo::SecurePrefs::ClearForLevelProgress(Sticker::LevelMode::Normal.id);
    }
}

TEST_F(Drops, ThePieceRidesAboveTheFingerByItsZoomedHeight) {
    struct Case {
        float spriteHeight;  // 9 x 0.05 of it is h on the start camera (size 9)
        float share;
    };
    for (const Case& c : {Case{1, 1.25f}, Case{12, 0.3f}, Case{6, 0.84625f}}) {
        SCOPED_TRACE(c.spriteHeight);
        TwoStickers();
        GameController& gc = Start();
        gc.Book()->stickerSets[0].outline = Square(1, c.spriteHeight);
        const engine::Vector2 finger = ScreenOf({1, 0, 0});
        gc.OnStickerClicked(0, CellOf(gc, 0), finger, false);
        ASSERT_NE(gc.currentDraggedStickerPiece.Get(), nullptr);
        const float h = c.spriteHeight * 9 * 0.05f;
        EXPECT_NEAR(gc.offsetHeightPercentage, c.share, 1e-4);
        const Vector3 at = gc.currentDraggedStickerPiece->transform().position();
        EXPECT_NEAR(at.y, h * c.share, 1e-3);
        EXPECT_NEAR(at.x, 1, 1e-3);
        EXPECT_FLOAT_EQ(at.z, -1);
        EXPECT_EQ(gc.currentDraggedStickerPiece->SpriteRenderer()->sortingOrder, Sticker::InGameUIController::GetDragSortingIndex);
        // The lift holds while the finger moves.
        gc.OnStickerDragged(0, ScreenOf({-1, 2, 0}), false);
        EXPECT_NEAR(gc.currentDraggedStickerPiece->transform().position().y, 2 + h * c.share, 1e-3);
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
    }
}

TEST_F(Drops, TheReleaseSettlesCountHudAndTrayAndTheCounterRisesWhenThePutEnds) {
    Page(2);
    GameController& gc = Start();
    gc.snapMode = SnapMode::Distance;
    gc.minimumSnapDistance = 0.5f;
    std::vector<std::string> log;
    auto& hud = engine::GameObject::Create("Hud").AddComponent<RecordingHud>();
    hud.log = &log;
    gc.onStickerUIReleased.Add([&] { log.push_back("released"); });
    gc.onPlacedStickersCountChanged.Add([&](int i) { log.push_back("count " + std::to_string(i) + " at " + std::to_string(gc.PlacedStickersCount)); });
    gc.onStickerUIPlaced.Add([&] { log.push_back("placed"); });
    const int counter = UserData::GetStickerCount();

    Drop(gc, 0, Slot(0)->transform().position());
    EXPECT_EQ(log, (std::vector<std::string>{"released", "count 0 at 1", "hud 1", "placed"}));
    EXPECT_EQ(gc.placedStickersIndex, (std::vector<int>{0}));
    EXPECT_EQ(Slot(0)->GetStickerPiece()->gameObject().tag(), "Sticker");

    auto* slotRenderer = Slot(0)->SpriteRenderer();
    Sticker::Items::StickerPiece* piece = Slot(0)->GetStickerPiece();
    app.Seconds(0.7);
    EXPECT_EQ(UserData::GetStickerCount(), counter);
    EXPECT_TRUE(slotRenderer->enabled());
    EXPECT_FALSE(piece->IsSpriteEnabled());
    EXPECT_TRUE(piece->IsMeshEnabled());
    app.Seconds(0.1);
    EXPECT_EQ(UserData::GetStickerCount(), counter + 1);
    EXPECT_FALSE(slotRenderer->enabled());
    EXPECT_TRUE(piece->IsSpriteEnabled());
    EXPECT_FALSE(piece->IsMeshEnabled());
    const auto effects = Effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "correct"), 1);

    // The last sticker: counted at the release, its counter still 0.75 s later.
    Drop(gc, 1, Slot(1)->transform().position());
    EXPECT_EQ(gc.PlacedStickersCount, gc.MaxPlacedStickersCount);
    EXPECT_EQ(UserData::GetStickerCount(), counter + 1);
    app.Seconds(0.8);
    EXPECT_EQ(UserData::GetStickerCount(), counter + 2);
}

TEST_F(Drops, ComingBackToTheAppMidDragReleasesWhereTheFingerLastWas) {
    TwoStickers();
    GameController& gc = Start();
    gc.snapMode = SnapMode::Distance;
    gc.minimumSnapDistance = 0.2f;
    gc.OnStickerClicked(0, CellOf(gc, 0), ScreenOf({0, -7, 0}), false);
    gc.OnStickerDragged(0, ScreenOf(Slot(0)->transform().position() + gc.offsetPos), false);
    app.Frames(1);
    gc.OnAppPause(true);
    EXPECT_TRUE(gc.isStickerStillDragged);
    // A pause that switched the tray's input off does not hold the release.
    gc.PauseGame();
    gc.OnAppPause(false);
    EXPECT_FALSE(gc.isStickerStillDragged);
    EXPECT_TRUE(Slot(0)->IsFilled());
    EXPECT_EQ(gc.PlacedStickersCount, 1);
}

TEST_F(Drops, AFingerOnATrayCellDragsThePieceOntoItsSlotOrBackOntoTheTray) {
    TwoStickers();
    GameController& gc = Start();
    auto cellScreen = [&](int k) {
        auto* cell = gc.stickerUIList[static_cast<std::size_t>(k)].Get();
        return cell->gameObject().GetComponentInParent<engine::Canvas>()->WorldToScreen(cell->transform().position());
    };
    auto drag = [&](int k, engine::Vector2 to) {
        engine::Input::InjectPress(cellScreen(k));
        app.Frames(1);
        engine::Input::InjectMove(to);
        app.Frames(1);
        engine::Input::InjectRelease(to);
        app.Frames(1);
    };
    // Back onto the tray: no cross, no sound, offered again.
    drag(0, cellScreen(2));
    EXPECT_FALSE(Slot(0)->IsFilled());
    EXPECT_FALSE(gc.stickerUIList[0]->IsFilled);
    EXPECT_EQ(gc.stickerUIList[0]->iconSticker->sprite, Slot(0)->OutlineSprite());
    auto effects = Effects();
    EXPECT_EQ(effects, (std::vector<std::string>{"pickup"}));

    // The lift is the one of the drag before (same sticker, same zoom).
    drag(0, ScreenOf(Slot(0)->transform().position() + gc.offsetPos));
    EXPECT_TRUE(Slot(0)->IsFilled());
    EXPECT_TRUE(gc.stickerUIList[0]->IsFilled);
}

}  // namespace
}  // namespace play_test
