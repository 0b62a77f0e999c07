// The "Game" scene from the selected level's stage record to play: set-up timing, the wrapped
// record of a Normal level past its chapter, edit mode, a page that cannot be built, the next
// level, the board's borders and the nested books' sorting.
#include <algorithm>
#include <limits>

#include "PlayFixture.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "engine/content/DownloadableContent.h"

namespace play_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::Tuning;
using Sticker::UserData;

TEST_F(PlayRun, NormalOneSetsUpInTheFirstFrameAndStartsPlayInTheSecond) {
    Select(LevelMode::Normal, 1);
    GameController& gc = LoadGame();
    EXPECT_FALSE(gc.isInit);
    app.Frames(1);
    EXPECT_TRUE(gc.isInit);
    ASSERT_NE(gc.Book(), nullptr);
    EXPECT_EQ(gc.Book()->gameObject().name(), "Normal_1");
    EXPECT_EQ(gc.MaxPlacedStickersCount, 5);  // six slots, one build sticker
    EXPECT_FALSE(gc.HasSimulationStarted);
    EXPECT_FALSE(Tuning::GetInstance().InitGameOver);
    app.Frames(1);
    EXPECT_TRUE(gc.HasSimulationStarted);
    EXPECT_TRUE(Tuning::GetInstance().InitGameOver);
    EXPECT_TRUE(gc.IsFirstTimePlayLevel);
    ASSERT_NE(gc.Metadata, nullptr);
    EXPECT_EQ(gc.Metadata->levelNumber, 1);
}

TEST_F(PlayRun, ANormalLevelPastItsChapterBuildsTheWrappedRecordAndKeepsItsNumber) {
    Select(LevelMode::Normal, 7);  // the chapter has 6 levels
    GameController& gc = LoadGame();
    app.Frames(2);
    ASSERT_NE(gc.Book(), nullptr);
    // The stage record names its item; the first record's page was built.
    EXPECT_EQ(gc.Book()->gameObject().name(), "Normal_1");
    EXPECT_EQ(gc.CurrentLevel, 7);
    EXPECT_EQ(Kvt::Level::GetSelected(LevelMode::Normal.id), 7);
    EXPECT_EQ(Sticker::Glimmerfold_UserProfile::GetInstance().LastGameLevelMode(), "normal");
    EXPECT_EQ(Sticker::Glimmerfold_UserProfile::GetInstance().LastGameLevelIndex(), 7);
    EXPECT_TRUE(Tuning::GetInstance().InitGameOver);
}

TEST_F(PlayRun, EditModeNeverInitialises) {
    auto& app_ = engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
    app_.SetIsEditMode(true);
    Select(LevelMode::Normal, 1);
    GameController& gc = LoadGame();
    app.Frames(5);
    EXPECT_FALSE(gc.isInit);
    EXPECT_EQ(gc.Book(), nullptr);
    EXPECT_FALSE(Tuning::GetInstance().InitGameOver);
}

TEST_F(PlayRun, AMissingTemplateLeavesForTheMenuWithProgressUntouched) {
    // Normal 2's shipped template cannot be read; Normal 5's is not shipped and the content
    // server refuses the connection.
    engine::ContentSettings offline = engine::DownloadableContent::Instance().Settings();
    offline.url = "http://127.0.0.1:9/";
    ASSERT_TRUE(engine::DownloadableContent::Instance().Configure(offline));
    engine::Resources::RegisterTemplate("Items/Normal_2", nullptr);
    for (auto [level, logged] : {std::pair{2, "no template \"Items/Normal_2\""}, {5, "Items/Normal_5\", shipped or downloadable"}}) {
        SCOPED_TRACE(level);
        int menuLoads = 0;
        engine::SceneManager::Register("Menu", [&](engine::Scene&) { ++menuLoads; });
        Select(LevelMode::Normal, level);
        UserData::SaveLevel(LevelMode::Normal, level, {0, 1}, {1, 2, -20}, 7);
        const std::string before = UserData::LoadLevel(LevelMode::Normal, level).ToJson();
        LoadGame();
        ASSERT_TRUE(app.StepUntil([&] { return menuLoads == 1; }));
        EXPECT_TRUE(app.log().Contains(logged));
        EXPECT_EQ(UserData::LoadLevel(LevelMode::Normal, level).ToJson(), before);
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
    }
}

TEST_F(PlayRun, PauseIsAFlagAndLeavesATutorialsInputAlone) {
    Select(LevelMode::Normal, 1);
    GameController& gc = LoadGame();
    app.Frames(2);
    std::vector<bool> countdown;
    Sticker::Events::STARTGAMETIME().Add([&](bool on) { countdown.push_back(on); });
    gc.PauseInVideo();
    gc.PauseGame();
    EXPECT_TRUE(gc.IsGamePaused());
    EXPECT_FALSE(gc.isStickerUIInputEnabled || gc.isTouchStickerInputEnabled);
    gc.UnPauseInVideo();
    EXPECT_FALSE(gc.IsGamePaused());
    EXPECT_TRUE(gc.isStickerUIInputEnabled && gc.isTouchStickerInputEnabled);
    EXPECT_EQ(countdown, (std::vector<bool>{false, true}));

    // The book tutorial set its own input: pausing and resuming leave it as it is.
    gc.IsTutorialRunning = true;
    gc.isStickerUIInputEnabled = false;
    gc.isTouchStickerInputEnabled = true;
    gc.PauseGame();
    EXPECT_TRUE(gc.IsGamePaused() && gc.IsPauseHandGestureAndPowerUpRedirect);
    EXPECT_TRUE(gc.isTouchStickerInputEnabled);
    gc.UnpauseGame();
    EXPECT_FALSE(gc.IsGamePaused() || gc.IsPauseHandGestureAndPowerUpRedirect);
    EXPECT_FALSE(gc.isStickerUIInputEnabled);
}

