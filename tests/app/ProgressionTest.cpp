// Collections from the sample metadata, the Hard-mode spans and rewards, and the Normal levels
// unlocked for a rewarded advertisement.
#include "app/meta/CollectionController.h"
#include "app/meta/HardModeController.h"

#include "MetaFixture.h"
#include "app/LevelMode.h"
#include "foundation/kvt/Chapter.h"
#include "foundation/kvt/Level.h"

namespace meta_test {
namespace {

using Sticker::CollectionController;
using Sticker::HardModeController;
using Sticker::LevelMode;
using Sticker::NormalLevelsUnlocker;
using Sticker::UserData;
using Vemo::SecurePrefs;

class ProgressionTest : public MetaTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since it installs the host, loads the stores and
        // initialises the player data that level progress relies on.
        MetaTest::SetUp();
        LevelMode::Normal.AssignChapter(Kvt::Chapter::Load("Chapters/Normal"));
    }
    // Records the win in the level progress only and tells no controller. The collection checks
    // that change after a win therefore show that the controller looks at the progress when asked.
    void Win(int normal) { Kvt::Level::Complete(LevelMode::Normal.id, normal, 1, 0); }
};

TEST_F(ProgressionTest, TheSampleCollectiblesFormCollectionsOfFourAcrossLevelBorders) {
    auto& c = engine::GameObject::Create("CollectionController").AddComponent<CollectionController>();
    EXPECT_FALSE(c.HasCollectiblesOnLevel(1));  // not built yet
    int finished = 0;
    c.onSetupCollectionsFinished.Add([&] { ++finished; });
    c.SetupCollections();
    EXPECT_EQ(finished, 1);

    // Level 1 holds two, levels 2 and 3 one each: collection 1. Level 4's one starts collection 2.
    EXPECT_EQ(c.CollectiblesCountOnLevel(1), 4);
    EXPECT_EQ(c.CollectiblesCountOnLevel(2), 1);
    EXPECT_EQ(c.CollectiblesCountOnLevel(3), 0);
    // A number with no collection gives an empty optional rather than an empty list, so callers
    // have to test it before reading items.
    EXPECT_EQ(c.GetCollectiblesOnLevel(3), std::nullopt);
    const auto first = c.GetCollectiblesOnLevel(1);
    ASSERT_TRUE(first);
    std::vector<std::string> sprites;
    for (const auto& item : *first) sprites.push_back(item.sprite);
    EXPECT_EQ(sprites, (std::vector<std::string>{"Collectibles/shell", "Collectibles/feather", "Collectibles/acorn", "Collectibles/pebble"}));

    // Levels 1 and 3 bring two and one of the four items. The one from level 2 is still missing,
    // so collection 1 stays open.
    Win(1);
    Win(3);
    EXPECT_EQ(c.CurrentCollectibleCountOnLevel(1), 3);
    EXPECT_FALSE(c.IsCompleted(1));
    EXPECT_FALSE(c.IsNewCollectionAvailable(2));
    Win(4);
    // Collection 2 has a single item, from level 4. A collection shorter than four is complete
    // once the items it does have are collected.
    EXPECT_TRUE(c.IsCompleted(2));  // whatever the other levels
    EXPECT_TRUE(c.IsNewCollectionAvailable(2));
    EXPECT_FALSE(c.IsNewCollectionAvailable(1));
    // Marking 2 as noticed turns its answer off, but not for good: the win of level 2 below, which
    // completes collection 1, turns it on again.
    UserData::SetHasNoticedCollectionBook(2);
    EXPECT_FALSE(c.IsNewCollectionAvailable(2));
    Win(2);
    EXPECT_TRUE(c.IsCompleted(1));
    EXPECT_TRUE(c.IsNewCollectionAvailable(2));
    // Index 2 is the acorn from level 2, the last of the four to be won.
    EXPECT_TRUE((*c.GetCollectiblesOnLevel(1))[2].isCollected);
}

TEST_F(ProgressionTest, TenLevelsOfOneMakeTwoFullCollectionsAndAShortThirdAndUnsafeNamesAreLeftOut) {
    auto& c = engine::GameObject::Create("CollectionController").AddComponent<CollectionController>();
    std::vector<std::shared_ptr<const Sticker::LevelMetadata>> levels;
    for (int n = 1; n <= 11; ++n) {
        auto m = std::make_shared<Sticker::LevelMetadata>();
        m->levelNumber = n;
        // Level 6 names a path that climbs out of the content folder, so it is dropped and ten
        // items remain: 4, 4 and 2. No gap is left in its place, which is why the second item of
        // collection 2 is c7.
        m->collectibles = {n == 6 ? std::string("../../secret") : "Collectibles/c" + std::to_string(n)};
        levels.push_back(m);
    }
    levels.push_back(nullptr);  // a level without metadata holds none
    c.SetupCollections(levels);
    EXPECT_EQ(c.CollectiblesCountOnLevel(1), 4);
    EXPECT_EQ(c.CollectiblesCountOnLevel(2), 4);  // levels 5, 7, 8, 9
    EXPECT_EQ(c.CollectiblesCountOnLevel(3), 2);  // levels 10 and 11
    EXPECT_EQ((*c.GetCollectiblesOnLevel(2))[1].sprite, "Collectibles/c7");
    EXPECT_TRUE(app.log().Contains("names the collectible picture \"../../secret\""));
    Win(10);
    Win(11);
    EXPECT_TRUE(c.IsCompleted(3));
    // There is no collection 4, and an absent collection counts as not completed.
    EXPECT_FALSE(c.IsCompleted(4));
}

