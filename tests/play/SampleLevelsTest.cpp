// Every sample level as the player gets it: the "Game" scene builds the level's own page from its
// stage record (shipped, or downloaded from the content server for Normal 5), with one slot per
// sticker of the template and as many stickers to place as the metadata counts.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/DownloadController.h"
#include "app/LevelMode.h"
#include "app/UserData.h"
#include "app/meta/DailyChallengesController.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/DownloadableContent.h"
#include "engine/ui/UiSystem.h"
#include "foundation/corvel/CorvelTypes.h"
#include "foundation/kvt/Chapter.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/SecurePrefs.h"
#include "play/ComicStripController.h"
#include "play/CustomNestedCompleteController.h"
#include "play/GameController.h"
#include "play/items/StickerPiece.h"
#include "play/items/Book.h"
#include "play/items/StickerSlot.h"
#include "play/ui/StickerUI.h"
#include "support/DevServer.h"
#include "support/TestEngine.h"

namespace {

using Sticker::GameController;
using Sticker::LevelMode;

struct SampleLevel {
    // A pointer to one of the shared mode objects. The board check compares it by address to tell
    // the Daily levels from the others.
    const LevelMode* mode;
    int level;
    const char* metadata;  // its title names the template
};

// Normal 5 is left out because its page does not ship. It has a test of its own with a content
// server.
const SampleLevel kShipped[] = {
    {&LevelMode::Normal, 1, "Metadata/Normals/level_1"},     {&LevelMode::Normal, 2, "Metadata/Normals/level_2"},
    {&LevelMode::Normal, 3, "Metadata/Normals/level_3"},     {&LevelMode::Normal, 4, "Metadata/Normals/level_4"},
    {&LevelMode::Normal, 6, "Metadata/Normals/level_6"},
    {&LevelMode::Premium, 1, "Metadata/Premiums/level_1"},   {&LevelMode::Premium, 2, "Metadata/Premiums/level_2"},
    {&LevelMode::Collection, 1, "Metadata/Collections/level_1"}, {&LevelMode::Daily, 1, "Metadata/Dailies/level_1"},
    {&LevelMode::Daily, 2, "Metadata/Dailies/level_2"},      {&LevelMode::Daily, 3, "Metadata/Dailies/level_3"},
    {&LevelMode::Hard, 1, "Metadata/Hards/level_1"},         {&LevelMode::Hard, 2, "Metadata/Hards/level_2"},
    {&LevelMode::Vip, 1, "Metadata/Vips/level_1"},           {&LevelMode::Premium, 3, "Metadata/Premiums/level_3"},
};

// The calendar day the Daily levels are played on; their progress is stored under it.
constexpr int kDailyDay = 20500;

nlohmann::json ReadJson(const std::string& text) { return nlohmann::json::parse(text); }

// Needs a living TestEngine. Types are registered before a scene is loaded, since pages name their
// components by type, and the preferences are ready before progress is saved or read.
void StartRun() {
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    Corvel::RegisterTypes();
    GameController::RegisterTypes();
    GameController::SetSortingLayers();
    Vemo::SecurePrefs::Init();
    // Only the first entry spells out std::pair. The others are brace lists that take their type
    // from it, so the first one has to keep it.
    for (auto [mode, chapter] : {std::pair{&LevelMode::Normal, "Chapters/Normal"}, {&LevelMode::Premium, "Chapters/Premium"},
                                 {&LevelMode::Collection, "Chapters/Collection"}, {&LevelMode::Daily, "Chapters/Daily"},
                                 {&LevelMode::Hard, "Chapters/Hard"}, {&LevelMode::Vip, "Chapters/Vip"}})
        mode->AssignChapter(Kvt::Chapter::Load(chapter));
}

// Builds the level in the "Game" scene and compares the board with the template's page data.
void ExpectBoardOf(testing_support::TestEngine& run, const SampleLevel& level, const nlohmann::json& page) {
    // The type and level are selected before the scene loads, because the game scene builds
    // whichever level is selected at that time. A failed ASSERT in this function returns to the
    // caller, which then goes on with its own checks.
    Kvt::Level::SetSelectedType(level.mode->id);
    Kvt::Level::Select(level.mode->id, level.level);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game", engine::LoadSceneMode::Additive));
    GameController* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    // The slots and counts are filled during set-up, so nothing is compared until the simulation
    // has started.
    ASSERT_TRUE(run.StepUntil([gc] { return gc->HasSimulationStarted; }));

    auto meta = ReadJson(*engine::Resources::LoadText(level.metadata));
    ASSERT_NE(gc->Book(), nullptr);
    EXPECT_EQ(gc->Book()->gameObject().name(), page.at("name"));
    // Takes the first component of the page data as the one that holds the sticker sets. A page
    // that lists another component first would throw here.
    const auto& sets = page.at("components").at(0).at("stickerSets");
    // Asserted and not just expected, because the loop below indexes both lists with the same i.
    ASSERT_EQ(gc->stickerSlotsList.size(), sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i) {
        Sticker::Items::StickerSlot* slot = gc->stickerSlotsList[i].Get();
        ASSERT_NE(slot, nullptr) << i;
        // A nested book's slot path starts with its book's.
        const std::string path = sets[i].at("stickerSlot");
        EXPECT_TRUE(path.ends_with("Slots/" + slot->gameObject().name())) << path;
        // A slot's index is its position in the page's list of sets, and slots inside nested books
        // are numbered in that same list.
        EXPECT_EQ(slot->StickerIndex(), static_cast<int>(i));
        EXPECT_TRUE(slot->OutlineSprite() && slot->ColoredSprite()) << i;
        // Placing: the build sticker is on its slot. Peeling: the sticker peeled that day is done.
        const bool done = level.mode == &LevelMode::Daily ? i == 0 : sets[i].at("isBuildSticker").get<bool>();
        EXPECT_EQ(slot->IsFilled(), done) << i;
    }
    if (level.mode == &LevelMode::Daily) {
        // The peel mechanic counts every sticker; the one saved for the day is peeled already.
        EXPECT_EQ(gc->MaxPlacedStickersCount, static_cast<int>(sets.size()));
        // Sticker 0 is the one saved for the day. Peeled stickers count as placed in this
        // mechanic.
        EXPECT_EQ(gc->PlacedStickersCount, 1);
    } else {
        // The metadata counts only what the player has to place, so build stickers are in neither
        // number, although their slots are filled.
        EXPECT_EQ(gc->MaxPlacedStickersCount, meta.at("stickerCount").get<int>());
        EXPECT_EQ(gc->PlacedStickersCount, 0);
    }
    // Missing metadata gives 0, which matches no level in the tables, so the check fails without
    // touching a null pointer.
    EXPECT_EQ(gc->Metadata ? gc->Metadata->levelNumber : 0, level.level);
}

TEST(SampleLevelsTest, EveryShippedLevelBuildsItsPageInTheGameScene) {
    for (const SampleLevel& level : kShipped) {
        SCOPED_TRACE(level.metadata);
        // A new engine for each level, so that one level's scene objects do not reach the next.
        testing_support::TestEngine run;
        StartRun();
        auto& daily = engine::GameObject::Create("Daily").AddComponent<Sticker::DailyChallengesController>();
        // The day is chosen before the level loads, since Daily progress is looked up by day. The
        // save below is made for the other modes too, where the board check still expects nothing
        // placed.
        daily.SetSelectedUnixDays(kDailyDay);
        // Saved for the day, not for the level's number.
        Sticker::UserData::SaveLevel(LevelMode::Daily, kDailyDay, {0}, {}, 0);
        auto meta = ReadJson(*engine::Resources::LoadText(level.metadata));
        std::string name = meta.at("title");
        // A template is named after the level's title with underscores for spaces, so a title like
        // "Big Tree" would look for Big_Tree.
        for (char& c : name)
            if (c == ' ') c = '_';
        auto text = engine::Resources::LoadText(GameController::kItemsFolder + name);
        // Stops before the text is dereferenced, and the message names the template that was not
        // found.
        ASSERT_TRUE(text) << name;
        ExpectBoardOf(run, level, ReadJson(*text));
        // The board could also be compared against a fallback page. The log shows whether the
        // level's template was missing.
        EXPECT_FALSE(run.log().Contains("no template"));
    }
}

TEST(SampleLevelsTest, NormalTwosFirstStickerIsOfferedWithItsOwnCellsBadge) {
    testing_support::TestEngine run;
    StartRun();
    // This test looks at the tray's cells, so it installs the UI system, which the board-only
    // tests do without.
    engine::UiSystem::Install(std::nullopt);
    Kvt::Level::SetSelectedType(LevelMode::Normal.id);
    Kvt::Level::Select(LevelMode::Normal.id, 2);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game", engine::LoadSceneMode::Additive));
    GameController* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(run.StepUntil([gc] { return gc->HasSimulationStarted; }));
    // Gives the tray time to show its first cell before its contents are read.
    run.Seconds(0.5);
    Sticker::UI::CustomStickerUI* custom = gc->Book()->stickerSets[0].customStickerUI.Get();
    ASSERT_NE(custom, nullptr);
    // The page's custom cell stays hidden. It only supplies the look, which the normal tray cell
    // takes over.
    EXPECT_FALSE(custom->gameObject().activeInHierarchy());
    Sticker::UI::StickerUI& cell = *gc->stickerUIList[0];
    ASSERT_EQ(cell.StickerIndex, 0);
    EXPECT_TRUE(cell.ShownInBoardUI());
    // The cell shows the very sprite of the custom cell, and its number badge is active and hangs
    // under the cell itself, not under the hidden original.
    EXPECT_EQ(cell.iconSticker->sprite, custom->GetIconSticker()->sprite);
    EXPECT_TRUE(cell.iconNumber->gameObject().activeInHierarchy());
    EXPECT_EQ(cell.textNumber->text, "1");
    EXPECT_EQ(cell.iconNumber->transform().parent(), &cell.transform());
    EXPECT_TRUE(run.log().Contains("StickerUI----InitializeWithCustomStickerUI------------"));
}

TEST(SampleLevelsTest, PremiumThreeOpensWithItsFirstStripAndCoversTheTwoThatUnlockAtTenAndTwentyFive) {
    testing_support::TestEngine run;
    StartRun();
    engine::UiSystem::Install(std::nullopt);
    Kvt::Level::SetSelectedType(LevelMode::Premium.id);
    Kvt::Level::Select(LevelMode::Premium.id, 3);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game", engine::LoadSceneMode::Additive));
    GameController* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(run.StepUntil([gc] { return gc->HasSimulationStarted; }));
    // The number after the slash is how many stickers unlock the strip. It matches the slots of
    // the strips before it: 10 in A for B, then 10 + 15 = 25 for C. A needs none and starts open.
    struct Expect {
        const char* section;
        bool unlocked;
        const char* label;
        std::size_t slots;
    } expected[] = {{"A", true, "0/0", 10}, {"B", false, "0/10", 15}, {"C", false, "0/25", 6}};
    // The true also finds strips on inactive objects, so a hidden strip is not missed in the
    // count.
    auto strips = gc->Book()->gameObject().GetComponentsInChildren<Sticker::ComicStripController>(true);
    ASSERT_EQ(strips.size(), std::size(expected));
    for (std::size_t k = 0; k < strips.size(); ++k) {
        const Sticker::ComicStripController& strip = *strips[k];
        SCOPED_TRACE(expected[k].section);
        EXPECT_EQ(strip.comicStrip.section, expected[k].section);
        EXPECT_EQ(strip.isUnlocked, expected[k].unlocked);
        // The progress canvas and the cover belong together: both are shown on a locked strip and
        // both are hidden on an open one.
        EXPECT_EQ(strip.worldCanvas->gameObject().activeSelf(), !expected[k].unlocked);
        EXPECT_EQ(strip.stripLockedBackgrounds[0]->gameObject().activeSelf(), !expected[k].unlocked);
        EXPECT_EQ(strip.textProgress->text, expected[k].label);
        EXPECT_EQ(strip.stickerSlotsDict.size(), expected[k].slots);
        // Only C, the third of three, is marked as last: k + 1 == 3.
        EXPECT_EQ(strip.isLastComicStrip, k + 1 == strips.size());
    }
}

TEST(SampleLevelsTest, NormalFiveIsBuiltFromTheDownloadedTemplate) {
    // Declared before the engine and so destroyed after it, which keeps the server up for as long
    // as the engine may ask it for content.
    test::DevServer server(std::string(GLIMMER_CONTENT_DIR) + "/downloadable");
    testing_support::TestEngine run;
    StartRun();
    // Starts from the current settings and changes only the address, so the rest of the download
    // configuration stays as it was.
    engine::ContentSettings settings = engine::DownloadableContent::Instance().Settings();
    settings.url = server.BaseUrl();
    ASSERT_TRUE(engine::DownloadableContent::Instance().Configure(settings));
    const std::string name = ReadJson(*engine::Resources::LoadText("Metadata/Normals/level_5")).at("remoteTemplateName");
    // If the template were shipped as well, the level could be built without the server and the
    // test would prove nothing about downloading.
    ASSERT_FALSE(engine::Resources::HasTemplate(GameController::kItemsFolder + name));  // not shipped
    // The boot scene's keeper of downloads (waiting for the SDK here) learns the level is cached.
    auto& downloads = engine::GameObject::Create("DownloadController").AddComponent<Sticker::DownloadController>();
    ASSERT_FALSE(downloads.HasBeenCached(LevelMode::Normal, 5));

    // The expected page is read straight from the server's folder on disk, so the board is
    // compared with the source and not with the downloaded copy.
    auto page = engine::Resources::ReadFile(std::string(GLIMMER_CONTENT_DIR) + "/downloadable/Remote/Items/" + name + ".json");
    ASSERT_TRUE(page);
    ExpectBoardOf(run, {&LevelMode::Normal, 5, "Metadata/Normals/level_5"}, ReadJson(*page));
    // Exactly one request: the page was really fetched, and it was not fetched twice while the
    // level was built.
    EXPECT_EQ(server.Log("Remote/Items/" + name + ".json").size(), 1u);
    EXPECT_TRUE(downloads.HasBeenCached(LevelMode::Normal, 5));
}

// Normal 6's house opens its nested book; filled, the book colours in, its star grows in and the
// book closes by itself.
TEST(SampleLevelsTest, NormalSixsHouseOpensANestedBookThatFinishesWithItsStar) {
    testing_support::TestEngine run;
    StartRun();
    Kvt::Level::SetSelectedType(LevelMode::Normal.id);
    Kvt::Level::Select(LevelMode::Normal.id, 6);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game", engine::LoadSceneMode::Additive));
    GameController* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(run.StepUntil([gc] { return gc->HasSimulationStarted; }));
    // Spawns a piece and sets it on its slot without a drag. The ASSERT returns from the lambda
    // only, so after a failure the test goes on and its later checks fail too.
    auto place = [gc](int i) {
        Sticker::Items::StickerPiece* piece = gc->SpawnStickerPiece(i, false);
        ASSERT_NE(piece, nullptr);
        gc->SetStickerSlotToFilled(*piece, i, false);
    };
    constexpr int kHouse = 2;
    Sticker::Items::Book* house = gc->NestedBookOf(kHouse);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->StickerTrigger(), gc->stickerSlotsList[kHouse].Get());
    // The house is placed first because its sticker is the trigger of the book, which is then
    // opened by a direct call.
    place(kHouse);
    gc->OpenNestedBook(kHouse);
    run.Seconds(0.5);
    // Listened to after the book's star took the event over, when the book first opened.
    int custom = 0;
    gc->onCustomNestedBookComplete.Add([&] { ++custom; });
    ASSERT_EQ(gc->CurrentNestedBook(), house);
    ASSERT_EQ(house->stickerSets.size(), 3u);
    // Asks each slot for its index, since place works with positions in the whole level's list and
    // not with positions inside this book.
    for (const auto& set : house->stickerSets) place(set.stickerSlot->StickerIndex());
    run.Seconds(3.2);
    EXPECT_EQ(custom, 1);
    // The true lets the search reach inactive objects, so a star that was never shown is still
    // found and fails on the check below instead.
    auto* star = house->gameObject().GetComponentInChildren<Sticker::CustomNestedCompleteController>(true);
    ASSERT_TRUE(star && star->spriteRenderer);
    EXPECT_TRUE(star->spriteRenderer->gameObject().activeInHierarchy());
    run.Seconds(2);
    // Nothing here closes the book. It has to go away by itself after the star, leaving no current
    // book and an inactive object.
    EXPECT_EQ(gc->CurrentNestedBook(), nullptr);
    EXPECT_FALSE(house->gameObject().activeSelf());
    // The house and the three stickers of its book: 1 + 3 = 4. Stickers in a nested book count
    // towards the level.
    EXPECT_EQ(gc->PlacedStickersCount, 4);
}

}  // namespace
