// The peel mechanic on the simulated clock: which sticker a tap takes, what a peel does when, the
// immediate tray's single refill after overlapping peels and the batch tray waiting for them.
#include "PlacementFixture.h"
#include "play/items/StickerPiece.h"

namespace play_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::SpawnMode;
using Sticker::Items::StickerPiece;

// A HUD whose hearts bar holds a given number of hearts.
struct HeartsHud : RecordingHud {
    int hearts = 3;
    int GetHealthPoint() const override { return hearts; }
};

class PeelRun : public TrayRun {
protected:
    // A Daily page of n stickers; `more` may move them first.
    GameController& StartPeel(int n, SpawnMode mode, const std::function<void(nlohmann::ordered_json&)>& more = {}) {
        Page(n, {}, more, "Items/Daily_1");
        GameController& gc = Start(mode, LevelMode::Daily);
        gc.onIncorrectPeel.Add([this] { ++misses; }, this);
        gc.onPlacedStickersCountChanged.Add([this](int i) { counted.push_back(i); }, this);
        return gc;
    }
    StickerPiece* Piece(int i) { return Slot(i)->gameObject().GetComponentInChildren<StickerPiece>(true); }
    void Tap(GameController& gc, engine::Vector3 world) { gc.GetTouchedSticker(engine::Camera::main()->WorldToScreenPoint(world)); }
    void TapSticker(GameController& gc, int i) { Tap(gc, Slot(i)->transform().position()); }
    void Unload() {
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
        misses = 0;
        counted.clear();
    }

    int misses = 0;
    std::vector<int> counted;
};

TEST_F(PeelRun, TheTopmostStickerAboveOrderZeroIsPeeledAndATieKeepsTheNearerOne) {
    // Sticker 1 lies over sticker 0, nearer the camera, so the tap finds it first.
    auto stacked = [](nlohmann::ordered_json& j) {
        j["children"][1]["children"][1]["position"] = {-3, 3, -0.5};
    };
    struct Case {
        int order0, order1;
        std::vector<int> peeled;
        int misses;
    } cases[] = {
        {3, 5, {1}, 0}, {5, 3, {0}, 0}, {4, 4, {1}, 0}, {0, 2, {1}, 0},
        // Neither can be taken: the tap counts as one on the bare page.
        {0, 0, {}, 1}, {-1, 0, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.order0) + " under " + std::to_string(c.order1));
        GameController& gc = StartPeel(3, SpawnMode::Immediate, stacked);
        Piece(0)->SetSortingOrder(c.order0);
        Piece(1)->SetSortingOrder(c.order1);
        Tap(gc, {-3, 3, 0});
        EXPECT_EQ(gc.placedStickersIndex, c.peeled);
        EXPECT_EQ(misses, c.misses);
        Unload();
    }
}

TEST_F(PeelRun, ATapWeighsOnlyTheFiveNearestCollidersUnderIt) {
    // Stickers 2, 1 and 3 stacked over sticker 0, nearest first. Each brings its slot's collider
    // too, so the five nearest are slot 2, sticker 2, slot 1, sticker 1 and slot 3.
    auto stacked = [](nlohmann::ordered_json& j) {
        for (auto [k, z] : {std::pair{2, -0.3}, {1, -0.2}, {3, -0.1}}) j["children"][1]["children"][k]["position"] = {-3, 3, z};
    };
    GameController& gc = StartPeel(6, SpawnMode::Immediate, stacked);
    // Stickers 0 and 3 are drawn higher but lie beyond the five.
    const int orders[] = {9, 5, 1, 7};
    for (int i = 0; i < 4; ++i) Piece(i)->SetSortingOrder(orders[i]);
    Tap(gc, {-3, 3, 0});
    EXPECT_EQ(gc.placedStickersIndex, (std::vector<int>{1}));
}

