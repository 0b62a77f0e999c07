// The menus' level lists read from their JSON texts: rows in document order, placeholders past
// the end, and the position of a level in a list.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/MetaDataConfig.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "support/TestEngine.h"

namespace {

using Sticker::MetaDataConfig;

// A run whose resources are files written by the test.
class MetaDataConfigTest : public ::testing::Test {
protected:
    // The engine is built last because its options hold a pointer to clock and the path of dir.
    // Those members are declared before engine_, so they already exist here and, with members
    // destroyed in reverse order, they also outlive the engine.
    MetaDataConfigTest() {
        engine::EngineOptions options;
        options.clock = &clock;
        options.contentDir = dir.path();
        engine_ = std::make_unique<engine::Engine>(options);
    }
    // Writes below the resources folder of the run's content directory, creating parent folders as
    // needed. The temporary stream closes at the end of its statement, so the text is on disk
    // before a later Init reads it.
    void Resource(const std::string& path, const std::string& text) {
        const std::filesystem::path file = dir.path() + "/resources/" + path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Writes a level asset holding just its number, which is the field the tests use to tell one
    // row's metadata from another's.
    void Level(const std::string& path, int number) { Resource(path + ".json", "{\"levelNumber\": " + std::to_string(number) + "}"); }

    testing_support::TempDir dir;
    engine::SimClock clock;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(MetaDataConfigTest, RowsFollowTheDocumentAndUnknownPlacesGivePlaceholders) {
    // Normal, vip and hard levels all have a number 1, so a lookup has to compare the mode as well
    // as the number.
    for (int n = 1; n <= 5; ++n) Level("Metadata/Normals/level_" + std::to_string(n), n);
    Level("Metadata/Vips/level_1", 1);
    Level("Metadata/Hards/level_1", 1);
    // Six objects give seven rows, since the third has both a main and a vip key. The last names
    // an asset that is not written here, yet it still takes a row, so a missing asset does not
    // shift or shorten the list.
    Resource("data/datajson/NormalMode.json", R"([
        {"main": "Metadata/Normals/level_1"}, {"main": "Metadata/Normals/level_2"},
        {"main": "Metadata/Normals/level_3", "vip": "Metadata/Vips/level_1"}, {"main": "Metadata/Normals/level_4"},
        {"main": "Metadata/Normals/level_5"}, {"premium": "Metadata/Premiums/missing"}])");
    Resource("data/datajson/HardMode.json", R"([{"hard": "Metadata/Hards/level_1"}])");

    MetaDataConfig& config = MetaDataConfig::GetInstance();
    config.Init();
    ASSERT_EQ(config.GetMetaDataCountByMode("normal"), 7);
    EXPECT_EQ(config.GetMetaDataCountByMode("hard"), 1);
    EXPECT_EQ(config.GetMetaDataCountByMode("collection"), 0);  // no list shipped
    EXPECT_EQ(config.GetMetaDataCountByMode("daily"), 0);

    // The vip row comes straight after main level 3, so from there on a main level's index equals
    // its number instead of being one less.
    const std::vector<std::pair<std::string, int>> rows = {{"main", 1}, {"main", 2}, {"main", 3}, {"vip", 1},
                                                           {"main", 4}, {"main", 5}};
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto row = config.GetMetaDataByModeIndex("normal", i);
        EXPECT_EQ(row.Mode(), rows[i].first) << i;
        ASSERT_TRUE(row.Metadata()) << i;
        EXPECT_EQ(row.Metadata()->levelNumber, rows[i].second) << i;
    }
    // A listed row without its asset has null metadata, while a placeholder has real metadata with
    // level number 0. Callers therefore have to check the pointer even for an index inside the
    // list.
    EXPECT_EQ(config.GetMetaDataByModeIndex("normal", 6).Metadata(), nullptr);  // its asset is missing

    struct Placeholder {
        std::string word;
        int index;
        std::string mode;
    };
    // Index 7 is one past the seven normal rows and -1 lies before them. An out-of-range place
    // takes the mode of its list, such as hard for index 3 of a one-row list, and the unknown word
    // daily falls back to main.
    for (const Placeholder& p : std::vector<Placeholder>{{"normal", 7, "main"}, {"hard", 3, "hard"}, {"collection", 0, "collection"},
                                                          {"normal", -1, "main"}, {"daily", 0, "main"}}) {
        const auto row = config.GetMetaDataByModeIndex(p.word, p.index);
        EXPECT_EQ(row.Mode(), p.mode) << p.word << " " << p.index;
        ASSERT_TRUE(row.Metadata());
        EXPECT_EQ(row.Metadata()->levelNumber, 0);
    }

    // Main levels 1 to 3 sit at 0 to 2, the vip row at 3 and main level 4 at 4, which puts main
    // level 5 at 5.
    EXPECT_EQ(config.GetMetaDataIndexByModeAndLevelNumber("normal", "main", 5), 5);
    EXPECT_EQ(config.GetMetaDataIndexByModeAndLevelNumber("normal", "vip", 1), 3);
    // An absent level gives 0, the same answer as a match on the first row, which the hard lookup
    // below really is. The result alone does not tell the two apart.
    EXPECT_EQ(config.GetMetaDataIndexByModeAndLevelNumber("normal", "main", 9), 0);
    EXPECT_EQ(config.GetMetaDataIndexByModeAndLevelNumber("hard", "hard", 1), 0);
    EXPECT_EQ(config.GetMetaDataIndexByModeAndLevelNumber("shop", "main", 1), 0);
}

TEST_F(MetaDataConfigTest, UnreadableListsAreLoggedAndReloadingStartsAfresh) {
    Level("Metadata/Normals/level_1", 1);
    // Only the first element is a usable row. The number 7 is not an object and the last object's
    // value is not a path; each costs one log entry, hence the count of 2 below, and neither stops
    // the good row from being kept.
    Resource("data/datajson/NormalMode.json", R"([{"main": "Metadata/Normals/level_1"}, 7, {"main": 3}])");
    // This text breaks off in the middle of an object, so parsing fails. The collection text below
    // parses, but its top level is an object and not an array, which is reported with a different
    // message.
    Resource("data/datajson/HardMode.json", "[{\"hard\": ");
    Resource("data/datajson/collectionMode.json", R"({"collection": "Metadata/Collections/level_1"})");

    MetaDataConfig& config = MetaDataConfig::GetInstance();
    config.Init();
    EXPECT_EQ(config.GetMetaDataCountByMode("normal"), 1);
    EXPECT_EQ(config.GetMetaDataCountByMode("hard"), 0);
    EXPECT_EQ(config.GetMetaDataCountByMode("collection"), 0);
    EXPECT_EQ(log.Count("MetaDataConfig.Init: \"data/datajson/NormalMode\""), 2);
    EXPECT_TRUE(log.Contains("MetaDataConfig.Init: \"data/datajson/HardMode\" is unreadable"));
    EXPECT_TRUE(log.Contains("MetaDataConfig.Init: \"data/datajson/collectionMode\" is not a list of objects"));

    // A second Init on the same instance has to replace the rows. If it appended them, the count
    // would be 2.
    config.Init();
    EXPECT_EQ(config.GetMetaDataCountByMode("normal"), 1);
}

}  // namespace
