/*
 * Checks how loading an atlas enters its sprites into a lookup by name, how a name clash or an
 * absent atlas is reported, and what unloading forgets. The fixture registers two in-memory
 * atlases that share the sprite name Heart, so the manager tests need no files. The last test
 * instead writes a texture and JSON descriptions to a temporary directory and reads them back
 * through SpriteAtlas::Load. The manager comes from a shared Instance, and the exact counts hold
 * only when a test begins with nothing loaded.
 */
#include "foundation/framework/SpriteManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/framework/SpriteAtlas.h"
#include "support/TestEngine.h"

using TiravoFramework::SpriteAtlas;
using TiravoFramework::SpriteManager;

namespace {

// The sprites share one small texture because these tests compare names, not pixels. Names are
// stored exactly as given, so a "(Clone)" suffix is still there when the manager receives the
// atlas.
std::shared_ptr<const SpriteAtlas> MakeAtlas(const std::vector<std::string>& names) {
    auto texture = engine::Texture::Create(64, 64);
    std::vector<engine::SpritePtr> sprites;
    for (const auto& name : names) {
        auto sprite = engine::Sprite::Create(texture);
        sprite->name = name;
        sprites.push_back(sprite);
    }
    return std::make_shared<SpriteAtlas>(std::move(sprites));
}

// Keeps the order of the log but drops lines without the "TQFM." prefix, so an exact comparison is
// not upset by messages from elsewhere in the engine.
std::vector<std::string> FrameworkLines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& text : log.Texts())
        if (text.starts_with("TQFM.")) out.push_back(text);
    return out;
}

struct SpriteManagerTest : ::testing::Test {
    testing_support::TestEngine t;
    // Declared after the engine, because members are initialised in declaration order and
    // Instance() is thus called with the engine already up.
    TiravoFramework::ISpriteManager& sprites = SpriteManager::Instance();
    void SetUp() override {
        // The doubled suffix on Key checks that repeated "(Clone)" endings are removed, not just
        // one.
        SpriteAtlas::Register("Atlases/Ui", MakeAtlas({"Star(Clone)", "Heart", "Key(Clone)(Clone)"}));
        SpriteAtlas::Register("Atlases/Board", MakeAtlas({"Frame", "Heart", "Corner"}));
        // Drops whatever the setup logged, so a test can expect an exact number of lines.
        t.log().Clear();
    }
};

TEST_F(SpriteManagerTest, SpritesAreRegisteredUnderTheirNamesWithoutClone) {
    auto atlas = sprites.LoadResourceAtlas("Atlases/Ui");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(sprites.LoadResourceAtlas("Atlases/Ui"), atlas);  // cached
    EXPECT_EQ(sprites.GetAtlasCount(), 1);
    EXPECT_EQ(sprites.GetSpriteCount(), 3);
    ASSERT_NE(sprites.GetSprite("Star"), nullptr);
    EXPECT_EQ(sprites.GetSprite("Star")->name, "Star");
    EXPECT_NE(sprites.GetSprite("Key"), nullptr);
    // The raw name is no key of the lookup; Star is reachable only by its trimmed name.
    EXPECT_EQ(sprites.GetSprite("Star(Clone)"), nullptr);
    EXPECT_EQ(sprites.GetSprite("Frame"), nullptr);
    EXPECT_EQ(atlas->GetSprites().front()->name, "Star(Clone)");  // the atlas's own copies are untouched
}

// Atlases/Board is entered in the order Frame, Heart, Corner. Heart is already held by Atlases/Ui,
// so loading stops there: the call returns null and the atlas is not counted, but Frame is not
// rolled back.
TEST_F(SpriteManagerTest, AClashingNameFailsAndLeavesTheSpritesBeforeItRegistered) {
    sprites.LoadResourceAtlas("Atlases/Ui");
    EXPECT_EQ(sprites.LoadResourceAtlas("Atlases/Board"), nullptr);
    EXPECT_TRUE(t.log().Contains("same sprite name Heart"));
    EXPECT_EQ(sprites.GetAtlasCount(), 1);
    EXPECT_NE(sprites.GetSprite("Frame"), nullptr);   // registered before the clash
    EXPECT_EQ(sprites.GetSprite("Corner"), nullptr);  // after it
}

TEST_F(SpriteManagerTest, UnloadForgetsTheAtlasAndItsSpriteNames) {
    // Loaded through the other loader on purpose: both fill the same tables, so Unload and the
    // counts work whichever was used.
    sprites.LoadAssecBundleAtlas("Atlases/Ui");
    EXPECT_EQ(sprites.GetSpriteCount(), 3);
    // Unloading a path that was not loaded must leave the loaded atlas alone.
    sprites.Unload("Atlases/None");
    sprites.Unload("Atlases/Ui");
    EXPECT_EQ(sprites.GetAtlasCount(), 0);
    EXPECT_EQ(sprites.GetSpriteCount(), 0);
    ASSERT_NE(sprites.LoadResourceAtlas("Atlases/Board"), nullptr);  // Heart is free again
    sprites.UnloadAll();
    EXPECT_EQ(sprites.GetAtlasCount(), 0);
    EXPECT_EQ(sprites.GetSprite("Frame"), nullptr);
}

