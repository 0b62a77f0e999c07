// Comic strips on a page of the tray fixture: each strip is a section of slots with a cover, its
// own picture, a "placed/unlockAt" label and a frame.
#include <string>
#include <vector>

#include "PlacementFixture.h"
#include "engine/Time.h"
#include "play/AuthoringComponents.h"
#include "play/ComicStripController.h"
#include "play/RevealController.h"
#include "play/SoundController.h"
#include "play/items/Background.h"

namespace play_test {
namespace {

using Sticker::ComicStripController;

// One strip to build. The sticker ranges of a page's strips should join up without gaps or
// overlaps: a gap leaves slots with no section, and in an overlap the later strip's section wins.
struct StripSpec {
    std::string section;
    int unlockAt;
    int first, count;  // its stickers: first .. first + count - 1
};

// Builds pages with strips, places stickers through the game controller and reads back what a
// strip shows. The page has to be registered with StripPage before Start loads the level, and
// Strip works only after that, as it searches the running stage.
class ComicStrips : public TrayRun {
protected:
    // A row page with one strip per entry, in order; each strip's picture is 8 x 2 units at y 4 - 3k.
    void StripPage(const std::vector<StripSpec>& strips) {
        // The page is as long as the furthest range needs: ranges 0-11, 12-25 and 26-29 give n =
        // 30.
        int n = 0;
        for (const auto& s : strips) n = std::max(n, s.first + s.count);
        Page(n, {}, [&](nlohmann::ordered_json& j) {
            // A strip is described in three places that must agree: its entry in this list, the
            // section written on each of its slots, and the object that the entry's path leads to.
            auto& list = j["components"][0]["content"]["comicStrips"];
            nlohmann::ordered_json group = {{"name", "Strips"}, {"children", nlohmann::ordered_json::array()}};
            for (std::size_t k = 0; k < strips.size(); ++k) {
                const StripSpec& s = strips[k];
                // Components find each other by path from the page root, so `at` must match the
                // names given to the group and to the strip's object below.
                const std::string name = "Strip_" + s.section, at = "Strips/" + name;
                list.push_back({{"section", s.section}, {"unlockAt", s.unlockAt}, {"comicStripController", at}});
                for (int i = s.first; i < s.first + s.count; ++i)
                    j["children"][1]["children"][i]["components"][2]["section"] = s.section;
                // Cover and picture differ only in name and sorting order: 2 for the cover and 1
                // for the picture, so a shown cover lies over its picture.
                auto layer = [](const char* layerName, int order) {
                    return nlohmann::ordered_json{{"name", layerName},
                                                  {"components",
                                                   {{{"type", "SpriteRenderer"}, {"sortingOrder", order}},
                                                    {{"type", "Sticker.Items.Background"}}}}};
                };
                group["children"].push_back(
                    {{"name", name},
                     {"position", {0, 4 - 3.0f * static_cast<float>(k), 0}},
                     {"components",
                      {{{"type", "Sticker.RevealController"}},
                       {{"type", "Sticker.ComicStripController"},
                        {"worldCanvas", at + "/Canvas"},
                        {"textProgress", at + "/Canvas/Text"},
                        {"progressBar", at + "/Canvas/Bar"},
                        {"stripLockedBackgrounds", {at + "/Cover"}},
                        {"stripCompleteBackgrounds", {at + "/Picture"}},
                        {"revealController", at},
                        {"spriteBorderBlack", at + "/Frame"}}}},
                     {"children",
                      {layer("Cover", 2), layer("Picture", 1),
                       {{"name", "Canvas"},
                        {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"renderMode", 2}}}},
                        {"children",
                         {{{"name", "Text"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}},
                          {{"name", "Bar"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Slider"}}}}}}}},
                       {{"name", "Frame"}, {"active", false}, {"components", {{{"type", "SpriteRenderer"}}}}}}}});
            }
            // Appended at the end, so the page's own children keep their indexes.
            j["children"].push_back(group);
        });
    }

    // Inactive objects are searched too. A miss records a failure and hands back an empty
    // controller, because the function must return a reference and gtest's ASSERT macros work only
    // in functions returning void.
    ComicStripController& Strip(const std::string& section) {
        auto* gc = Sticker::GameController::Instance();
        for (auto* s : gc->stage->gameObject().GetComponentsInChildren<ComicStripController>(true))
            if (s->comicStrip.section == section) return *s;
        ADD_FAILURE() << "no strip " << section;
        static ComicStripController none;
        return none;
    }
    // Index 0 is enough here and below, since StripPage gives a strip exactly one cover and one
    // picture. activeSelf is the object's own switch, whatever its parents' state.
    static bool CoverShown(ComicStripController& s) { return s.stripLockedBackgrounds[0]->gameObject().activeSelf(); }
    static bool PictureShown(ComicStripController& s) { return s.stripCompleteBackgrounds[0]->gameObject().activeSelf(); }
    static float Reveal(ComicStripController& s) {
        // What the picture is drawn with.
        const auto& m = s.stripCompleteBackgrounds[0]->Renderer()->sharedMaterial();
        // Without a material the result is -1, outside the 0 to 1 range of the reveal, so it can't
        // pass for a picture that is partly or fully coloured.
        return m ? m->GetFloat(Sticker::Items::Background::kReveal) : -1;
    }
    // Puts sticker i on its slot as a placement does, without the drag.
    void PlaceAt(Sticker::GameController& gc, int i) {
        Sticker::Items::StickerPiece* piece = gc.SpawnStickerPiece(i, false);
        // A failed ASSERT leaves only this helper; the calling test carries on without the sticker
        // placed.
        ASSERT_NE(piece, nullptr);
        gc.SetStickerSlotToFilled(*piece, i, false);
    }
    std::vector<std::string> Jingles() {
        std::vector<std::string> out;
        for (const auto& e : device.Events()) {
            // rfind with position 0 tests for a prefix, so any clip whose name begins with
            // "complete" is listed, once per time it was played since the device was last cleared.
            if (e.kind == engine::VoiceChange::Play && e.clip.rfind("complete", 0) == 0) out.push_back(e.clip);
        }
        return out;
    }
};

TEST_F(ComicStrips, AStripUnlocksOnTheLevelsPlacedCountAndCountsItOnItsLabel) {
    // Thresholds 0, 10 and 25 on a page of 30 keep one strip open from the start, open one during
    // the test and leave the last locked.
    StripPage({{"a", 0, 0, 12}, {"b", 10, 12, 14}, {"c", 25, 26, 4}});
    Sticker::GameController& gc = Start();
    ComicStripController &a = Strip("a"), &b = Strip("b"), &c = Strip("c");
    // Unlocked at set-up with nothing placed: no cover, stickers shown, no label.
    EXPECT_TRUE(a.isUnlocked);
    EXPECT_FALSE(CoverShown(a));
    EXPECT_FALSE(a.worldCanvas->gameObject().activeSelf());
    EXPECT_TRUE(Slot(0)->gameObject().activeSelf());
    EXPECT_TRUE(CoverShown(b));
    EXPECT_FALSE(PictureShown(b));
    EXPECT_FALSE(Slot(12)->gameObject().activeSelf());
    EXPECT_TRUE(c.isLastComicStrip);
    EXPECT_FALSE(b.isLastComicStrip);

    for (int i = 0; i < 3; ++i) PlaceAt(gc, i);
    // Both locked strips show the same level-wide count, each against its own threshold: 3 of 10
    // fills the bar to 0.3.
    EXPECT_EQ(b.textProgress->text, "3/10");
    EXPECT_FLOAT_EQ(b.progressBar->value(), 0.3f);
    EXPECT_EQ(c.textProgress->text, "3/25");
    // The strip's own stickers do not count towards its unlocking: the tenth placed anywhere does.
    for (int i = 3; i < 9; ++i) PlaceAt(gc, i);
    // Nine are placed, one short of the threshold.
    EXPECT_TRUE(CoverShown(b));
    PlaceAt(gc, 9);
    EXPECT_TRUE(b.isUnlocked);
    EXPECT_FALSE(CoverShown(b));
    EXPECT_TRUE(PictureShown(b));
    EXPECT_FALSE(b.worldCanvas->gameObject().activeSelf());
    EXPECT_TRUE(Slot(12)->gameObject().activeSelf());
    EXPECT_FALSE(c.isUnlocked);
    EXPECT_EQ(c.textProgress->text, "10/25");
    EXPECT_FALSE(Slot(26)->gameObject().activeSelf());
    // Unlike the label, this field counts a strip's own stickers: all ten went to the first strip.
    EXPECT_EQ(a.placedStickersCount, 10);
    EXPECT_EQ(b.placedStickersCount, 0);
}

TEST_F(ComicStrips, AStripsLastStickerPausesWhileItsPictureIsColouredAndTheLastOneLeavesAWonLevelPaused) {
    StripPage({{"a", 0, 0, 2}, {"b", 0, 2, 2}});
    Sticker::GameController& gc = Start();
    ComicStripController &a = Strip("a"), &b = Strip("b");
    PlaceAt(gc, 0);
    EXPECT_FALSE(gc.IsGamePaused());
    PlaceAt(gc, 1);
    EXPECT_TRUE(gc.IsGamePaused());
    EXPECT_TRUE(Jingles().empty()) << "only the last strip plays the double jingle";
    // 1.5 s falls after the framing and inside the reveal, so the value must lie strictly between
    // 0 and 1. The further 0.7 s, 2.2 s in total, is enough to finish it and lift the pause.
    app.Seconds(1.5f);
    EXPECT_TRUE(gc.IsGamePaused()) << "framing 1 s, then the reveal";
    EXPECT_GT(Reveal(a), 0);
    EXPECT_LT(Reveal(a), 1);
    app.Seconds(0.7f);
    EXPECT_FALSE(gc.IsGamePaused());
    EXPECT_FLOAT_EQ(Reveal(a), 1);

    PlaceAt(gc, 2);
    PlaceAt(gc, 3);
    EXPECT_TRUE(gc.HasSimulationCompleted);
    app.Frames(1);
    // Exactly one entry for the whole run also proves that the first strip added none later on.
    EXPECT_EQ(Jingles(), (std::vector<std::string>{"complete2x"}));
    // Longer than the 2.2 s that sufficed for the first strip, so a pause still in force
    // afterwards is not just the reveal running.
    app.Seconds(3);
    EXPECT_FLOAT_EQ(Reveal(b), 1);
    // The win switched the board off; the strip's end must not hand it back.
    EXPECT_TRUE(gc.IsGamePaused());
    EXPECT_FALSE(gc.isTouchStickerInputEnabled);
}

TEST_F(ComicStrips, RestoredStripsAreColouredAtOnceWithoutPauseOrJingle) {
    struct Case {
        const char* what;
        std::vector<int> saved;
        bool aComplete, bComplete;
    } cases[] = {
        {"the first strip filled", {0, 1}, true, false},
        {"part of a strip", {0}, false, false},
        {"the whole level", {0, 1, 2, 3}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The save has to exist before Start, which restores it. Three saved stickers would be
        // enough to open the second strip.
        Sticker::UserData::SaveLevel(Sticker::LevelMode::Normal, 1, c.saved, {0, 0, -20}, 9);
        StripPage({{"a", 0, 0, 2}, {"b", 3, 2, 2}});
        // Drops the sounds of the previous case, so that the jingle check sees only this restore.
        device.Clear();
        Sticker::GameController& gc = Start();
        ComicStripController &a = Strip("a"), &b = Strip("b");
        // Read before any frame is run: a restored strip must be fully coloured straight after
        // loading, with no animation.
        EXPECT_EQ(Reveal(a) == 1, c.aComplete);
        EXPECT_EQ(Reveal(b) == 1, c.bComplete);
        // The saved size serves as the expected count only when the first strip is incomplete, and
        // in that case the single saved sticker is its own.
        EXPECT_EQ(a.placedStickersCount, c.aComplete ? 2 : static_cast<int>(c.saved.size()));
        if (c.bComplete) EXPECT_FALSE(CoverShown(b));
        EXPECT_FALSE(gc.IsGamePaused());
        // Gives a jingle started by a later frame the chance to show up before the check.
        app.Frames(2);
        EXPECT_TRUE(Jingles().empty());
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
    }
}

TEST_F(ComicStrips, EachStripIsFramedInBlackOverItsPictureAndThePageHasNoFrameOfItsOwn) {
    StripPage({{"a", 0, 0, 2}, {"b", 5, 2, 2}});
    Sticker::GameController& gc = Start();
    for (const char* section : {"a", "b"}) {
        ComicStripController& s = Strip(section);
        engine::SpriteRenderer* frame = s.BlackBorder();
        ASSERT_NE(frame, nullptr) << section;
        const engine::Vector3 picture = s.stripCompleteBackgrounds[0]->transform().position();
        EXPECT_NEAR(frame->transform().position().x, picture.x, 1e-4) << section;
        EXPECT_NEAR(frame->transform().position().y, picture.y, 1e-4) << section;
        EXPECT_FLOAT_EQ(frame->transform().position().z, 0.5f) << section;
        // The width equals the picture's 8 units, but the height of 10 is not the picture's 2.
        EXPECT_NEAR(frame->size.x, 8, 1e-4) << section;
        EXPECT_NEAR(frame->size.y, 10, 1e-4) << section;
        EXPECT_EQ(frame->sortingOrder, gc.GetHighSortingOrder() + 2) << section;
    }
    // The strips' black frames are recognised by their sorting order, so no border in the page's
    // own list may use it.
    for (auto& border : gc.BorderList()) EXPECT_NE(border->sortingOrder, gc.GetHighSortingOrder() + 2);
    // Covers and the pictures over the base are what the depth bands move.
    EXPECT_EQ(gc.comicStripBackgrounds.size(), 2u);
}

TEST_F(ComicStrips, TheEditorsComponentsOnAPageKeepTheirValuesAndChangeNothingInPlay) {
    Page(3, {}, [](nlohmann::ordered_json& j) {
        // Pushed behind the existing components, because the book's content is reached as
        // component 0.
        j["components"].push_back({{"type", "Sticker.BookCompiler"}, {"folderName", "Pages/Fixture"}, {"bookTitle", "Fixture"}});
        j["components"].push_back({{"type", "Sticker.NestedBookCompiler"}});
        j["components"].push_back({{"type", "Sticker.HardModeCompiler"}});
    });
    Sticker::GameController& gc = Start();
    auto* compiler = gc.stage->gameObject().GetComponentInChildren<Sticker::BookCompiler>(true);
    ASSERT_NE(compiler, nullptr);
    EXPECT_EQ(compiler->folderName, "Pages/Fixture");
    EXPECT_EQ(compiler->bookTitle, "Fixture");
    // Not set in the page above, so this checks the component's default.
    EXPECT_TRUE(compiler->generateStickerNumber);
    EXPECT_EQ(gc.MaxPlacedStickersCount, 3);
    PlaceAt(gc, 0);
    EXPECT_EQ(gc.PlacedStickersCount, 1);
}

}  // namespace
}  // namespace play_test
