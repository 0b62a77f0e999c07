/*
 * Checks the menu's card picture cache, a singleton that keeps one entry per level mode and level
 * number, each holding sprites by name. The tests store pictures through the setter, then read
 * back the entry order, the lookups and the sprites' owners, since the front of that order is what
 * a full cache drops. The expected orders and sizes hold only if the cache is empty when a test
 * begins.
 */
#include "menus/MainCardController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/TestEngine.h"

namespace {

using Sticker::LevelMode;
using Sticker::MainCardController;

engine::SpritePtr Picture() { return engine::Sprite::Create(engine::Texture::Create(2, 2)); }

std::vector<int> Order(const MainCardController& cache) {
    std::vector<int> levels;
    for (const auto& entry : cache.Entries()) levels.push_back(entry.LevelNumber());
    return levels;
}

TEST(MainCardController, ReStoredEntrySwapsWithTheLastAndKeepsItsFirstSprite) {
    testing_support::TestEngine te;
    auto& cache = MainCardController::GetInstance();
    auto white = Picture(), other = Picture(), coloured = Picture();
    for (int level : {1, 2, 3, 4}) cache.SetCardSpriteInModeAndLevelNumber(LevelMode::Normal, level, "white", Picture());
    cache.SetCardSpriteInModeAndLevelNumber(LevelMode::Normal, 2, "coloured", coloured);
    // Storing into a known level moves its entry to the end by a swap, not a shift: 1, 2, 3, 4
    // becomes 1, 4, 3, 2, where a shift would give 1, 3, 4, 2.
    EXPECT_EQ(Order(cache), (std::vector<int>{1, 4, 3, 2}));

    cache.SetCardSpriteInModeAndLevelNumber(LevelMode::Normal, 2, "coloured", other);
    // The name already has a picture, so the later one is ignored and the lookup returns the first
    // pointer.
    EXPECT_EQ(cache.GetCardSpriteByModeAndLevelNumber(LevelMode::Normal, 2, "coloured"), coloured);
    EXPECT_EQ(cache.Entries().size(), 4u);
    // Same number, other mode: its own entry; a name the entry lacks finds nothing.
    cache.SetCardSpriteInModeAndLevelNumber(LevelMode::Hard, 2, "white", white);
    EXPECT_EQ(cache.GetCardSpriteByModeAndLevelNumber(LevelMode::Hard, 2, "white"), white);
    EXPECT_EQ(cache.GetCardSpriteByModeAndLevelNumber(LevelMode::Hard, 2, "coloured"), nullptr);
    EXPECT_EQ(cache.GetCardSpriteByModeAndLevelNumber(LevelMode::Vip, 2, "white"), nullptr);
    // A lookup leaves the order alone.
    cache.GetCardSpriteByModeAndLevelNumber(LevelMode::Normal, 1, "white");
    EXPECT_EQ(Order(cache), (std::vector<int>{1, 4, 3, 2, 2}));
}

TEST(MainCardController, The81stLevelEvictsTheFirstWithoutFreeingAPictureStillShown) {
    testing_support::TestEngine te;
    auto& cache = MainCardController::GetInstance();
    auto shown = Picture();
    // Watches the second picture without owning it. Once the block below ends, the cache is its
    // only owner, so it expires exactly when level 1 is evicted.
    std::weak_ptr<engine::Sprite> notShown;
    {
        auto second = Picture();
        notShown = second;
        cache.SetCardSpriteInModeAndLevelNumber(LevelMode::Normal, 1, "white", shown);
        cache.SetCardSpriteInModeAndLevelNumber(LevelMode::Normal, 1, "coloured", second);
    }
    // Levels 2 to 80 add 79 entries to level 1's, which fills the cache to 80 without an eviction.
    for (int level = 2; level <= 80; ++level) cache.SetCardSpriteInModeAndLevelNumber(LevelMode::Normal, level, "white", Picture());
    ASSERT_EQ(cache.Entries().size(), 80u);
    EXPECT_FALSE(notShown.expired());

    cache.SetCardSpriteInModeAndLevelNumber(LevelMode::Normal, 81, "white", Picture());
    EXPECT_EQ(cache.Entries().size(), 80u);
    EXPECT_EQ(cache.Entries().front().LevelNumber(), 2);
    EXPECT_EQ(cache.GetCardSpriteByModeAndLevelNumber(LevelMode::Normal, 1, "white"), nullptr);
    EXPECT_TRUE(notShown.expired());
    EXPECT_EQ(shown.use_count(), 1);  // still ours, still drawable
}

TEST(MainCardController, RegistersAsTheAppsCacheAndClearsEverything) {
    testing_support::TestEngine te;
    auto& cache = MainCardController::GetInstance();
    EXPECT_EQ(Sticker::MainCardCache::Current(), &cache);
    cache.SetCardSpriteInModeAndLevelNumber(LevelMode::Normal, 1, "white", Picture());
    Sticker::MainCardCache::Current()->ClearAllCache();
    EXPECT_TRUE(cache.Entries().empty());
}

}  // namespace