TEST_F(ProgressionTest, HardSpansFollowNormalWinsAndNeverFall) {
    auto& hard = engine::GameObject::Create("HardModeController").AddComponent<HardModeController>();
    const struct {
        int won, span, open;
    } steps[] = {{9, 0, 0}, {10, 1, 10}, {25, 2, 20}, {12, 2, 20}, {30, 3, 30}};
    // One controller takes all the steps in order. The span is the wins divided by ten, rounded
    // down, and each span opens ten levels: 25 wins give span 2 and 20 levels. The later 12 would
    // give 1, but the span keeps its highest value.
    for (const auto& s : steps) {
        hard.SetCurrentSpanIndex(s.won);
        EXPECT_EQ(hard.SpanIndex(), s.span) << s.won;
        EXPECT_EQ(hard.UnlockedLevelCount(), s.open) << s.won;
    }
    EXPECT_TRUE(hard.IsUnlockedNewLevels());
    // Stores the current span, 3, as the last one noticed. New levels are reported only while the
    // span differs from that stored value.
    hard.ActualizeLastIndex();
    EXPECT_FALSE(hard.IsUnlockedNewLevels());
    EXPECT_EQ(SecurePrefs::GetInt(HardModeController::PrefsLastNoticedIndex), 3);

    // The required Normal level is the Hard level rounded up to a multiple of ten, so 10 still
    // needs 10 while 11 needs 20.
    for (auto [level, required] : {std::pair{1, 10}, {10, 10}, {11, 20}, {20, 20}, {21, 30}})
        EXPECT_EQ(HardModeController::GetRequiredLevelNumber(level), required) << level;

    EXPECT_EQ(hard.GetLevelReward(1), nullptr);  // no list, nothing to give
    for (const char* path : {"Rewards/Keys15", "Rewards/Hint1", "Rewards/Compass1", "Rewards/Clock2"})
        hard.rewards.push_back(Sticker::RewardSO::Load(path));
    // The four rewards repeat in list order, at index (level - 1) % 4: levels 1, 5 and 9 take the
    // first, levels 2, 6 and 10 the second.
    for (int level : {1, 5, 9}) EXPECT_EQ(hard.GetLevelReward(level), hard.rewards[0]) << level;
    for (int level : {2, 6, 10}) EXPECT_EQ(hard.GetLevelReward(level), hard.rewards[1]) << level;
}

// A book card as the menus have it.
struct Card {
    bool IsLocked = true;
    int unlocks = 0;
    // Counts its calls, so a card unlocked twice can be told from one unlocked once.
    void ForceUnlock() {
        IsLocked = false;
        ++unlocks;
    }
};

TEST_F(ProgressionTest, ANormalLevelUnlockedForAVideoIsSavedAtOnceAndUnlocksItsCard) {
    auto& unlocker = engine::GameObject::Create("NormalLevelsUnlocker").AddComponent<NormalLevelsUnlocker>();
    unlocker.normalLevelsUnlockableData.push_back({LevelMode::Normal.LoadMetadata(3)});
    unlocker.normalLevelsUnlockableData.push_back({LevelMode::Normal.LoadMetadata(3)});  // listed twice: the first counts

    // A level that is not in the list leaves no key behind and triggers no save.
    unlocker.UnlockLevel(2);  // not listed
    EXPECT_FALSE(SecurePrefs::HasKey("normal_unlocked_rv_2"));
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(unlocker.IsUnlockedViaRV(3));

    unlocker.UnlockLevel(3);
    EXPECT_TRUE(unlocker.IsUnlockedViaRV(3));
    EXPECT_EQ(saves, 1);
    // The flag is kept as the text True under a key ending in the level number. Finding it in the
    // stored blob shows that the save has already reached the settings.
    EXPECT_NE(MainBlob().find("\"normal_unlocked_rv_3\":\"True\""), std::string::npos) << MainBlob();

    Card cards[4];
    std::vector<Card*> shown{&cards[0], &cards[1], &cards[2], &cards[3]};
    // Cards are matched by position, level n to index n - 1, so level 3 opens cards[2]. Its double
    // entry in the list must not unlock the card a second time.
    unlocker.SetupNormalLevelsUnlockerUI(shown);
    EXPECT_FALSE(cards[2].IsLocked);
    EXPECT_EQ(cards[2].unlocks, 1);
    EXPECT_TRUE(cards[0].IsLocked && cards[1].IsLocked && cards[3].IsLocked);
}

}  // namespace
}  // namespace meta_test
