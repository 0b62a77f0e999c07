// The shipped level content fits together: every mode's chapter, stage data, metadata and level
// list entries agree, so a level picked from a list or a chapter can be loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/LevelMode.h"
#include "engine/Resources.h"
#include "foundation/corvel/StageReader.h"
#include "foundation/kvt/Chapter.h"
#include "support/TestEngine.h"

using Sticker::LevelMode;

namespace {

// Modes are told apart by address, as each one is a single static object. Whatever is not matched
// falls through to the Vip chapter, so a mode added to LevelMode::All without a branch here fails
// the levelType comparison in the first test.
const char* ChapterAsset(const LevelMode& mode) {
    if (&mode == &LevelMode::Normal) return "Chapters/Normal";
    if (&mode == &LevelMode::Premium) return "Chapters/Premium";
    if (&mode == &LevelMode::Collection) return "Chapters/Collection";
    if (&mode == &LevelMode::Daily) return "Chapters/Daily";
    if (&mode == &LevelMode::Hard) return "Chapters/Hard";
    return "Chapters/Vip";
}

class LevelModeContentTest : public ::testing::Test {
protected:
    testing_support::TestEngine t;
};

TEST_F(LevelModeContentTest, EveryChapterLevelHasOneBookRecordAndItsMetadata) {
    // Shared by all modes on purpose: a template name may appear only once in the whole content,
    // not just once per chapter.
    std::set<std::string> templates;
    for (const LevelMode* mode : LevelMode::All) {
        auto chapter = Kvt::Chapter::Load(ChapterAsset(*mode));
        ASSERT_NE(chapter, nullptr) << mode->id;
        EXPECT_EQ(chapter->levelType, mode->id);
        ASSERT_GT(chapter->LevelCount(), 0) << mode->id;
        // Level numbers start at 1 and include LevelCount(), for the chapter as well as for the
        // metadata.
        for (std::int64_t level = 1; level <= chapter->LevelCount(); ++level) {
            const auto records = Corvel::StageReader::ReadAll(chapter->GetLevel(level));
            // Must be an ASSERT, because records[0] is read right below and would not exist for an
            // empty result.
            ASSERT_EQ(records.size(), 1u) << mode->id << " " << level;
            EXPECT_TRUE(engine::Resources::IsSafeName(records[0].templateName));
            // insert() returns false in second when the name is already in the set, which is how a
            // duplicate shows up.
            EXPECT_TRUE(templates.insert(records[0].templateName).second) << records[0].templateName;

            auto meta = mode->LoadMetadata(static_cast<int>(level));
            ASSERT_NE(meta, nullptr) << mode->id << " " << level;
            EXPECT_EQ(meta->levelNumber, level);
            EXPECT_GT(meta->stickerCount, 0);
            // The level editor finds a level's number from its template name through the title.
            std::string fromTitle = meta->title;
            // A title such as "Normal 2" becomes "Normal_2", which has to be the template name
            // character for character.
            std::replace(fromTitle.begin(), fromTitle.end(), ' ', '_');
            EXPECT_EQ(fromTitle, records[0].templateName);
        }
        // One past the end must be missing: if a chapter has 12 levels, metadata for level 13
        // would be a level that no chapter reaches.
        EXPECT_EQ(mode->LoadMetadata(static_cast<int>(chapter->LevelCount()) + 1), nullptr) << mode->id;
    }
    // None of the loads may have logged anything, and that includes the deliberate misses past
    // each chapter's end.
    EXPECT_TRUE(t.log().Lines().empty());
}

// A remote template is not shipped; the downloadable content folder serves it.
TEST_F(LevelModeContentTest, RemoteTemplatesAreServedNotShipped) {
    // Counts the remote levels so that the test cannot pass by finding none; at least one is
    // required at the end.
    int remote = 0;
    for (const LevelMode* mode : LevelMode::All) {
        auto chapter = Kvt::Chapter::Load(ChapterAsset(*mode));
        ASSERT_NE(chapter, nullptr);
        for (int level = 1; level <= chapter->LevelCount(); ++level) {
            const std::string name = mode->LoadMetadata(level)->remoteTemplateName;
            // An empty name marks a level without a remote template, and there is nothing to look
            // up for it.
            if (name.empty()) continue;
            ++remote;
            ASSERT_TRUE(engine::Resources::IsSafeName(name)) << name;
            // Both halves are needed: the name must be unknown to the shipped resources, and a
            // JSON file for it must lie in the downloadable folder.
            EXPECT_FALSE(engine::Resources::HasTemplate("Items/" + name)) << name;
            EXPECT_TRUE(std::filesystem::is_regular_file(std::string(GLIMMER_CONTENT_DIR) + "/downloadable/Remote/Items/" + name + ".json"))
                << name;
        }
    }
    EXPECT_GE(remote, 1);
}

TEST_F(LevelModeContentTest, ListRowsNameMetadataOfTheirOwnMode) {
    // Each list file is paired with the mode ids its rows may use. The normal list mixes three
    // modes, while the other two hold one each.
    const struct {
        const char* path;
        std::set<std::string> modes;
    } lists[] = {
        {"data/datajson/NormalMode", {"main", "vip", "premium"}},
        {"data/datajson/HardMode", {"hard"}},
        {"data/datajson/collectionMode", {"collection"}},
    };
    for (const auto& list : lists) {
        auto text = engine::Resources::LoadText(list.path);
        ASSERT_TRUE(text) << list.path;
        const auto rows = nlohmann::ordered_json::parse(*text);
        ASSERT_TRUE(rows.is_array());
        ASSERT_FALSE(rows.empty());
        // A row is an object whose keys are mode ids and whose values are metadata paths, so one
        // row can name several levels.
        for (const auto& object : rows)
            for (const auto& [modeId, path] : object.items()) {
                EXPECT_TRUE(list.modes.contains(modeId)) << list.path << " " << modeId;
                const LevelMode* mode = LevelMode::FindById(modeId);
                ASSERT_NE(mode, nullptr);
                const std::string p = path.get<std::string>();
                // rfind with position 0 finds the text only at the very start, so this is a prefix
                // check. A path beginning "Metadata/Normals/level_" passes under "main" and fails
                // under "vip".
                EXPECT_EQ(p.rfind(mode->metadataPath, 0), 0u) << p;
                EXPECT_NE(Sticker::LevelMetadata::Load(p), nullptr) << p;
            }
    }
}

// The collectibles of all normal levels are added up and measured against four per collection
// level: with 3 collection levels, the normal levels together need at least 12. How they are
// spread over the levels is not checked.
TEST_F(LevelModeContentTest, NormalLevelsCarryAtLeastOneFullCollection) {
    auto chapter = Kvt::Chapter::Load("Chapters/Normal");
    ASSERT_NE(chapter, nullptr);
    std::size_t collectibles = 0;
    for (int level = 1; level <= chapter->LevelCount(); ++level)
        collectibles += LevelMode::Normal.LoadMetadata(level)->collectibles.size();
    auto collection = Kvt::Chapter::Load("Chapters/Collection");
    EXPECT_GE(collectibles, 4 * static_cast<std::size_t>(collection->LevelCount()));
}

}  // namespace
