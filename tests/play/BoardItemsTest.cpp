// Board items in a loaded level: slots snap only to the dragged piece, an open nested book keeps
// the pieces behind it from answering taps, its close button closes on a press that ends on it,
// and the hint highlight pulses.
#include <algorithm>
#include <optional>

#include "PlayFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "play/items/NestedBookCloseButton.h"
#include "play/items/StickerPiece.h"

namespace play_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::UserData;
using Sticker::Items::StickerPiece;

class BoardItems : public PlayRun {
protected:
    GameController& Play(std::vector<int> saved = {}) {
        // The save has to be written before the game loads, because the level takes its filled
        // slots from it. With no indices this step is skipped.
        if (!saved.empty()) UserData::SaveLevel(LevelMode::Normal, 1, saved, {}, 0);
        Select(LevelMode::Normal, 1);
        GameController& gc = LoadGame();
        app.Frames(2);
        return gc;
    }
    // A piece being dragged, over the given world point.
    StickerPiece& Drag(GameController& gc, int index, engine::Vector3 at) {
        StickerPiece* piece = gc.SpawnStickerPiece(index, false);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a reference.
        EXPECT_NE(piece, nullptr);
        piece->transform().SetPosition(at);
        return *piece;
    }
    // Covers slots 0 to 3 together, so a comparison also shows a neighbour that snapped by
    // mistake.
    std::vector<bool> Snapped() {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i) out.push_back(Slot(i)->IsSnapped);
        return out;
    }
};

TEST_F(BoardItems, SlotsSnapOnlyToTheDraggedPiece) {
    GameController& gc = Play();
    for (int i = 0; i < 4; ++i) gc.Book()->stickerSets[static_cast<std::size_t>(i)].collider->SetEnabled(true);
    const engine::Vector3 slot0 = Slot(0)->transform().position(), slot1 = Slot(1)->transform().position();
    StickerPiece& piece = Drag(gc, 0, slot0);
    // Contacts are noticed when a frame runs, not when the position is set, so each move in this
    // test is followed by one.
    app.Frames(1);
    EXPECT_EQ(Snapped(), (std::vector<bool>{true, false, false, false}));

    // From one slot to the next: only those two change.
    piece.transform().SetPosition(slot1);
    app.Frames(1);
    EXPECT_EQ(Snapped(), (std::vector<bool>{false, true, false, false}));

    // A placed piece (tag "Sticker") neither snaps nor unsnaps.
    piece.gameObject().SetTag(GameController::StickerTag);
    piece.transform().SetPosition(slot0);
    app.Frames(1);
    EXPECT_EQ(Snapped(), (std::vector<bool>{false, true, false, false}));

    // Dragged again over slot 0, then taken away: its collider going leaves the slot.
    piece.gameObject().SetTag(GameController::StickerDraggedTag);
    // The piece already lies over slot 0 from the step before, when its tag kept it from counting.
    // It goes ten units down for a frame and then back, so that the slot sees a fresh arrival.
    piece.transform().SetPosition({slot0.x, slot0.y - 10, 0});
    app.Frames(1);
    piece.transform().SetPosition(slot0);
    app.Frames(1);
    EXPECT_TRUE(Slot(0)->IsSnapped);
    app.engine().Destroy(piece.gameObject());
    app.Frames(1);
    EXPECT_FALSE(Slot(0)->IsSnapped);
}

