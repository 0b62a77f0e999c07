// The generated pages as the game reads them: every sample level's stage names a template that
// exists, whose pictures load, with one slot per sticker set and as many placeable (or peelable)
// stickers as its metadata counts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/render/Sprite.h"
#include "support/TestEngine.h"

namespace {

TEST(SamplePagesTest, EveryLevelsTemplateIsCompleteAndCountsItsStickers) {
    testing_support::TestEngine t;
    // Normal 5's template is downloaded, not shipped.
    const char* modes[][3] = {{"Normals", "1", "4"}, {"Normals", "6", "6"}, {"Premiums", "1", "2"}, {"Collections", "1", "1"},
                              {"Dailies", "1", "3"}, {"Hards", "1", "2"},   {"Vips", "1", "1"}};
    int levels = 0;
    for (auto [folder, first, last] : modes)
        for (int n = std::stoi(first); n <= std::stoi(last); ++n) {
            std::string metaPath = std::string("Metadata/") + folder + "/level_" + std::to_string(n);
            SCOPED_TRACE(metaPath);
            auto metaText = engine::Resources::LoadText(metaPath);
            ASSERT_TRUE(metaText);
            auto meta = nlohmann::json::parse(*metaText);
            std::string name = meta.at("title");
            for (char& c : name)
                if (c == ' ') c = '_';
            auto text = engine::Resources::LoadText("Items/" + name);
            ASSERT_TRUE(text) << "no template Items/" << name;
            auto page = nlohmann::json::parse(*text);
            const auto& book = page.at("components").at(0);
            ASSERT_EQ(book.at("type"), "Sticker.Items.Book");
            std::set<std::string> slots;
            for (const auto& slot : page.at("children").at(1).at("children")) slots.insert("Slots/" + slot.at("name").get<std::string>());
            // Nested books: their slots, and at most one custom completion in the level (each one
            // takes the level's single listener over).
            int customCompletions = 0;
            for (const auto& child : page.at("children")) {
                if (child.at("name").get<std::string>().rfind("Nested_", 0) != 0) continue;
                EXPECT_EQ(child.at("components").at(0).at("type"), "Sticker.Items.Book");
                for (const auto& part : child.at("children")) {
                    if (part.at("name") == "Slots")
                        for (const auto& slot : part.at("children"))
                            slots.insert(child.at("name").get<std::string>() + "/Slots/" + slot.at("name").get<std::string>());
                    for (const auto& c : part.value("components", nlohmann::json::array()))
                        customCompletions += c.at("type") == "Sticker.CustomNestedCompleteController";
                }
            }
            EXPECT_LE(customCompletions, 1);
            int placeable = 0, builds = 0;
            std::set<std::string> used;
            for (const auto& set : book.at("stickerSets")) {
                std::string slot = set.at("stickerSlot");
                EXPECT_TRUE(slots.count(slot)) << slot;
                EXPECT_TRUE(used.insert(slot).second) << slot << " twice";
                (set.at("isBuildSticker").get<bool>() ? builds : placeable)++;
                for (const char* look : {"white", "outline", "color"}) {
                    auto sprite = engine::Sprite::Load(set.at(look).get<std::string>());
                    ASSERT_TRUE(sprite) << set.at(look);
                    EXPECT_GT(sprite->WorldSize().x, 0.5f);
                    EXPECT_EQ(sprite->physicsShape.size(), 1u) << set.at(look);
                }
            }
            EXPECT_EQ(placeable, meta.at("stickerCount").get<int>());
            // A Daily level is a peel book: every sticker is peeled, none is built by the level.
            // Normal 1 starts on an empty picture, where the book lesson plays.
            const bool none = std::string(folder) == "Dailies" || metaPath == "Metadata/Normals/level_1";
            EXPECT_EQ(builds, none ? 0 : 1);
            const auto& background = page.at("children").at(0).at("components").at(1);
            for (const char* key : {"spriteNone", "spriteFullColored"})
                EXPECT_TRUE(engine::Sprite::Load(background.at(key).get<std::string>())) << key;
            for (const char* thumb : {"thumbnailWhiteName", "thumbnailColoredName"})
                EXPECT_TRUE(engine::Sprite::Load("cardUIs/" + meta.at(thumb).get<std::string>())) << thumb;
            for (const auto& c : meta.at("collectibles")) EXPECT_TRUE(engine::Sprite::Load(c.get<std::string>())) << c;
            ++levels;
        }
    EXPECT_EQ(levels, 14);
}

}  // namespace
