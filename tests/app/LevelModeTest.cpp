/*
 * Pins down the fixed table of six level modes and the metadata that is loaded through them. The
 * mode tests compare modes by address, look them up by exact id, pass a mode where an id string is
 * wanted and attach a chapter to a single mode. The metadata tests go from a mode and level number
 * to a loaded asset, then to the sharing of loaded assets by path, and last to the JSON parser's
 * defaults and errors. Tests that need content or a run create a TestEngine before they touch a
 * mode.
 */
#include "app/LevelMode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Resources.h"
#include "foundation/vemo/SecurePrefs.h"
#include "support/TestEngine.h"

using Sticker::LevelMetadata;
using Sticker::LevelMode;

namespace {

TEST(LevelModeTest, TheSixModesInTheirOrder) {
    testing_support::TestEngine te;  // the picture groups lie below the content root of the run
    // One row per mode, in the order LevelMode::All must have. A new mode or a changed order has
    // to be entered here too.
    const struct {
        const LevelMode* mode;
        const char *id, *metadataPath, *missionName;
        int minLevelToDownload, downloadDistance;
        const char* group;
    } rows[] = {
        {&LevelMode::Normal, "main", "Metadata/Normals/level_", "Level", 2, 2, "cardUIs/MainMenuUI"},
        {&LevelMode::Premium, "premium", "Metadata/Premiums/level_", "Premium", 0, 1, "cardUIs/PremiumLevelUI"},
        {&LevelMode::Collection, "collection", "Metadata/Collections/level_", "Collection", 0, 1, "cardUIs/Collection"},
        {&LevelMode::Daily, "daily", "Metadata/Dailies/level_", "Daily", 0, 0, "cardUIs/DailyChallenges/iconlevel"},
        {&LevelMode::Hard, "hard", "Metadata/Hards/level_", "Hard", 0, 2, "cardUIs/MainMenuUI"},
        {&LevelMode::Vip, "vip", "Metadata/Vips/level_", "Vip", 0, 1, "cardUIs/VIP"},
    };
    ASSERT_EQ(LevelMode::All.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const auto& r = rows[i];
        const LevelMode& m = *LevelMode::All[i];
        // Compares addresses, so the list must refer to the static modes themselves and not to
        // copies with equal fields.
        EXPECT_EQ(&m, r.mode) << i;
        EXPECT_EQ(m.id, r.id);
        EXPECT_EQ(m.ToString(), r.id);
        EXPECT_EQ(m.metadataPath, r.metadataPath);
        EXPECT_EQ(m.MissionName, r.missionName);
        EXPECT_EQ(m.MinLevelToDownload, r.minLevelToDownload);
        EXPECT_EQ(m.DownloadDistance, r.downloadDistance);
        // The bundle name is the picture group below "Remote/", for example
        // "Remote/cardUIs/MainMenuUI". Normal and Hard share that group and therefore the same
        // bundle name.
        EXPECT_EQ(m.DownloadBundleName(), "Remote/" + std::string(r.group));
        EXPECT_EQ(LevelMode::FindById(r.id), r.mode);
    }
    EXPECT_EQ(LevelMode::All[3], &LevelMode::Daily);
}

TEST(LevelModeTest, IdsMatchExactlyAndModesStandForTheirIds) {
    // The lookup is case-sensitive and trims nothing; an unknown or empty id gives null instead of
    // a default mode.
    EXPECT_EQ(LevelMode::FindById("Main"), nullptr);
    EXPECT_EQ(LevelMode::FindById(""), nullptr);
    EXPECT_EQ(LevelMode::FindById("main "), nullptr);
    EXPECT_TRUE(LevelMode::Hard == *LevelMode::FindById("hard"));
    EXPECT_FALSE(LevelMode::Normal == LevelMode::Hard);

    // A mode goes wherever a mode id is asked for.
    Vemo::SecurePrefs::Init();
    // Written with the mode object and read back with the plain text "hard", which shows that both
    // address the same entry.
    Vemo::SecurePrefs::SetIntForLevelState(LevelMode::Hard, "k", 3);
    EXPECT_EQ(Vemo::SecurePrefs::GetIntForLevelState("hard", "k"), 3);
    // This binding compiles only while a mode converts to a string implicitly; callers that pass a
    // mode as an id depend on it.
    const std::string& text = LevelMode::Vip;
    EXPECT_EQ(text, "vip");
}

TEST(LevelModeTest, ChaptersAreAssignedForTheRun) {
    testing_support::TestEngine run;
    auto chapter = std::make_shared<Kvt::Chapter>();
    chapter->levelCount = 12;
    LevelMode::Premium.AssignChapter(chapter);
    // The mode hands back the very object that was assigned, not a copy, and the other modes are
    // left without a chapter.
    ASSERT_EQ(LevelMode::Premium.Chapter(), chapter.get());
    EXPECT_EQ(LevelMode::Premium.Chapter()->LevelCount(), 12);
    EXPECT_EQ(LevelMode::Vip.Chapter(), nullptr);
}

class LevelMetadataTest : public ::testing::Test {
protected:
    testing_support::TestEngine t;
};

TEST_F(LevelMetadataTest, MetadataLoadsByModeAndLevelNumber) {
    auto meta = LevelMode::Normal.LoadMetadata(2);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->levelNumber, 2);
    EXPECT_EQ(meta->title, "Normal 2");
    EXPECT_EQ(meta->thumbnailWhiteName, "normal_2_white");
    EXPECT_EQ(meta->secretGifts, std::vector<int>{3});
    EXPECT_EQ(meta->remoteTemplateName, "");