TEST(NextLevel, FirstIncompleteAfterThenBefore) {
    struct Case {
        std::vector<int> incomplete;
        int expected;
    } cases[] = {
        {{2, 3, 4}, 2},  // 1 and 6..8 complete, 2 is not: after 5 all done, so the first before
        {{2, 7}, 7},
        {{5}, -1},       // only the current level itself
        {{}, -1},
    };
    for (const Case& c : cases) {
        auto completed = [&](std::int64_t level) {
            return std::find(c.incomplete.begin(), c.incomplete.end(), level) == c.incomplete.end();
        };
        EXPECT_EQ(GameController::NextIncompleteLevel(5, 8, completed), c.expected);
    }
    EXPECT_EQ(GameController::NextIncompleteLevel(std::numeric_limits<std::int64_t>::max(), 8,
                                                  [](std::int64_t l) { return l != 3; }),
              3);
}

TEST_F(PlayRun, NextLevelNumberReadsSavedProgress) {
    // Completed: as many saved stickers as the metadata counts (levels 1..6 have 6, 8, 10, 12, 8, 9).
    for (int level : {1, 3, 4, 5, 6}) {
        std::vector<int> all(static_cast<std::size_t>(level == 6 ? 9 : level == 5 ? 8 : 4 + 2 * level));
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        UserData::SaveLevel(LevelMode::Normal, level, all, {}, 0);
    }
    Select(LevelMode::Normal, 3);
    GameController& gc = LoadGame();
    app.Frames(2);
    EXPECT_EQ(gc.NextLevelNumber, 2);
}

TEST_F(PlayRun, BordersFollowThePictureAndTheWidth) {
    struct Case {
        float width;
        bool strips;
        float expected;
    } cases[] = {{0, false, 8}, {-1, false, 8}, {0.5f, false, 0.5f}, {0.5f, true, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        RegisterPage("Items/Normal_1", [&](auto& json) {
            json["components"][0]["bookData"]["borderWidth"] = c.width;
            if (c.strips) json["components"][0]["content"]["comicStrips"] = {{{"section", "a"}, {"unlockAt", 0}}};
        });
        Select(LevelMode::Normal, 1);
        GameController& gc = LoadGame();
        app.Frames(1);
        const auto& borders = gc.BorderList();
        ASSERT_EQ(borders.size(), c.strips ? 4u : 5u);
        const float b = c.expected;
        // The picture is 8 x 10 around the page's centre; the page's highest order is its stored 2.
        auto top = borders[0]->transform().position();
        EXPECT_FLOAT_EQ(top.y, 5 + b / 2);
        EXPECT_FLOAT_EQ(top.z, 0.5f);
        EXPECT_FLOAT_EQ(borders[0]->size.x, 8 + 2 * b);
        EXPECT_FLOAT_EQ(borders[0]->size.y, b);
        EXPECT_FLOAT_EQ(borders[1]->transform().position().y, -5 - b / 2);
        EXPECT_FLOAT_EQ(borders[2]->transform().position().x, -4 - b / 2);
        EXPECT_FLOAT_EQ(borders[3]->transform().position().x, 4 + b / 2);
        EXPECT_FLOAT_EQ(borders[3]->size.y, 10 + 2 * b);
        EXPECT_EQ(borders[0]->sortingOrder, 3);
        if (!c.strips) {
            EXPECT_EQ(borders[4]->sortingOrder, 4);
            EXPECT_FLOAT_EQ(borders[4]->size.x, 8);
        }
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
    }
}

TEST_F(PlayRun, NestedBooksSortAboveTheMainPageOnTheirOwnLayer) {
    Select(LevelMode::Normal, 1);
    GameController& gc = LoadGame();
    app.Frames(1);
    Sticker::Items::Book* nested = gc.Book()->stickerSets[3].nestedBook.Get();
    ASSERT_NE(nested, nullptr);
    EXPECT_FALSE(nested->gameObject().activeSelf());
    // The main page's highest order is 2 in its data when the nested books are sorted.
    EXPECT_EQ(nested->Backgrounds()[0]->GetSortingOrder(), 3);
    EXPECT_EQ(Slot(4)->SpriteRenderer()->sortingOrder, 1 + 3);
    EXPECT_EQ(nested->nestedForeignStickers[0]->sortingOrder, 1 + 3);
    EXPECT_EQ(Slot(4)->BookParent(), nested);
    EXPECT_EQ(Slot(0)->BookParent(), gc.Book());
    for (auto* r : nested->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        EXPECT_EQ(r->sortingLayerName, "NestedBook") << r->gameObject().name();
    for (auto* r : gc.Book()->Backgrounds()[0]->gameObject().GetComponents<engine::SpriteRenderer>())
        EXPECT_EQ(r->sortingLayerName, "Default");
    // Books on their plane, the main picture 10 behind it, nested pictures on it.
    EXPECT_FLOAT_EQ(gc.Book()->transform().localPosition().z, 40);
    EXPECT_FLOAT_EQ(gc.Book()->Backgrounds()[0]->transform().localPosition().z, 10);
    EXPECT_FLOAT_EQ(nested->Backgrounds()[0]->transform().localPosition().z, 0);
    EXPECT_EQ(nested->StickerTrigger(), Slot(3));
}

}  // namespace
}  // namespace play_test
