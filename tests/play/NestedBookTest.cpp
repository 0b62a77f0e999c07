// Nested books in a loaded level: one screen place and size at any zoom, the first-open event
// once, one book open at a time, the completion that closes the book by itself (later with a
// custom finishing sprite), and no opening under a window that holds play.
#include <cmath>

#include "PlayFixture.h"
#include "app/LevelScreens.h"
#include "engine/Log.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "play/CameraController.h"
#include "play/CurrencyEffectInBoardController.h"
#include "play/CustomNestedCompleteController.h"
#include "play/MarkController.h"
#include "play/SoundController.h"
#include "play/items/StickerPiece.h"

namespace play_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::UserData;
using Sticker::Items::Book;

// The HUD as far as the book moves its canvases.
struct LayerHud : Sticker::InGameUIController {
    std::string layer = GameController::SortingLayerDefault;
    void GameOver(bool, bool) override {}
    void UpdateSortingLayer(bool nested) override {
        layer = nested ? GameController::SortingLayerNestedBook : GameController::SortingLayerDefault;
    }
};

// Tests call Play first, because it registers the edited page, writes the save and only then loads
// the level. The other helpers work on the controller it returns.
class NestedBooks : public PlayRun {
protected:
    // The fixture with a second nested book ("Cover", no sticker sets) opened by sticker 1 and,
    // when asked, a custom finishing sprite in the first one.
    GameController& Play(bool customCompletion = false, std::vector<int> saved = {0, 1, 3}) {
        // The edits go by position: children[2] is the first nested book, its own third child
        // holds the slots, and component 0 carries stickerSets. Reordering the page data would
        // break them. The cover is a copy taken before any change, so emptying its sets and slots
        // leaves the first book as it was.
        RegisterPage("Items/Normal_1", [customCompletion](nlohmann::ordered_json& page) {
            auto& children = page["children"];
            nlohmann::ordered_json cover = children[2];
            cover["name"] = "Cover";
            cover["components"][0]["stickerSets"] = nlohmann::ordered_json::array();
            cover["children"].erase(2);  // its slots
            children.push_back(cover);
            page["components"][0]["stickerSets"][1]["nestedBook"] = "Cover";
            if (customCompletion) {
                // The names matter here: "Custom" and "Flourish" must match the spriteRenderer
                // path below. The node is added after the cover was copied, so only the first book
                // gets the finishing sprite.
                nlohmann::ordered_json sprite = {{"name", "Flourish"},
                                                 {"components", {{{"type", "SpriteRenderer"}}}}};
                nlohmann::ordered_json custom = {
                    {"name", "Custom"},
                    {"components", {{{"type", "Sticker.CustomNestedCompleteController"},
                                     {"spriteRenderer", "NestedBook/Custom/Flourish"},
                                     {"initialScale", 3}}}},
                    {"children", {sprite}}};
                children[2]["children"].push_back(custom);
            }
        });
        // The save has to exist before the level loads, since loading is what puts the saved
        // stickers back on the page.
        UserData::SaveLevel(LevelMode::Normal, 1, saved, {}, 0);
        Select(LevelMode::Normal, 1);
        GameController& gc = LoadGame();
        app.Frames(3);
        return gc;
    }
    // Looks a book up through the sticker that opens it. The trigger indexes the page's sticker
    // sets without a range check, so it must be an existing sticker.
    Book* Nested(GameController& gc, int trigger) { return gc.Book()->stickerSets[static_cast<std::size_t>(trigger)].nestedBook.Get(); }
    // Spawns a piece and puts it straight into its slot, with no drag. A failed assertion leaves
    // only this helper; the calling test runs on.
    void Fill(GameController& gc, int i) {
        Sticker::Items::StickerPiece* piece = gc.SpawnStickerPiece(i, false);
        ASSERT_NE(piece, nullptr);
        gc.SetStickerSlotToFilled(*piece, i, false);
    }
};