TEST_F(BoardItems, AnOpenNestedBookDisablesTheFilledCollidersOutsideIt) {
    // The save fills slots 0 and 3 on the board and slot 4 inside the book that belongs to slot 3.
    GameController& gc = Play({0, 3, 4});
    Sticker::Items::Book* nested = gc.Book()->stickerSets[3].nestedBook.Get();
    auto colliderOf = [&](int i) { return Slot(i)->GetStickerPiece()->Collider(); };
    ASSERT_TRUE(colliderOf(0)->enabled() && colliderOf(3)->enabled() && colliderOf(4)->enabled());

    // Opening is staged by hand: the current book and its index are set before the event is
    // raised, so that listeners find them in place.
    gc.currentNestedBook = nested;
    gc.currentNestedBookStickerIndex = 3;
    nested->gameObject().SetActive(true);
    app.Frames(1);  // its slots start and listen
    gc.onNestedBookOpened.Invoke(3);
    EXPECT_FALSE(colliderOf(0)->enabled());
    EXPECT_FALSE(colliderOf(3)->enabled());
    EXPECT_TRUE(colliderOf(4)->enabled());  // inside the open book

    // Completed while open: the trigger turns into its final sprite once.
    Slot(5)->FillStickerSlot();
    gc.CloseNestedBook();
    EXPECT_TRUE(colliderOf(0)->enabled());
    EXPECT_TRUE(colliderOf(3)->enabled());
    EXPECT_TRUE(Slot(3)->GetStickerPiece()->HasTransformedToFinalSprite());
    EXPECT_FALSE(nested->gameObject().activeSelf());
}