    auto hard = LevelMode::Hard.LoadMetadata(1);
    ASSERT_NE(hard, nullptr);
    // Level 1 of the hard mode is used because its asset sets its own camera values, so the nested
    // cameraData object is seen to be read.
    EXPECT_TRUE(hard->cameraData.isCustomZoom);
    EXPECT_EQ(hard->cameraData.zoomOutMax, 12);
    EXPECT_EQ(hard->cameraData.startingOrthoSize, 8);

    // Numbers below 1 and numbers beyond the content both give null rather than an exception.
    EXPECT_EQ(LevelMode::Normal.LoadMetadata(0), nullptr);
    EXPECT_EQ(LevelMode::Daily.LoadMetadata(-1), nullptr);
    EXPECT_EQ(LevelMode::Vip.LoadMetadata(999), nullptr);
}

TEST_F(LevelMetadataTest, AHeldAssetLoadsAsTheSameObjectUntilItsTextChanges) {
    // Registers a text under a path of its own, so that the same path can be given other content
    // later without touching shipped assets.
    engine::Resources::RegisterText("Metadata/Test/level_1", R"({"levelNumber": 1, "title": "A"})");
    auto first = LevelMetadata::Load("Metadata/Test/level_1");
    ASSERT_NE(first, nullptr);
    // Equal pointers mean the second load returned the object still held by first. Holders share
    // one instance, so a change made through one would be seen by the others.
    EXPECT_EQ(LevelMetadata::Load("Metadata/Test/level_1"), first);
    EXPECT_NE(LevelMetadata::Load("Metadata/Normals/level_1"), first);
    // New text under the same path has to lead to a new object; returning the held one would show
    // the stale title "A".
    engine::Resources::RegisterText("Metadata/Test/level_1", R"({"levelNumber": 1, "title": "B"})");
    auto changed = LevelMetadata::Load("Metadata/Test/level_1");
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed->title, "B");
    EXPECT_EQ(first->title, "A") << "a holder keeps what it loaded";
}

TEST_F(LevelMetadataTest, FieldsMissingFromTheAssetKeepTheirDefaultsAndWrongOnesThrow) {
    // cameraData is given only in part: zoomOutMax becomes 3 while startingCamera keeps its
    // default, so defaults apply field by field inside the nested object too.
    auto m = LevelMetadata::FromJson(nlohmann::json::parse(R"({"levelNumber": 4, "cameraData": {"zoomOutMax": 3}})"));
    EXPECT_EQ(m.levelNumber, 4);
    EXPECT_EQ(m.stickerCount, 0);
    EXPECT_TRUE(m.collectibles.empty());
    EXPECT_EQ(m.cameraData.zoomOutMax, 3);
    EXPECT_EQ(m.cameraData.startingCamera, (engine::Vector3{0, 0, 0}));
    // A missing field is accepted, but a field of the wrong type is not: text where a number
    // belongs throws the JSON library's exception.
    EXPECT_THROW(LevelMetadata::FromJson(nlohmann::json::parse(R"({"stickerCount": "many"})")), nlohmann::json::exception);
}

}  // namespace