TEST_F(SpriteManagerTest, AMissingAtlasIsAWarningForOneLoaderAndAnErrorForTheOther) {
    sprites.LoadAssecBundleAtlas("Atlases/None");
    // A single line, so the warning is not accompanied by a second message.
    ASSERT_EQ(t.log().Lines().size(), 1u);
    EXPECT_EQ(t.log().Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(t.log().Lines()[0].text, "this atlas not exit:Atlases/None");
    EXPECT_EQ(sprites.LoadResourceAtlas("Atlases/None"), nullptr);
    // Looks at the last line because the log still holds the warning from the first loader.
    EXPECT_EQ(t.log().Lines().back().level, engine::LogLevel::Error);
    EXPECT_EQ(sprites.GetAtlasCount(), 0);
}

// Runs both logs with nothing loaded and again with one atlas. The names are expected without
// their suffixes and in alphabetical order, Heart, Key, Star, although the atlas holds Star first.
TEST_F(SpriteManagerTest, TheUseLogsListPathsAndNames) {
    sprites.LogAtlas();
    sprites.LogSprite();
    sprites.LoadResourceAtlas("Atlases/Ui");
    sprites.LogAtlas();
    sprites.LogSprite();
    EXPECT_EQ(FrameworkLines(t.log()), (std::vector<std::string>{
                                           "TQFM.Start+++++AtlasUseInfo+++++", "TQFM.Not use any atlas",
                                           "TQFM.End+++++AtlasUseInfo+++++", "TQFM.Start+++++SpriteUseInfo+++++",
                                           "TQFM.Not use any atlas", "TQFM.End+++++SpriteUseInfo+++++",
                                           "TQFM.Start+++++AtlasUseInfo+++++", "TQFM.Atlases/Ui",
                                           "TQFM.End+++++AtlasUseInfo+++++", "TQFM.Start+++++SpriteUseInfo+++++",
                                           "TQFM.Heart", "TQFM.Key", "TQFM.Star", "TQFM.End+++++SpriteUseInfo+++++",
                                       }));
}

// An atlas read from content: a texture and a description beside it.
TEST(SpriteAtlasFile, SpritesAreCutFromTheTextureAndBadRectsAreSkipped) {
    // Declared before the engine, so the directory outlives the engine that reads from it.
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() + "/resources/Atlases");
    // At 128 by 64 the texture holds exactly two 64-pixel squares. The rect named Outside would
    // end at 100 + 64 = 164, past the right edge, so it is dropped while its neighbours are kept.
    engine::Texture::Create(128, 64)->SavePng(content.path() + "/resources/Atlases/Ui.png");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything tries to read it.
    std::ofstream(content.path() + "/resources/Atlases/Ui.atlas.json") << R"({
        "texture": "Atlases/Ui",
        "sprites": [
            {"name": "Left", "rect": [0, 0, 64, 64]},
            {"name": "Right", "rect": [64, 0, 64, 64], "pivot": [0, 1], "pixelsPerUnit": 50},
            {"name": "Outside", "rect": [100, 0, 64, 64]}
        ]})";
    // Valid JSON of the wrong shape: a number stands where the list of sprites belongs.
    std::ofstream(content.path() + "/resources/Atlases/Broken.atlas.json") << R"({"sprites": 3})";

    testing_support::TestEngine run(content.path());
    engine::LogCapture& log = run.log();

    auto atlas = SpriteAtlas::Load("Atlases/Ui");
    ASSERT_NE(atlas, nullptr);
    auto cut = atlas->GetSprites();
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1]->name, "Right");
    EXPECT_EQ(cut[1]->rect, (engine::Rect{64, 0, 64, 64}));
    EXPECT_EQ(cut[1]->pivot, (engine::Vector2{0, 1}));
    EXPECT_EQ(cut[1]->pixelsPerUnit, 50);
    EXPECT_TRUE(log.Contains("sprite Outside lies outside its texture"));
    EXPECT_EQ(SpriteAtlas::Load("Atlases/Ui"), atlas);  // read once

    // An unreadable description gives null rather than an exception, as does the absent one below.
    EXPECT_EQ(SpriteAtlas::Load("Atlases/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("SpriteAtlas: Atlases/Broken is unreadable"));
    EXPECT_EQ(SpriteAtlas::Load("Atlases/None"), nullptr);
}

}  // namespace
