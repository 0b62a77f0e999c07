// The in-level display in the shipped "Game" scene: its sorting orders and layers, the tray row's
// spacing, bar heights that follow the zoom, the Daily layout a tenth of a second in, the counter,
// the time-out's fail popup (once, and never after the popup's revive), the home button and the
// cheat buttons, which answer only to the debug flag.
#include <algorithm>

#include "ScreensFixture.h"
#include "app/Events.h"
#include "app/GeneralManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "screens/HealthPointUI.h"

namespace screens_test {
namespace {

using Sticker::Events;
using Sticker::LevelMode;
using Sticker::UI::InGameUIController;

// Adds to ScreensRun a hand-built board bar. Tests that read the board, its counter or its dummy
// row call MakeBoardBar before the level is loaded, so the bar is already in place when the HUD
// starts.
class HudRun : public ScreensRun {
protected:
    // A stand-in for the board bar (its own scene object, made by the tray's side of the scene).
    void MakeBoardBar() {
        // The tests never assign boardUI, textCurrentPlaced or contentDummy on the HUD themselves.
        // They expect the controller to pick them up from this tree, so the object names and the
        // nesting have to stay as they are.
        auto& bar = engine::GameObject::Create("BoardUI");
        bar.AddComponent<engine::RectTransform>();
        bar.AddComponent<engine::Canvas>();
        auto& counter = engine::GameObject::Create("Counter", &bar.transform());
        counter.AddComponent<engine::RectTransform>();
        // These two carry a Text because CounterIconsAndNumbers reads the strings written into
        // them.
        for (const char* name : {"TextCurrentPlaced", "TextTargetPlaced"})
            engine::GameObject::Create(name, &counter.transform()).AddComponent<engine::Text>();
        // The icons need no component: the tests look only at whether their objects are active.
        for (const char* name : {"IconPlaced", "IconFound"}) engine::GameObject::Create(name, &counter.transform());
        engine::GameObject::Create("TapTheSticker", &bar.transform()).AddComponent<engine::RectTransform>();
        engine::GameObject::Create("Content", &bar.transform()).AddComponent<engine::RectTransform>();
        engine::GameObject::Create("ContentDummy", &bar.transform()).AddComponent<engine::RectTransform>();
    }
    engine::GameObject& Part(const char* path) {
        auto* t = Hud().transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
};

// The landscape rows compare the width with three cells plus 400. With a cell of 200 that is 1000:
// a row of 900 falls short and gets 0, and 1100 has 100 left over and gets 100. A row of 4000
// would leave 3000 but gets 200, so the spacing has an upper bound. As the cell is 200 too, these
// cases do not tell whether that bound is the cell's width or a fixed number.
TEST(HudSpacing, PortraitKeepsItsSpacingOtherOrientationsShareTheRowsRest) {
    struct Case {
        bool portrait;
        float row, cell, spacing;
    } cases[] = {
        {true, 300, 200, -15}, {true, 5000, 10, -15},  // whatever the widths
        {false, 900, 200, 0},                            // narrower than three cells and 400
        {false, 1100, 200, 100}, {false, 4000, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.portrait << " " << c.row << " " << c.cell);
        EXPECT_FLOAT_EQ(InGameUIController::TraySpacing(c.portrait, c.row, c.cell), c.spacing);
    }
}

// The HUD and the board bar are separate canvases, so both orders and both layer names are
// checked. At 9999 and 10001 the board draws over the HUD while they share a layer.
TEST_F(HudRun, CanvasesTakeTheLevelsOrdersAndTheNestedBookLayer) {
    MakeBoardBar();
    Play(LevelMode::Normal, 1);
    InGameUIController& hud = Hud();
    ASSERT_NE(hud.canvas, nullptr);
    EXPECT_EQ(hud.canvas->sortingOrder, 9999);
    EXPECT_EQ(hud.canvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
    // A ScreenSpaceCamera canvas is drawn through its worldCamera, so the HUD has to be bound to
    // the level's main camera as well as set to that mode.
    EXPECT_EQ(hud.canvas->worldCamera.Get(), engine::Camera::main());
    EXPECT_EQ(hud.canvasInGameButton->sortingOrder, 9999);
    ASSERT_NE(hud.boardUI.Get(), nullptr);
    auto* board = hud.boardUI->gameObject().GetComponent<engine::Canvas>();
    EXPECT_EQ(board->sortingOrder, 10001);
    // The health points canvas is checked only after this call, which is also expected to make its
    // object active.
    hud.ShowHealthPointUI();
    EXPECT_TRUE(hud.healthPointUI->gameObject().activeSelf());
    EXPECT_EQ(hud.healthPointUICanvas->sortingOrder, 9999);
    // Both canvases must change layer together. A layer outranks the order inside it, so a board
    // left on its old layer would no longer be placed by its 10001.
    hud.UpdateSortingLayer(true);
    EXPECT_EQ(hud.canvas->sortingLayerName, "NestedBook");
    EXPECT_EQ(board->sortingLayerName, "NestedBook");
    hud.UpdateSortingLayer(false);
    EXPECT_EQ(hud.canvas->sortingLayerName, "Default");
    // Only the button canvas moves, from 9999 down to 9994, and the reset below has to bring back
    // exactly the order it started with.
    hud.SetCanvasInGameButtonBelowOverlay();
    EXPECT_EQ(hud.canvasInGameButton->sortingOrder, 9994);
    hud.ResetCanvasInGameButton();
    EXPECT_EQ(hud.canvasInGameButton->sortingOrder, 9999);
}

TEST_F(HudRun, BarHeightsAreWorldHeightsThatFollowTheZoom) {
    Play(LevelMode::Normal, 1);
    InGameUIController& hud = Hud();
    engine::Camera* camera = engine::Camera::main();
    // An orthographic size is half the height of the view, so 9 gives 18 world units. The top bar
    // is then about 260 / 2208 * 18 = 2.12 units and the bottom one about 1.96.
    camera->orthographicSize = 9;
    const float top = hud.GetRectTopButtonsOffset(), bottom = hud.GetRectBottomButtonsOffset();
    EXPECT_GT(top, 0);
    // The bars are 260 and 240 of the 2208 reference rows tall, of a view 18 units tall.
    EXPECT_NEAR(top / bottom, 260.0f / 240.0f, 1e-3);
    // Doubling the size doubles the view to 36 units, and the same bars must come out twice as
    // tall. This fails if the heights are worked out once and kept instead of being read from the
    // camera on the call.
    camera->orthographicSize = 18;
    EXPECT_NEAR(hud.GetRectTopButtonsOffset(), 2 * top, 1e-3);
    EXPECT_NEAR(hud.GetRectBottomButtonsOffset(), 2 * bottom, 1e-3);
    // The board bar is 420 rows tall.
    EXPECT_NEAR(hud.GetBoardOffset(), 2 * bottom * 420.0f / 240.0f, 1e-3);
}

TEST_F(HudRun, CounterIconsAndNumbers) {
    MakeBoardBar();
    Play(LevelMode::Normal, 1);
    InGameUIController& hud = Hud();
    ASSERT_NE(hud.textCurrentPlaced, nullptr);
    // The level's start shows its mechanic's icon, nothing placed and its target.
    ASSERT_NE(Sticker::GameController::Instance(), nullptr);
    EXPECT_EQ(hud.textCurrentPlaced->text, "0");
    // The target is compared with the level's own count, not with a literal, so the check holds if
    // the shipped page gets more stickers.
    EXPECT_EQ(hud.textTargetPlaced->text, std::to_string(Sticker::GameController::Instance()->MaxPlacedStickersCount));
    EXPECT_TRUE(hud.iconTextPlaced->activeSelf());
    EXPECT_FALSE(hud.iconTextFound->activeSelf());
    hud.SetCurrentPlacedSticker(4);
    hud.SetTargetPlacedSticker(12);
    EXPECT_EQ(hud.textCurrentPlaced->text, "4");
    EXPECT_EQ(hud.textTargetPlaced->text, "12");
    // Mode 0 shows the placed icon and mode 1 the found icon. 7 stands for a mode that is neither,
    // which must leave both icons off and not keep the last one lit.
    for (int mode : {0, 1, 7}) {
        SCOPED_TRACE(mode);
        hud.SetIconTextBoard(mode);
        EXPECT_EQ(hud.iconTextPlaced->activeSelf(), mode == 0);
        EXPECT_EQ(hud.iconTextFound->activeSelf(), mode == 1);
    }
    // The instruction and the counter take each other's place: showing one hides the other.
    hud.ShowTapTheStickerInstruction(true);
    EXPECT_TRUE(hud.rectTapTheSticker->gameObject().activeSelf());
    EXPECT_FALSE(hud.rectPlaced->gameObject().activeSelf());
    // With the app's placed-counter switch off the instruction changes nothing.
    auto& appController = engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
    // The switch is turned off while the instruction is up. The next call asks to hide it, so
    // finding both objects unchanged shows that the call was ignored and did not merely repeat the
    // current state.
    appController.togglePlacedUI = false;
    hud.ShowTapTheStickerInstruction(false);
    EXPECT_TRUE(hud.rectTapTheSticker->gameObject().activeSelf());
    EXPECT_FALSE(hud.rectPlaced->gameObject().activeSelf());
}

TEST_F(HudRun, ADailyLevelMovesItsCounterAndHidesTheClockATenthOfASecondIn) {
    MakeBoardBar();
    Select(LevelMode::Daily, 1);
    LoadGame();
    // 0.08 s stops just short of the tenth of a second, and the 0.04 s further down goes past it
    // to 0.12 s. The two sets of checks therefore bracket the moment of the change.
    app.Seconds(0.08);
    InGameUIController& hud = Hud();
    // The counter must not be at the Daily position yet, or the equality after the change would
    // prove nothing.
    EXPECT_NE(hud.rectPlacedPosition->transform().localPosition(), InGameUIController::kDailyCounterPosition);
    EXPECT_TRUE(hud.buttonClock->gameObject().activeSelf());
    app.Seconds(0.04);
    EXPECT_EQ(hud.rectPlacedPosition->transform().localPosition(), InGameUIController::kDailyCounterPosition);
    EXPECT_FALSE(hud.buttonClock->gameObject().activeSelf());
    EXPECT_FALSE(hud.levelCountdown->activeSelf());
    // Only the clock button goes; the compass has to stay usable in a Daily level.
    EXPECT_TRUE(hud.buttonCompass->gameObject().activeSelf());
}

TEST_F(HudRun, TheFinishedLevelSlidesTheBarsAwayAndTheDummyRowComesInPlace) {
    MakeBoardBar();
    Play(LevelMode::Normal, 1);
    InGameUIController& hud = Hud();
    // Taken before the slide starts, as the end position is checked relative to it.
    const engine::Vector3 topAt = hud.rectTopButtons->transform().localPosition();
    hud.HideInGameUIAnimation(0.5f);
    // After one frame the hiding flag is already up while the bars are still active, because they
    // have to stay visible for as long as they slide.
    app.Frames(1);
    EXPECT_TRUE(hud.IsAllInGameUIHiding);
    EXPECT_TRUE(hud.rectTopButtons->gameObject().activeSelf());
    // Together with the frame above this is a little over the 0.5 s asked for, so the slide has
    // ended and the three parts have been switched off.
    app.Seconds(0.55);
    for (engine::GameObject* part : {&hud.rectTopButtons->gameObject(), &hud.rectBottomButtons->gameObject(), &hud.boardUI->gameObject()})
        EXPECT_FALSE(part->activeSelf()) << part->name();
    // Up by its height and the safe area's insets (none here): off the top of the screen.
    EXPECT_FLOAT_EQ(hud.rectTopButtons->transform().localPosition().y, topAt.y + 260);

    int placed = 0;
    // The callback reports that the dummy row is in place. It must come within two frames and only
    // once, hence a counter and not a flag.
    hud.SetupContentDummyOnRightSide([&] { ++placed; });
    app.Frames(2);
    EXPECT_EQ(placed, 1);
    EXPECT_TRUE(hud.contentDummy->gameObject().activeSelf());
    hud.HideContentDummy();
    EXPECT_FALSE(hud.contentDummy->gameObject().activeSelf());
}

// Follows GAMEOVER(win, death) through a win, two time-outs in a row, and a time-out after the
// revive has been used.
TEST_F(HudRun, ATimeOutOpensOneFailPopupAndAfterItsReviveIsFinal) {
    Sticker::GameController& gc = Play(LevelMode::Normal, 1);
    std::vector<std::pair<bool, bool>> raised;
    // The listener is registered under `this` and writes to a local vector by reference, so
    // RemoveAll(this) has to run before the test returns.
    Events::GAMEOVER().Add([&](bool win, bool death) { raised.emplace_back(win, death); }, this);
    // A win goes through the same event and must not bring up the fail popup.
    Events::GAMEOVER().Invoke(true, false);
    EXPECT_EQ(Sticker::FailUIController::Instance(), nullptr);
    Events::GAMEOVER().Invoke(false, false);
    app.Frames(1);
    EXPECT_TRUE(app.log().Contains("Game Over show FailUI"));
    ASSERT_NE(Sticker::FailUIController::Instance(), nullptr);
    // Raised again while the popup is up. Counting the objects in the scene catches a second
    // popup, which Instance() alone would not show.
    Events::GAMEOVER().Invoke(false, false);
    app.Frames(1);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<Sticker::FailUIController>().size(), 1u);

    // The first popup is taken away so that the null check at the end can only be about the last
    // time-out.
    engine::Engine::Current().Destroy(Sticker::FailUIController::Instance()->gameObject());
    app.Frames(1);
    // Marks the revive as used. From here a time-out must raise the loss with death set and must
    // not offer the popup again.
    gc.isRevive = true;
    raised.clear();
    Events::GAMEOVER().Invoke(false, false);
    app.Frames(1);
    // The final loss is raised from inside the time-out's own handling.
    std::sort(raised.begin(), raised.end());
    // A raise nested in another can reach this listener before or after the outer one, depending
    // on who subscribed first. Sorting removes that order and puts {false, false} first. The exact
    // size also shows that the final loss does not raise a further one.
    EXPECT_EQ(raised, (std::vector<std::pair<bool, bool>>{{false, false}, {false, true}}));
    EXPECT_EQ(Sticker::FailUIController::Instance(), nullptr);
    Events::GAMEOVER().RemoveAll(this);
}

TEST_F(HudRun, TheHomeButtonOpensThePausePopup) {
    Play(LevelMode::Normal, 1);
    InGameUIController& hud = Hud();
    ASSERT_NE(hud.buttonHome, nullptr);
    EXPECT_EQ(Sticker::PauseUIController::Instance(), nullptr);
    // The click is invoked on the button's own event, so this covers what the button is wired to
    // and not whether a touch reaches it.
    hud.buttonHome->onClick.Invoke();
    app.Frames(1);
    EXPECT_NE(Sticker::PauseUIController::Instance(), nullptr);
}

TEST_F(HudRun, TheCheatPanelShowsAndItsButtonsPlaceOnlyWithTheDebugFlag) {
    // The manager is created outside the "Game" scene and is used across the unload below, so the
    // test destroys it itself at the end.
    auto& general = engine::GameObject::Create("GeneralManager").AddComponent<Sticker::GeneralManager>();
    ASSERT_FALSE(general.Debug);
    // The shipped page: stickers 0, 1 and 3 on the main page, 4 and 5 in its nested book.
    Sticker::GameController* gc = &Play(LevelMode::Normal, 1);
    InGameUIController* hud = &Hud();
    ASSERT_TRUE(hud->rectCheats && hud->buttonCheatZ && hud->buttonCheatX && hud->buttonCheatC);
    EXPECT_FALSE(hud->rectCheats->gameObject().activeSelf());
    int raised = 0;
    // Subscribes to the events of whichever HUD `hud` points to at the time. The reload makes a
    // new HUD, so this has to be called a second time.
    auto count = [&] {
        for (auto* e : {&hud->onButtonCheatZClicked, &hud->onButtonCheatXClicked, &hud->onButtonCheatCClicked})
            e->Add([&] { ++raised; }, this);
    };
    count();
    // Invoking onClick goes past the hidden panel, so this shows that the handlers themselves
    // check the flag and that hiding the buttons is not the only barrier.
    for (auto* button : {&hud->buttonCheatZ, &hud->buttonCheatX, &hud->buttonCheatC}) (*button)->onClick.Invoke();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(gc->PlacedStickersCount, 0);

    // The level is reloaded after the flag changes, so that the new HUD comes up with it already
    // set.
    general.Debug = true;
    engine::SceneManager::UnloadScene("Game");
    app.Frames(1);
    gc = &Play(LevelMode::Normal, 1);
    hud = &Hud();
    EXPECT_TRUE(hud->rectCheats->gameObject().activeSelf());
    raised = 0;
    count();
    // Z places the three stickers of the main page and X adds one from the nested book, which
    // makes 4 of 5.
    hud->buttonCheatZ->onClick.Invoke();
    EXPECT_EQ(gc->PlacedStickersCount, 3);
    hud->buttonCheatX->onClick.Invoke();
    EXPECT_EQ(gc->PlacedStickersCount, 4);
    // Five to place, so all but ten is none.
    hud->buttonCheatC->onClick.Invoke();
    EXPECT_EQ(gc->PlacedStickersCount, 4);
    // C placed nothing, yet its event counts too: with the flag set the events follow the press,
    // not its effect.
    EXPECT_EQ(raised, 3);
    engine::Destroy(general.gameObject());
}

}  // namespace
}  // namespace screens_test