TEST_F(PeelRun, TapsThatPeelNothingAndCostNothing) {
    struct Case {
        const char* what;
        engine::Vector3 at;
        int hearts;
    } cases[] = {
        {"a sticker the tray does not ask for", {-3, 1, 0}, 3},  // sticker 4; the tray shows 0, 1, 2
        {"off the page", {6, 0, 0}, 3},
        {"a sticker with no hearts left", {-3, 3, 0}, 0},
        {"the bare page with no hearts left", {0, -4, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& hud = engine::GameObject::Create("Hud").AddComponent<HeartsHud>();
        hud.hearts = c.hearts;
        GameController& gc = StartPeel(6, SpawnMode::Immediate);
        Tap(gc, c.at);
        app.Seconds(2.5);
        EXPECT_TRUE(gc.placedStickersIndex.empty());
        EXPECT_EQ(misses, 0);
        EXPECT_TRUE(Effects().empty());
        engine::Destroy(hud.gameObject());
        Unload();
    }
}

TEST_F(PeelRun, OnePeelPopsTakesOutAtAThirdOfASecondAndCountsWhenItsCellHasRevealedIt) {
    GameController& gc = StartPeel(4, SpawnMode::Immediate);
    StickerPiece* piece = Piece(0);
    engine::Ref<StickerPiece> held(piece);
    const float scale = piece->transform().lossyScale().x;
    TapSticker(gc, 0);
    // Recorded at once, counted only at the end.
    EXPECT_EQ(gc.placedStickersIndex, (std::vector<int>{0}));
    EXPECT_TRUE(Slot(0)->IsFilled());
    EXPECT_FALSE(piece->IsColliderEnabled());
    EXPECT_EQ(piece->transform().parent(), &gc.transform());
    app.Frames(1);
    EXPECT_GT(piece->transform().localScale().x, scale * 1.08f);
    app.Seconds(0.26);
    EXPECT_FALSE(piece->IsMeshEnabled());
    EXPECT_TRUE(Slot(0)->SpriteRenderer()->enabled());
    app.Seconds(0.07);
    EXPECT_NEAR(piece->transform().localScale().x, scale, 1e-4);
    EXPECT_TRUE(piece->IsMeshEnabled() && !piece->IsSpriteEnabled());
    EXPECT_FALSE(Slot(0)->SpriteRenderer()->enabled());
    EXPECT_TRUE(Effects().empty());
    app.Seconds(0.75);
    // The take-out has ended: the piece is gone with the correct sound.
    EXPECT_FALSE(held);
    EXPECT_EQ(Effects().size(), 1u);
    EXPECT_TRUE(counted.empty());
    EXPECT_EQ(gc.PlacedStickersCount, 0);
    app.Seconds(0.85);
    EXPECT_TRUE(counted.empty());
    app.Seconds(0.1);
    // The event carries the sticker, not the count.
    EXPECT_EQ(counted, (std::vector<int>{0}));
    EXPECT_EQ(gc.PlacedStickersCount, 1);
    EXPECT_EQ(Tray(gc), (std::vector<int>{1, 2, 3}));
}

TEST_F(PeelRun, ThreeQuickPeelsInTheImmediateTrayRefillItOnceAfterTheThirdReveal) {
    GameController& gc = StartPeel(6, SpawnMode::Immediate);
    for (int i : {0, 1, 2}) {
        TapSticker(gc, i);
        app.Seconds(0.1);
    }
    EXPECT_EQ(gc.animateSpawnStickersUIImmediateCount, 3);
    app.Seconds(1.85);  // 2.15 s: the first two reveals have ended
    EXPECT_EQ(counted, (std::vector<int>{0, 1}));
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(gc.stickerUIList[k]->StickerIndex, static_cast<int>(k));
    app.Seconds(0.1);
    EXPECT_EQ(counted, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(gc.animateSpawnStickersUIImmediateCount, 0);
    EXPECT_EQ(Tray(gc), (std::vector<int>{3, 4, 5}));
}

TEST_F(PeelRun, TheBatchTrayBringsItsNextBatchOnlyOnceNoPeelIsPending) {
    GameController& gc = StartPeel(6, SpawnMode::Normal);
    app.Seconds(0.5);
    for (int i : {0, 1, 2}) {
        TapSticker(gc, i);
        app.Seconds(0.1);
    }
    app.Seconds(2.5);
    EXPECT_EQ(counted, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(gc.pendingPeelCount, 0);
    EXPECT_EQ(Tray(gc), (std::vector<int>{3, 4, 5}));
    for (int i : {3, 4, 5}) TapSticker(gc, i);
    app.Seconds(2.5);
    EXPECT_EQ(gc.PlacedStickersCount, 6);
    EXPECT_TRUE(gc.HasSimulationCompleted);
}

}  // namespace
}  // namespace play_test