TEST_F(BoardItems, TheCloseButtonClosesOnAPressThatEndsOnIt) {
    // The screen size is fixed before the button's world position is projected to pixels, since
    // the injected presses use that result.
    engine::Screen::SetSize(180, 180);
    engine::UiSystem::Install(std::nullopt);
    GameController& gc = Play({0, 3});
    Sticker::Items::Book* nested = gc.Book()->stickerSets[3].nestedBook.Get();
    int closes = 0;
    gc.onNestedBookClosed.Add([&](int index) {
        EXPECT_EQ(index, 3);
        ++closes;
    });
    auto open = [&] {
        gc.currentNestedBook = nested;
        gc.currentNestedBookStickerIndex = 3;
        nested->gameObject().SetActive(true);
        nested->SetCloseButtonEnabled(true);
        app.Frames(1);
    };
    open();
    ASSERT_NE(nested->closeButton.Get(), nullptr);
    const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(nested->closeButton->transform().position());
    const engine::Vector2 on{at.x, at.y}, off{at.x - 40, at.y + 40};

    // Pressed, moved off and released elsewhere: not closed.
    engine::Input::InjectPress(on, 0);
    app.Frames(1);
    engine::Input::InjectMove(off, 0);
    app.Frames(1);
    engine::Input::InjectRelease(off, 0);
    app.Frames(1);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(nested->gameObject().activeSelf());

    // The book is still open after the abandoned press, so it is not opened again here; the count
    // must go from 0 to exactly 1.
    engine::Input::InjectPress(on, 0);
    app.Frames(1);
    engine::Input::InjectRelease(on, 0);
    app.Frames(1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(nested->gameObject().activeSelf());
}

TEST_F(BoardItems, TheHintHighlightAlternatesItsHalvesUntilDisabled) {
    Play();
    Sticker::Items::StickerSlot& slot = *Slot(1);
    slot.ActivateHighlighter();
    std::vector<bool> falling;
    // Samples fall at 0.7, 1.4, 2.1 and 2.8 seconds, in alternate halves of the pulse, so the flag
    // must flip each time, beginning with falling.
    for (int i = 0; i < 4; ++i) {
        app.Seconds(0.7, 0.05f);
        falling.push_back(slot.IsHighlightFalling());
    }
    EXPECT_EQ(falling, (std::vector<bool>{true, false, true, false}));
    ASSERT_NE(slot.HighlighterMaterial(), nullptr);
    EXPECT_EQ(slot.SpriteRenderer()->sharedMaterial(), slot.HighlighterMaterial());
    // The highlight works by replacing the material on the slot's own renderer, so disabling it
    // has to put another material there as well as clear the flag.
    slot.DisableHighlighter();
    EXPECT_NE(slot.SpriteRenderer()->sharedMaterial(), slot.HighlighterMaterial());
    EXPECT_FALSE(slot.IsHighlighting());
}

TEST_F(BoardItems, APlacedStickerPlaysItsSlotsAnimationUnlessStickerAnimationIsOff) {
    for (bool off : {false, true}) {
        SCOPED_TRACE(off ? "animation off" : "animation on");
        // The setting and the edited page are both in place before Play loads the level, since the
        // slots take their animation from them.
        UserData::SetIsStickerAnimationDisabled(off);
        RegisterPage("Items/Normal_1", [](nlohmann::ordered_json& page) {
            page["components"][0]["stickerSets"][0]["animatorController"] = "StickerPlaced";
            page["components"][0]["stickerSets"][1]["animatorController"] = "Nowhere";
        });
        Play({0, 1});
        Sticker::Items::StickerSlot& slot = *Slot(0);
        StickerPiece* piece = slot.GetStickerPiece();
        ASSERT_NE(piece, nullptr);
        auto* animator = piece->gameObject().GetComponent<engine::Animator>();
        // The animation swells the piece and brings it back to 1, so the final scale alone would
        // not tell it from no animation. The peak over 30 frames of 0.02, or 0.6 seconds, does:
        // above 1.15 with animation, 1 without.
        float largest = 0;
        for (int i = 0; i < 30; ++i) {
            app.Frames(1, 0.02f);
            largest = std::max(largest, piece->transform().localScale().x);
        }
        if (off) {
            EXPECT_EQ(slot.GetAnimator(), nullptr);
            EXPECT_TRUE(animator == nullptr || animator->currentState() != "Placed");
            EXPECT_TRUE(slot.SpriteRenderer()->enabled());
            EXPECT_FLOAT_EQ(largest, 1);
        } else {
            // The slot keeps the controller on a disabled animator and lends it to the piece.
            ASSERT_NE(slot.GetAnimator(), nullptr);
            EXPECT_FALSE(slot.GetAnimator()->enabled());
            ASSERT_NE(animator, nullptr);
            EXPECT_EQ(animator->runtimeAnimatorController(), slot.GetAnimator()->runtimeAnimatorController());
            EXPECT_EQ(animator->currentState(), "Placed");
            EXPECT_GT(largest, 1.15f);
            EXPECT_FLOAT_EQ(piece->transform().localScale().x, 1);
            // Here the sticker is drawn by the piece's sprite, with the piece's mesh and the
            // slot's own sprite both off. With animation off, the slot's sprite stays on instead.
            EXPECT_FALSE(slot.SpriteRenderer()->enabled());
            EXPECT_FALSE(piece->IsMeshEnabled());
            EXPECT_TRUE(piece->IsSpriteEnabled());
        }
        // A controller that cannot be had leaves its slot without animation.
        EXPECT_EQ(Slot(1)->GetAnimator(), nullptr);
        EXPECT_TRUE(Slot(1)->SpriteRenderer()->enabled());
        // The second pass loads the same level, so the first scene and its saved progress are
        // cleared away before the loop comes round.
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
        Vemo::SecurePrefs::ClearForLevelProgress(LevelMode::Normal.id);
    }
}

TEST_F(BoardItems, APlacedPieceTurnsItsOutlineOffAndTheBoardCameraDrawsOutlines) {
    GameController& gc = Play();
    StickerPiece* piece = gc.SpawnStickerPiece(3, false);
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece->Highlighter(), nullptr);
    // Switched on by hand first, so that the check further down proves that
    // SetStickerPieceOnFilled turned it off.
    piece->Highlighter()->SetHighlighted(true);
    piece->transform().SetParent(&Slot(3)->transform(), true);
    piece->SetStickerPieceOnFilled(gc.Book()->stickerSets[3].color);
    EXPECT_FALSE(piece->Highlighter()->highlighted());
    auto* camera = engine::GameObject::Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<engine::OutlineHighlightManager>(), nullptr);
}

}  // namespace
}  // namespace play_test
