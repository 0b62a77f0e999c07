// A placement in the shipped "Game" scene with its marks and flights: the stars carry the sticker
// counter, a wrong drop leaves a cross, a revealing sticker's tokens show their slots on landing,
// and a sticker that opens a nested book wiggles under its arrow.
#include <memory>

#include "PlacementFixture.h"
#include "foundation/behaviours/PanelStarCurrency.h"
#include "foundation/vemo/Spawner.h"
#include "play/CurrencyEffectInBoardController.h"
#include "play/InteractableStickerAnimation.h"
#include "play/MarkController.h"
#include "play/items/StickerSlot.h"

namespace play_test {
namespace {

using engine::Vector3;
using Sticker::GameController;
using Sticker::UserData;

// Overrides the panel lookup that RecordingHud leaves at its base version. The panel is null until
// Hud() sets it, and its star object owns it, not the HUD.
class StarHud : public RecordingHud {
public:
    Kvt::PanelCurrency* panel = nullptr;
    Kvt::PanelCurrency* PanelCurrencyStar() override { return panel; }
};

class PlacementMarks : public TrayRun {
protected:
    // The base set-up runs first because it registers the types and installs the UI. The spawner
    // becomes the default here, before a test body loads the level.
    void SetUp() override {
        TrayRun::SetUp();
        spawner = std::make_unique<Vemo::Spawner>(engine::GameObject::Create("Pools").transform());
        spawner->SetAsDefault();
    }
    void TearDown() override {
        // Disposed explicitly while the engine is still up; the unique_ptr frees the spawner only
        // later, when the fixture is destroyed.
        spawner->Dispose();
        TrayRun::TearDown();
    }
    // Makes a new HUD and star panel on each call, so a test calls it once, before the placement
    // whose stars it watches.
    StarHud& Hud() {
        auto& hud = engine::GameObject::Create("Hud").AddComponent<StarHud>();
        auto& star = engine::GameObject::Create("StarPanel");
        star.transform().SetPosition({0, 8, 0});
        hud.panel = &star.AddComponent<PanelStarCurrency>();
        return hud;
    }
    std::unique_ptr<Vemo::Spawner> spawner;
};

TEST_F(PlacementMarks, ThePlacementsStarsCarryTheCounterAndAWrongDropLeavesACross) {
    Page(2);
    GameController& gc = Start();
    // A distance drop counts only when strictly nearer than 0.5: Place lands at 0 and passes, the
    // later drop 2 units aside is refused.
    gc.snapMode = Sticker::SnapMode::Distance;
    gc.minimumSnapDistance = 0.5f;
    StarHud& hud = Hud();
    auto* marks = Sticker::MarkController::Instance();
    auto* flights = Sticker::CurrencyEffectInBoardController::Instance();
    ASSERT_NE(marks, nullptr);
    ASSERT_NE(flights, nullptr);
    const int counter = UserData::GetStickerCount();

    Place(gc, 0);
    // With the plain RecordingHud the counter has already risen 0.8 s after a drop; here the
    // flying stars still hold it back.
    app.Seconds(0.8);  // the put has ended: burst and stars are out, the counter waits for them
    EXPECT_EQ(marks->correctMarkList.size(), 1u);
    ASSERT_EQ(flights->effect.size(), 1u);
    EXPECT_EQ(flights->effect[0]->iconsCount, 10);
    // Ten is what the panel has yet to add; the sticker counter itself goes up by one.
    EXPECT_EQ(hud.panel->valueToBeAdded, 10);
    EXPECT_EQ(UserData::GetStickerCount(), counter);
    ASSERT_TRUE(app.StepUntil([&] { return flights->effect.empty(); }, 5));
    EXPECT_EQ(UserData::GetStickerCount(), counter + 1);

    // Slot 1 sits at x = -1 on the page, so the piece is let go at x = 1, where this two-sticker
    // page has no slot.
    const Vector3 beside = Slot(1)->transform().position() + Vector3{2, 0, 0};
    Drop(gc, 1, beside);
    ASSERT_EQ(marks->incorrectMarkList.size(), 1u);
    const Vector3 at = marks->incorrectMarkList[0]->transform().position();
    EXPECT_NEAR(at.x, beside.x, 1e-3f);
    EXPECT_NEAR(at.y, beside.y, 1e-3f);
    // The dragged piece rides at z = -1, so the cross takes only x and y from the drop.
    EXPECT_EQ(at.z, 0);
}

TEST_F(PlacementMarks, EachRevealedSlotShowsWhenItsOwnTokenLands) {
    Page(4, {}, [](nlohmann::ordered_json& j) {
        // This edit runs after Page has rebuilt the sets, so index 0 is sticker 0 of the new page.
        j["components"][0]["stickerSets"][0]["stickersToReveal"] = {"Slots/Slot_2", "Slots/Slot_3"};
    });
    GameController& gc = Start();
    gc.snapMode = Sticker::SnapMode::Distance;
    gc.minimumSnapDistance = 0.5f;
    // The slots to reveal must start hidden, or the later checks would prove nothing about the
    // landing.
    ASSERT_FALSE(Slot(2)->gameObject().activeSelf());
    Place(gc, 0);
    app.Seconds(0.8);  // put ended: tokens leave
    EXPECT_FALSE(Slot(2)->gameObject().activeSelf());
    EXPECT_FALSE(Slot(3)->gameObject().activeSelf());
    // Stepping stops at the first frame that shows slot 2, so the next line sees slot 3 within the
    // 0.15 s gap.
    ASSERT_TRUE(app.StepUntil([&] { return Slot(2)->gameObject().activeSelf(); }, 8));
    EXPECT_FALSE(Slot(3)->gameObject().activeSelf());  // its token waits 0.15 s longer
    ASSERT_TRUE(app.StepUntil([&] { return Slot(3)->gameObject().activeSelf(); }, 8));
}

TEST_F(PlacementMarks, AStickerThatOpensANestedBookWigglesUnderItsArrowOnceItsPutEnds) {
    // Registers the fixture page directly, since Page() erases the nested book this test needs.
    RegisterPage("Items/Normal_1", [](nlohmann::ordered_json& j) {
        for (auto& c : j["children"][1]["children"][3]["components"])
            if (c["type"] == "Sticker.Items.StickerSlot") {
                c["arrowXOffset"] = 0.5;
                c["arrowYOffset"] = 1.2;
            }
    });
    Select(Sticker::LevelMode::Normal, 1);
    GameController& gc = LoadGame();
    app.Frames(2);
    Sticker::Items::StickerSlot* slot = Slot(3);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->gameObject().GetComponent<Sticker::InteractableStickerAnimation>(), nullptr);
    // Spawns the piece and fills the slot without a drag, so no tray or drop test is involved.
    Sticker::Items::StickerPiece* piece = gc.SpawnStickerPiece(3, false);
    ASSERT_NE(piece, nullptr);
    gc.SetStickerSlotToFilled(*piece, 3, true);
    EXPECT_EQ(slot->gameObject().GetComponent<Sticker::InteractableStickerAnimation>(), nullptr);
    app.Seconds(0.8);
    auto* wiggle = slot->gameObject().GetComponent<Sticker::InteractableStickerAnimation>();
    ASSERT_NE(wiggle, nullptr);
    ASSERT_TRUE(wiggle->arrowNested);
    const Vector3 s = slot->transform().position(), a = wiggle->arrowNested->transform().position();
    EXPECT_NEAR(a.x, s.x + 0.5f, 1e-3f);
    // The arrow's height above the slot runs from 1.2 down to 1.0, so the tolerance is that 0.2
    // plus a little slack.
    EXPECT_NEAR(a.y, s.y + 1.2f, 0.21f);  // it bobs down by up to 0.2
    EXPECT_NEAR(a.z, s.z - 8, 1e-3f);
}

}  // namespace
}  // namespace play_test