TEST_F(NestedBooks, OpenAtTheSameScreenPlaceAndSizeAtAnyZoom) {
    // The expected screen point follows from this size: x is 1242 / 2 = 621, y is 0.6 * 2208 - 85
    // = 1239.8.
    engine::Screen::SetSize(1242, 2208);
    GameController& gc = Play();
    Sticker::CameraController* camera = Sticker::CameraController::Instance();
    ASSERT_TRUE(camera && camera->cam);
    Book* nested = Nested(gc, 3);
    // The scale to compare with: at zoom 2.5 the book's x scale must be 2.5 times this one to look
    // equally large.
    const engine::Vector3 initial = nested->InitialScale();
    for (float zoom : {1.0f, 2.5f}) {
        SCOPED_TRACE(zoom);
        camera->cam->orthographicSize = camera->RealOrthoSize() * zoom;
        // The camera also leaves the origin, to x 1.5 and then 3.75, so a book opened at a fixed
        // world position would miss the expected screen point.
        camera->cam->transform().SetPosition({1.5f * zoom, -2, -10});
        gc.OpenNestedBook(3);
        app.Seconds(0.4);
        ASSERT_EQ(gc.CurrentNestedBook(), nested);
        EXPECT_FALSE(gc.isScalingNestedBook);
        EXPECT_TRUE(gc.isStickerUIInputEnabled);
        const engine::Vector3 at = camera->cam->WorldToScreenPoint(nested->transform().position());
        EXPECT_NEAR(at.x, 621, 0.5f);
        EXPECT_NEAR(at.y, 0.6f * 2208 - 85, 0.5f);
        // The screen point says nothing about depth, so z is checked by itself.
        EXPECT_FLOAT_EQ(nested->transform().position().z, 0);
        // Apparent size: world scale over the camera's half height stays put.
        EXPECT_NEAR(nested->transform().localScale().x / camera->cam->orthographicSize, initial.x / camera->RealOrthoSize(), 1e-4f);
        EXPECT_FLOAT_EQ(nested->transform().localScale().z, initial.z);
        // Closing lets the next pass open the book afresh under the other zoom.
        gc.CloseNestedBook();
    }
}

