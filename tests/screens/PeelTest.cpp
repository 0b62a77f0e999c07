// Peeling with the level's own display: taps on the bare page cost hearts until the loss, the
// first peel ever is stored at once while the Daily level's progress waits for the win, and the
// last peel blocks the input until the win that follows its tray reveal.
#include "ScreensFixture.h"
#include "engine/render/Camera.h"
#include "foundation/vemo/Touchable.h"
#include "play/items/StickerSlot.h"

namespace screens_test {
namespace {

using Sticker::LevelMode;

class PeelScreens : public ScreensRun {
protected:
    void SetUp() override {
        ScreensRun::SetUp();
        // Four stickers, none of them in a nested book.
        RegisterPage("Items/Daily_1", [](nlohmann::ordered_json& j) {
            auto& sets = j["components"][0]["stickerSets"];
            sets.erase(sets.begin() + 4, sets.end());
            for (auto& set : sets) {
                set["isBuildSticker"] = false;
                set.erase("nestedBook");
            }
            j["children"].erase(2);
        });
        // The game base's blocker, as the boot scene gives it one.
        auto& blocker = engine::GameObject::Create("Blocker");
        blocker.AddComponent<Vemo::Touchable>();
        blocker.transform().SetParent(&kvt->transform(), false);
        blocker_ = &blocker;
        kvt->EnableInput();
        result = &engine::GameObject::Create("Result").AddComponent<FakeResult>();
        revive = &engine::GameObject::Create("Revive").AddComponent<FakeRevive>();
    }
    void Tap(Sticker::GameController& gc, engine::Vector3 world) {
        gc.GetTouchedSticker(engine::Camera::main()->WorldToScreenPoint(world));
    }
    void TapSticker(Sticker::GameController& gc, int i) { Tap(gc, Slot(i)->transform().position()); }
    bool InputBlocked() const { return blocker_->activeSelf(); }

    engine::GameObject* blocker_ = nullptr;
    FakeResult* result = nullptr;
    FakeRevive* revive = nullptr;
};

TEST_F(PeelScreens, MissesCostAHeartEachAndTheLastLosesOnceItHasEmptied) {
    Sticker::GameController& gc = Play(LevelMode::Daily, 1);
    Hud().ShowHealthPointUI();
    app.Frames(1);
    const engine::Vector3 bare{0, 4, 0};
    Tap(gc, bare);
    app.Seconds(0.7);
    EXPECT_EQ(Hud().GetHealthPoint(), 2);
    Tap(gc, bare);
    app.Seconds(0.7);
    EXPECT_EQ(Hud().GetHealthPoint(), 1);
    EXPECT_FALSE(InputBlocked());
    Tap(gc, bare);
    EXPECT_TRUE(InputBlocked());
    app.Seconds(0.55);
    EXPECT_FALSE(gc.HasSimulationCompleted);  // the last heart still empties
    app.Seconds(0.1);
    EXPECT_TRUE(gc.HasSimulationCompleted);
    app.Seconds(0.6);
    EXPECT_EQ(revive->shown, 1);
    // With no hearts a tap costs nothing more and peels nothing.
    TapSticker(gc, 0);
    EXPECT_EQ(Hud().GetHealthPoint(), 0);
    EXPECT_TRUE(gc.placedStickersIndex.empty());
}

TEST_F(PeelScreens, TheFirstPeelIsStoredAtOnceTheLastBlocksInputAndTheWinFollowsItsReveal) {
    ASSERT_FALSE(Sticker::UserData::HasPlayedReverseMechanic());
    Sticker::GameController& gc = Play(LevelMode::Daily, 1);
    gc.currentSpawnMode = Sticker::SpawnMode::Immediate;
    const std::string before = Stored("UserLocal");
    TapSticker(gc, 0);
    EXPECT_TRUE(Sticker::UserData::HasPlayedReverseMechanic());
    EXPECT_NE(Stored("Glimmerfold_UserMainServer").find("\"first_play_daily\":\"True\""), std::string::npos)
        << Stored("Glimmerfold_UserMainServer");
    app.Seconds(2.5);
    ASSERT_EQ(gc.PlacedStickersCount, 1);
    // Counted, saved, but the Daily level's progress is not stored before its win.
    EXPECT_EQ(Stored("UserLocal"), before);

    for (int i : {1, 2}) TapSticker(gc, i);
    app.Seconds(2.5);
    ASSERT_EQ(gc.PlacedStickersCount, 3);
    EXPECT_FALSE(InputBlocked());
    TapSticker(gc, 3);
    EXPECT_TRUE(InputBlocked());
    app.Seconds(1.9);
    EXPECT_FALSE(gc.HasSimulationCompleted);
    app.Seconds(0.2);
    EXPECT_TRUE(gc.HasSimulationCompleted);
    EXPECT_NE(Stored("UserLocal"), before);
    EXPECT_TRUE(SecondsUntil([this] { return !result->shownAt.empty(); }, 10) < 10);
    EXPECT_TRUE(InputBlocked());
    result->onComplete();
    EXPECT_FALSE(InputBlocked());
}

}  // namespace
}  // namespace screens_test