TEST_F(NestedBooks, OpeningShowsTheBookOverTheBoardAndClosingPutsEverythingBack) {
    GameController& gc = Play();
    Sticker::CameraController* camera = Sticker::CameraController::Instance();
    Sticker::MarkController* marks = Sticker::MarkController::Instance();
    LayerHud& hud = engine::GameObject::Create("HUD").AddComponent<LayerHud>();
    Sticker::CurrencyEffectInBoardController* flights = Sticker::CurrencyEffectInBoardController::Instance();
    ASSERT_TRUE(camera && marks && flights && flights->canvas);
    // The HUD, the board's currency flights and the marks draw over the open book.
    auto layers = [&] {
        return std::vector<std::string>{hud.layer, flights->canvas->sortingLayerName, marks->currentSortingLayerName};
    };
    // The board's layers are noted before anything opens and compared again at the end; the open
    // state expects the nested layer three times, once for each entry of layers().
    const std::vector<std::string> board = layers(), overBook(3, GameController::SortingLayerNestedBook);
    int firstClicks = 0, scaledOpen = 0;
    gc.onFirstStickerInteractableClicked.Add([&] { ++firstClicks; });
    // One shared list for both events, so that their order can be checked and not just their
    // number.
    std::vector<std::pair<char, int>> events;
    gc.onNestedBookOpened.Add([&](int i) { events.push_back({'o', i}); });
    gc.onNestedBookClosed.Add([&](int i) { events.push_back({'c', i}); });

    gc.OpenNestedBook(3, [&] { ++scaledOpen; });
    EXPECT_FALSE(gc.isStickerUIInputEnabled) << "the tray waits while the book scales open";
    EXPECT_TRUE(gc.isScalingNestedBook);
    EXPECT_TRUE(Nested(gc, 3)->gameObject().activeSelf());
    EXPECT_EQ(layers(), overBook);
    camera->OnCameraClicked({300, 300});
    camera->OnCameraDragged({300, 900});
    EXPECT_FALSE(camera->IsDragging) << "the board stays put under an open book";
    EXPECT_EQ(scaledOpen, 0);
    app.Seconds(0.3);
    EXPECT_EQ(scaledOpen, 1);
    EXPECT_TRUE(gc.isStickerUIInputEnabled);

    // A second book replaces the first, which closes first.
    gc.OpenNestedBook(1);
    // No frame has run since the second opening, so the first book must be switched off within
    // that call.
    EXPECT_FALSE(Nested(gc, 3)->gameObject().activeSelf());
    EXPECT_EQ(gc.CurrentNestedBook(), Nested(gc, 1));
    EXPECT_EQ(gc.currentNestedBookStickerIndex, 1);
    gc.CloseNestedBook();
    gc.CloseNestedBook();  // none open: nothing
    // Opened and closed without a frame in between, which stops the scaling at its very start; the
    // last check of this test relies on that.
    gc.OpenNestedBook(3);
    gc.CloseNestedBook();
    // Three openings give six entries. The extra close adds none, and 'c' 3 comes before 'o' 1
    // when one book replaces the other.
    EXPECT_EQ(events, (std::vector<std::pair<char, int>>{{'o', 3}, {'c', 3}, {'o', 1}, {'c', 1}, {'o', 3}, {'c', 3}}));
    EXPECT_EQ(firstClicks, 1) << "only the level's first opening";
    // Zero is also a valid sticker index, so this field alone can't tell whether a book is open;
    // CurrentNestedBook() can.
    EXPECT_EQ(gc.currentNestedBookStickerIndex, 0);
    EXPECT_EQ(layers(), board);
    EXPECT_EQ(marks->currentSortingLayerName, GameController::SortingLayerDefault);
    app.Seconds(0.3);
    EXPECT_EQ(Nested(gc, 3)->transform().localScale().x, 0.01f) << "a closed book's scale tween is gone";
}

TEST_F(NestedBooks, ATapOnAPlacedTriggerOpensItsBook) {
    GameController& gc = Play();
    engine::Camera* cam = Sticker::CameraController::Instance()->cam.Get();
    ASSERT_TRUE(cam && gc.frameHooks.getTouchedSticker);
    // The hook takes a screen point, so the sticker's world position goes through the camera
    // first.
    auto tap = [&](int i) { gc.frameHooks.getTouchedSticker(cam->WorldToScreenPoint(gc.GetStickerPosition(i))); };
    // Both restored: 0 opens nothing, 3 its book.
    tap(0);
    EXPECT_EQ(gc.CurrentNestedBook(), nullptr);
    tap(3);
    EXPECT_EQ(gc.CurrentNestedBook(), Nested(gc, 3));
}

TEST_F(NestedBooks, AWindowThatHoldsPlayKeepsThemClosed) {
    GameController& gc = Play();
    bool popup = true;
    // The listener only ever raises the flag, so a hold reported by another listener survives. It
    // reads popup by reference, which lets the test lift the hold later.
    gc.holdsPlay.Add([&](bool& showing) { showing = showing || popup; });
    int scaledOpen = 0;
    gc.OpenNestedBook(3, [&] { ++scaledOpen; });
    app.Seconds(0.5);
    EXPECT_EQ(gc.CurrentNestedBook(), nullptr);
    // A refused opening drops its callback instead of keeping it for later: the count is still
    // just 1 after the successful opening below.
    EXPECT_EQ(scaledOpen, 0);
    EXPECT_TRUE(gc.isStickerUIInputEnabled);
    popup = false;
    gc.OpenNestedBook(3, [&] { ++scaledOpen; });
    app.Seconds(0.5);
    EXPECT_EQ(gc.CurrentNestedBook(), Nested(gc, 3));
    EXPECT_EQ(scaledOpen, 1);
}

// Filled while open, a book colours in and closes by itself: 1 s, the 1.5 s reveal and 0.5 s,
// and 2 s more for a custom finishing sprite, which grows in from its first scale.
struct Completion {
    bool custom;
    int trigger;
    std::vector<int> fill;
    // Seconds from the last filling to the close: 1 + 1.5 + 0.5 = 3, or 5 with the custom sprite's
    // 2 more.
    double closesAt;
};

class NestedBookCompletion : public NestedBooks, public testing::WithParamInterface<Completion> {
protected:
    void SetUp() override {
        // Set before the base fixture starts, so that whatever it sets up already finds the
        // recording device.
        engine::AudioDevice::SetCurrent(&device);
        NestedBooks::SetUp();
    }
    // The device is a member of this class and is destroyed before the base fixture's members, so
    // the global pointer to it must be cleared first.
    void TearDown() override { engine::AudioDevice::SetCurrent(nullptr); }
    // How often the page-complete jingle has started on the level's sound source.
    int Jingles() {
        // Without a sound controller the count is 0, so the later check for exactly 1 is the one
        // that proves the sound source exists.
        Sticker::SoundController* sound = Sticker::SoundController::Instance();
        int n = 0;
        if (sound)
            for (const auto& e : device.Events(sound->gameObject().name(), engine::VoiceChange::Play)) n += e.clip == "complete";
        return n;
    }
    engine::RecordingAudioDevice device;
};

TEST_P(NestedBookCompletion, ClosesTheBookByItself) {
    const Completion& c = GetParam();
    // Sticker 1 is not in this save, so the case with trigger 1 opens its book directly, without a
    // restored trigger.
    GameController& gc = Play(c.custom, {0, 3});
    gc.OpenNestedBook(c.trigger);
    // Lets the book finish scaling open before any slot is filled.
    app.Seconds(0.5);
    Book* nested = gc.CurrentNestedBook();
    ASSERT_EQ(nested, Nested(gc, c.trigger));
    int closes = 0;
    gc.onNestedBookClosed.Add([&](int i) {
        EXPECT_EQ(i, c.trigger);
        ++closes;
    });
    // All pieces go in without a frame between them, so the times below count from one moment.
    for (int i : c.fill) Fill(gc, i);
    EXPECT_TRUE(gc.IsNestedBookRevealing);
    app.Seconds(0.9);
    EXPECT_EQ(Jingles(), 0) << "the jingle waits a second";
    app.Seconds(0.2);
    EXPECT_EQ(Jingles(), 1);
    // 1.1 s have passed, so this stops 0.2 s before the expected close: at 2.8 s for 3, at 4.8 s
    // for 5. The 0.4 s step further down then ends 0.2 s after it.
    app.Seconds(c.closesAt - 1.3);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(nested->gameObject().activeSelf());
    auto* custom = nested->gameObject().GetComponentInChildren<Sticker::CustomNestedCompleteController>(true);
    ASSERT_EQ(custom != nullptr, c.custom);
    if (custom) {
        ASSERT_TRUE(custom->spriteRenderer);
        EXPECT_TRUE(custom->spriteRenderer->gameObject().activeSelf());
        // The sprite began at scale 3, the initialScale set in Play, and must have settled at 1
        // before the book closes.
        EXPECT_NEAR(custom->spriteRenderer->transform().localScale().x, 1, 0.05f);
    }
    app.Seconds(0.4);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(nested->gameObject().activeSelf());
    EXPECT_EQ(gc.CurrentNestedBook(), nullptr);
}

// The first two cases open the same book with the same fillings, so the difference between 3 and 5
// seconds comes from the finishing sprite alone.
INSTANTIATE_TEST_SUITE_P(Books, NestedBookCompletion,
                         testing::Values(Completion{false, 3, {4, 5}, 3}, Completion{true, 3, {4, 5}, 5},
                                         // A book without sticker sets is complete at any filling while open.
                                         Completion{false, 1, {4}, 3}));

}  // namespace
}  // namespace play_test
