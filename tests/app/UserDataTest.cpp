// Player data over the secure prefs store: currencies and their events, power-ups, accumulators,
// flags, each mode's saved progress and countdown, and the rebuild of the level-progress store.
#include "app/UserData.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/LevelMode.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/KvtHost.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/SecurePrefs.h"
#include "MetaFixture.h"
#include "support/TestEngine.h"

namespace {

using Sticker::LevelMode;
using Sticker::PowerupType;
using Sticker::UserData;
using Vemo::SecurePrefs;

// Counts the raises of one event while it lives.
struct Raised {
    // The handler is registered with this object as its owner, which lets the destructor remove it
    // without touching other listeners. It also captures the object's address, so the counter has
    // to stay where it was built.
    explicit Raised(engine::Event<>& event) : event_(event) { event_.Add([this] { ++count; }, this); }
    ~Raised() { event_.RemoveAll(this); }
    int count = 0;

private:
    // Only a reference is held, so the event must outlive the counter.
    engine::Event<>& event_;
};

class UserDataTest : public ::testing::Test {
protected:
    // The engine is a member of the fixture and is built before this runs, so the store is
    // initialized inside a live run.
    void SetUp() override { SecurePrefs::Init(); }

    testing_support::TestEngine app;
};

TEST_F(UserDataTest, AnEmptyStoreReadsZeroBalancesAndWritesNothing) {
    EXPECT_EQ(UserData::Keys(), 0);
    EXPECT_EQ(UserData::NoAds(), 0);
    EXPECT_EQ(UserData::RewardedCount(), 0);
    EXPECT_EQ(UserData::GetStickerCount(), 0);
    // Reading a missing balance gives 0 without storing that 0, so the store still has no keys
    // after the reads above.
    EXPECT_TRUE(SecurePrefs::Keys().empty());
}

TEST_F(UserDataTest, KeysAddAndSpendWithEventsAndAccumulators) {
    SecurePrefs::SetLong(UserData::KeyString, 2);
    Raised added(UserData::onKeysAdded());
    Raised reduced(UserData::onKeysReduced());

    // Zero and negative amounts are dropped before they reach the balance or the events: the 2
    // stays and neither counter moves.
    UserData::AddKeys(0, false, false);
    UserData::AddKeys(-5, false, false);
    UserData::ConsumeKeys(0, false, false);
    EXPECT_EQ(UserData::Keys(), 2);
    EXPECT_EQ(added.count + reduced.count, 0);

    UserData::AddKeys(5, false, false);
    // 2 + 5 = 7, kept in the store as decimal text.
    EXPECT_EQ(SecurePrefs::GetString(UserData::KeyString), "7");
    EXPECT_EQ(added.count, 1);
    // The second argument silences the event: the balance goes from 7 to 8 while the count of
    // raises stays at 1.
    UserData::AddKeys(1, true, false);
    EXPECT_EQ(UserData::Keys(), 8);
    EXPECT_EQ(added.count, 1);

    // Spending has no floor: callers check the balance first.
    UserData::ConsumeKeys(11, false, false);
    EXPECT_EQ(SecurePrefs::GetString(UserData::KeyString), "-3");
    EXPECT_EQ(reduced.count, 1);
    // Clear forgets what is held in memory, so the -3 (8 - 11) read next shows that the spend
    // reached the store. The accumulators checked below survive it.
    UserData::Clear();
    EXPECT_EQ(UserData::Keys(), -3);

    // Gains add up to 5 + 1 = 6. The silent add counts, the ignored 0 and -5 do not, and the 11
    // spent is kept in a separate total.
    const auto gained = UserData::GetAccumulatedProducts();
    ASSERT_EQ(gained.virtualCurrencies.size(), 1u);
    EXPECT_EQ(gained.virtualCurrencies[0].virtualCurrencyAmount, 6);
    EXPECT_EQ(UserData::GetAccumulatedConsumedKeys().ToString(),
              R"({"items":[],"virtualCurrencies":[{"virtualCurrencyAmount":11,"virtualCurrencyName":"key","virtualCurrencyType":"premium"}]})");
    // Reading the consumed total also resets it. The key entry itself remains, now with amount 0,
    // so at(0) is still valid.
    EXPECT_EQ(UserData::GetAccumulatedConsumedKeys().virtualCurrencies.at(0).virtualCurrencyAmount, 0);
}

TEST_F(UserDataTest, BalancesStayWithinTheRangeTheirReadsAccept) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    // Three below the 32-bit maximum, so adding 10 would pass it by 7; the balance stops at the
    // maximum instead.
    SecurePrefs::SetLong(UserData::KeyString, kMax - 3);
    UserData::AddKeys(10, true, false);
    // The amount is 64-bit and far beyond what a balance may hold, so the clamp has to work on the
    // wide value, before any narrowing.
    UserData::AddNoAds(std::numeric_limits<std::int64_t>::max(), true, false);
    UserData::Clear();
    EXPECT_EQ(UserData::Keys(), kMax);
    EXPECT_EQ(UserData::NoAds(), kMax);

    SecurePrefs::SetLong(UserData::KeyString, kMin + 1);
    // kMin + 1 less kMax passes the lower end, so the result stops at kMin. Had the spend started
    // from the kMax read earlier, it would have given 0.
    UserData::ConsumeKeys(kMax, true, false);
    UserData::Clear();
    EXPECT_EQ(UserData::Keys(), kMin);
}

TEST_F(UserDataTest, NoAdCardsNeverGoBelowZero) {
    struct Case {
        std::int64_t balance, spend, left;
        bool readFirst;
    };
    // Spending 5 from 3 stops at 0, 8 leaves 3, and 5 leaves exactly 0. The 8 - 5 case runs with
    // and without an earlier read, because the result must not depend on whether the balance was
    // already loaded.
    for (const Case& c : {Case{3, 5, 0, true}, Case{8, 5, 3, true}, Case{8, 5, 3, false}, Case{5, 5, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.balance << " - " << c.spend << (c.readFirst ? " (read first)" : ""));
        // Both the store and the values in memory start over, so a balance left by the previous
        // case cannot leak into this one.
        SecurePrefs::Init();
        UserData::Clear();
        SecurePrefs::SetLong(UserData::NoAdString, c.balance);
        if (c.readFirst) EXPECT_EQ(UserData::NoAds(), c.balance);
        Raised reduced(UserData::onNoAdCardsReduced());
        UserData::ConsumeNoAds(c.spend, false, false);
        EXPECT_EQ(SecurePrefs::GetLong(UserData::NoAdString), c.left);
        EXPECT_EQ(UserData::NoAds(), c.left);
        // One raise per spend, even when the balance covers only part of it, as with 3 - 5.
        EXPECT_EQ(reduced.count, 1);
    }
    Raised added(UserData::onNoAdCardsAdded());
    // The last case left 0, so this gives 2. The add of 0 that follows raises nothing.
    UserData::AddNoAds(2, false, false);
    UserData::AddNoAds(0, false, false);
    EXPECT_EQ(UserData::NoAds(), 2);
    EXPECT_EQ(added.count, 1);
}

TEST_F(UserDataTest, PowerupsLoadOnceAndAccumulateOnlyGains) {
    SecurePrefs::SetInt("powerupsHint", 2);
    SecurePrefs::SetInt("powerupsClock", 4);
    // Before Initialize the add is dropped altogether: the count reads 0, the stored 2 stays, and
    // the gain is missing from the rewards text below, which shows 1 hint and not 2.
    UserData::AddPowerup(PowerupType::Hint, 1);  // not loaded yet
    EXPECT_EQ(UserData::Powerup(PowerupType::Hint), 0);
    EXPECT_EQ(SecurePrefs::GetInt("powerupsHint"), 2);

    UserData::Initialize();
    // A marker value: if the second Initialize read the store again, the hint count below would be
    // 50 and not 2.
    SecurePrefs::SetInt("powerupsHint", 50);
    UserData::Initialize();  // a second call reloads nothing
    EXPECT_EQ(UserData::Powerup(PowerupType::Hint), 2);
    EXPECT_EQ(UserData::Powerup(PowerupType::Compass), 0);
    EXPECT_EQ(UserData::Powerup(PowerupType::Clock), 4);
    EXPECT_EQ(UserData::Powerup(PowerupType::None), 0);

    // Works from the 2 in memory and writes 3, which replaces the 50 put in the store behind its
    // back.
    UserData::AddPowerup(PowerupType::Hint, 1);
    EXPECT_EQ(SecurePrefs::GetInt("powerupsHint"), 3);
    // A loss lowers the count and the stored value but is not taken off the gains, so the hint
    // amount in the rewards text stays 1.
    UserData::AddPowerup(PowerupType::Hint, -1);
    EXPECT_EQ(SecurePrefs::GetInt("powerupsHint"), 2);
    // None has no count to raise, and it leaves no item in the rewards text either.
    UserData::AddPowerup(PowerupType::None, 3);
    UserData::AddPowerup(PowerupType::Compass, 2);
    UserData::AddKeys(5, true, false);

    // Power-ups in the order they were first gained, then nothing on the second call.
    EXPECT_EQ(UserData::GetAccumulatedRewards("video").ToString(),
              R"({"rewardName":"video","rewardProducts":{"items":[{"itemAmount":1,"itemName":"hint","itemType":"power_up"},)"
              R"({"itemAmount":2,"itemName":"compass","itemType":"power_up"}],"virtualCurrencies":[{"virtualCurrencyAmount":5,)"
              R"("virtualCurrencyName":"key","virtualCurrencyType":"premium"}]}})");
    // Both getters draw on the same gains, so the rewards call above has already emptied the items
    // and the currencies this one would return.
    EXPECT_EQ(UserData::GetAccumulatedProducts().ToString(), R"({"items":[],"virtualCurrencies":[]})");

    // Forgetting the caches reloads the power-ups from the store.
    UserData::Clear();
    // Clear alone leaves the count at 0. It takes another Initialize to bring back the 2 that the
    // last add stored.
    EXPECT_EQ(UserData::Powerup(PowerupType::Hint), 0);
    UserData::Initialize();
    EXPECT_EQ(UserData::Powerup(PowerupType::Hint), 2);
}

TEST_F(UserDataTest, CountersAndFlagsUseTheirKeys) {
    Raised stickers(UserData::onChangeStickerCount());
    UserData::AddStickerCount(2);
    UserData::AddStickerCount(1);
    EXPECT_EQ(UserData::GetStickerCount(), 3);
    UserData::ResetStickerCount();
    // A reset stores a 0 under the key instead of removing it.
    EXPECT_EQ(SecurePrefs::GetString("sticker_counter"), "0");
    // Two adds and one reset: the reset raises the event as well.
    EXPECT_EQ(stickers.count, 3);

    UserData::IncrementRewardedCount();
    UserData::IncrementRewardedCount();
    UserData::IncrementInterstitialCount();
    UserData::IncrementOfferRemoveAdsCounter();
    EXPECT_EQ(UserData::RewardedCount(), 2);
    EXPECT_EQ(UserData::InterstitialCount(), 1);
    EXPECT_EQ(SecurePrefs::GetInt("offer_removeads_counter"), 1);

    UserData::IncreaseVipWatchRvCount(3);
    UserData::UnlockVipLevel(7);
    EXPECT_EQ(UserData::GetVipWatchRvCount(3), 1);
    // Unlocking writes the largest signed 32-bit number as the level's watch count.
    EXPECT_EQ(SecurePrefs::GetString("vip_rvcount_7"), "2147483647");

    // Unlike the balances, this flag reads true before the test has set it, and the store then
    // holds the text True.
    EXPECT_TRUE(UserData::HasPremiumUnlockedNotification());
    EXPECT_EQ(SecurePrefs::GetString("premium_unlock_notif"), "True");
    UserData::SetHasPremiumUnlockedNotification(false);
    EXPECT_FALSE(UserData::HasPremiumUnlockedNotification());

    // Daily flags are keyed by the unix day.
    UserData::SetHasOpenDailyChallenge(20454, true);
    EXPECT_TRUE(SecurePrefs::GetBool("open_dc_20454"));
    EXPECT_FALSE(UserData::HasOpenDailyChallenge(20455));

    UserData::UnlockPremiumLevel(2);
    // The unlock lives in the level-state store under the mode's id, where the rebuild of the
    // level progress finds it.
    EXPECT_EQ(SecurePrefs::GetStringForLevelState("premium", "premium_unlocked_2"), "True");
    EXPECT_TRUE(UserData::IsPremiumLevelUnlocked(2));
    EXPECT_FALSE(UserData::IsPremiumLevelUnlocked(3));

    EXPECT_FALSE(UserData::IsStartDataLoaded());
    UserData::SetStartDataLoaded();
    UserData::Clear();
    // The start-data flag outlives Clear, so clearing the caches does not make the start data look
    // unloaded.
    EXPECT_TRUE(UserData::IsStartDataLoaded());
    UserData::SetUserID("player-1");
    EXPECT_EQ(SecurePrefs::GetString("user_id"), "player-1");
}

TEST_F(UserDataTest, EachModeKeepsItsProgressUnderItsPrefix) {
    struct Case {
        // A reference, so the table works with the shared mode objects themselves and not with
        // copies.
        const LevelMode& mode;
        std::int64_t level;
        const char* key;
    };
    const std::vector<Case> cases = {
        {LevelMode::Normal, 12, "world_info_12"},
        {LevelMode::Premium, 2, "premium_world_info_2"},
        {LevelMode::Collection, 1, "collection_world_info_1"},
        {LevelMode::Daily, 20454, "daily_world_info_20454"},  // a unix day
        {LevelMode::Hard, 4, "hard_world_info_4"},
        {LevelMode::Vip, 9, "vip_world_info_9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(UserData::HasLevelInfo(c.mode, c.level));
        // Loading a level that was never saved gives an empty record with size 0, not an error.
        // HasLevelInfo is what tells it from a saved one.
        const Sticker::LevelInfo empty = UserData::LoadLevel(c.mode, c.level);
        EXPECT_TRUE(empty.placedStickers.empty());
        EXPECT_EQ(empty.orthoSize, 0);

        UserData::SaveLevel(c.mode, c.level, {0, 1, 2}, {0, 1.5f, -10}, 10);
        // The exact text matters, as it is the stored format: whole floats keep a decimal (10
        // becomes 10.0) while sticker indexes stay integers.
        EXPECT_EQ(SecurePrefs::GetStringForLevelProgress(c.mode.id, c.key),
                  R"({"placedStickers":[0,1,2],"camPosition":{"x":0.0,"y":1.5,"z":-10.0},"orthoSize":10.0})");
        EXPECT_TRUE(UserData::HasLevelInfo(c.mode, c.level));
        EXPECT_FALSE(UserData::HasLevelInfo(c.mode, c.level + 1));

        // A second save replaces the first instead of merging with it, and the stickers keep the
        // order they were given: 4 before 2.
        UserData::SaveLevel(c.mode, c.level, {4, 2}, {0.1f, -2.25f, 3}, 7.5f);
        const Sticker::LevelInfo info = UserData::LoadLevel(c.mode, c.level);
        EXPECT_EQ(info.placedStickers, (std::vector<int>{4, 2}));
        EXPECT_EQ(info.camPosition, (engine::Vector3{0.1f, -2.25f, 3}));
        EXPECT_EQ(info.orthoSize, 7.5f);
    }
    // 0.1f is written as 0.1, the short form that reads back as the same float, without the digits
    // a widening to double would show.
    EXPECT_EQ(SecurePrefs::GetStringForLevelProgress("daily", "daily_world_info_20454"),
              R"({"placedStickers":[4,2],"camPosition":{"x":0.1,"y":-2.25,"z":3.0},"orthoSize":7.5})");
    // Another mode's entry of the same number is a different entry.
    EXPECT_FALSE(UserData::HasLevelInfo(LevelMode::Hard, 12));
}

TEST_F(UserDataTest, LevelCountdownReadsNineThousandNineHundredNinetyNineUntilSaved) {
    // 9999 is what a missing countdown reads as. It is not stored, so HasLevelTime still says
    // false.
    EXPECT_EQ(UserData::LoadLevelTime(LevelMode::Normal, 4), 9999);
    EXPECT_FALSE(UserData::HasLevelTime(LevelMode::Normal, 4));
    UserData::SaveLevelTime(LevelMode::Normal, 4, 120);
    UserData::SaveLevelTime(LevelMode::Daily, 20454, 45);
    // Saved after the countdown to show that the two are separate entries: the 120 is still there
    // below.
    UserData::SaveLevel(LevelMode::Normal, 4, {1}, {}, 5);
    // The countdown's key is the level's progress key with _time added, under the mode's id.
    EXPECT_EQ(SecurePrefs::GetStringForLevelProgress("main", "world_info_4_time"), "120");
    EXPECT_EQ(UserData::LoadLevelTime(LevelMode::Normal, 4), 120);
    EXPECT_EQ(UserData::LoadLevelTime(LevelMode::Daily, 20454), 45);
    EXPECT_EQ(UserData::LoadLevelTime(LevelMode::Hard, 4), 9999);

    UserData::ResetLevelTime(LevelMode::Daily, 20454);
    EXPECT_EQ(UserData::LoadLevelTime(LevelMode::Daily, 20454), 9999);
    // Resetting the level removes its progress and its countdown together, whereas ResetLevelTime
    // above is asked for the countdown alone.
    UserData::ResetLevel(LevelMode::Normal, 4);
    EXPECT_FALSE(UserData::HasLevelInfo(LevelMode::Normal, 4));
    EXPECT_FALSE(UserData::HasLevelTime(LevelMode::Normal, 4));
    // An empty text counts as none.
    SecurePrefs::SetStringForLevelProgress("main", "world_info_5_time", "");
    EXPECT_EQ(UserData::LoadLevelTime(LevelMode::Normal, 5), 9999);
}

TEST_F(UserDataTest, CompletionCountsPlacedStickersOrTheDailyScore) {
    const auto metadata = LevelMode::Normal.LoadMetadata(3);
    ASSERT_TRUE(metadata);
    std::vector<int> placed;
    // Stops one short of the full set: with 10 stickers it places 0 to 8, leaving index 9 for the
    // second half of the test.
    for (int i = 0; i + 1 < metadata->stickerCount; ++i) placed.push_back(i);
    // Recorded before the first check, so that a completion taken from the score would wrongly
    // give true there.
    Kvt::Level::Complete("main", 3, 1, 0);
    UserData::SaveLevel(LevelMode::Normal, 3, placed, {}, 5);
    EXPECT_FALSE(UserData::IsLevelCompleted(LevelMode::Normal, 3));  // whatever the best score says
    placed.push_back(metadata->stickerCount - 1);
    UserData::SaveLevel(LevelMode::Normal, 3, placed, {}, 5);
    EXPECT_TRUE(UserData::IsLevelCompleted(LevelMode::Normal, 3));

    EXPECT_FALSE(UserData::IsLevelCompleted(LevelMode::Daily, 20454));
    // No stickers are saved for this day, so the recorded score alone makes it complete. The
    // following day stays open.
    Kvt::Level::Complete("daily", 20454, 1, 0);
    EXPECT_TRUE(UserData::IsLevelCompleted(LevelMode::Daily, 20454));
    EXPECT_FALSE(UserData::IsLevelCompleted(LevelMode::Daily, 20455));
}

TEST_F(UserDataTest, TheLevelProgressIsRebuiltFromTheLevelState) {
    SecurePrefs::SetStringForLevelState("main", "level_main_3", "1");
    SecurePrefs::SetStringForLevelState("premium", "premium_unlocked_2", "True");
    // The count goes by entries of the level state: one best score and one unlock flag make 2.
    EXPECT_EQ(UserData::GetAllComplete(), 2);  // the unlock flag counts as well
    UserData::TransfromLocal();

    const auto normal3 = LevelMode::Normal.LoadMetadata(3);
    ASSERT_TRUE(normal3);
    const Sticker::LevelInfo rebuilt = UserData::LoadLevel(LevelMode::Normal, 3);
    ASSERT_EQ(static_cast<int>(rebuilt.placedStickers.size()), normal3->stickerCount);
    // A completed level gets its whole set back as the indexes 0 to stickerCount - 1, since the
    // state says only that it was finished. The camera below comes from the level's metadata for
    // the same reason.
    for (int i = 0; i < normal3->stickerCount; ++i) EXPECT_EQ(rebuilt.placedStickers[i], i);
    EXPECT_EQ(rebuilt.camPosition, normal3->cameraData.startingCamera);
    EXPECT_EQ(rebuilt.orthoSize, normal3->cameraData.startingOrthoSize);
    // An unlocked level without a best score gets an entry with no stickers, the camera at the
    // origin and size 10.
    EXPECT_EQ(SecurePrefs::GetStringForLevelProgress("premium", "premium_world_info_2"),
              R"({"placedStickers":[],"camPosition":{"x":0.0,"y":0.0,"z":0.0},"orthoSize":10.0})");
    EXPECT_TRUE(app.log().Contains("UserData.TranformLocal:{\"placedStickers\":[0,"));
}

TEST_F(UserDataTest, RebuildKeepsTheUnixDayAndSkipsWhatNamesNoLevel) {
    const std::int64_t day = 20454;
    SecurePrefs::SetStringForLevelState("daily", "level_daily_20454", "1");
    // A score of 0.5 is not a completion: the day gets a progress entry, but an empty one.
    SecurePrefs::SetStringForLevelState("daily", "level_daily_20455", "0.5");
    // The key ends in a word where the level number belongs, so it is skipped with one log line.
    // The entry after it is skipped for its mode.
    SecurePrefs::SetStringForLevelState("main", "level_main_best", "1");
    SecurePrefs::SetStringForLevelState("unknown", "level_unknown_1", "1");
    // A premium level's unlock flag and its best score: the later entry decides.
    SecurePrefs::SetStringForLevelState("premium", "premium_unlocked_1", "True");
    // Both entries lead to the same progress key. The unlock flag alone would give an empty
    // sticker list, so the full set below shows that the score, stored later, won.
    SecurePrefs::SetStringForLevelState("premium", "level_premium_1", "1");
    // Turns a day into the number of the daily level to load: 20454 % 3 + 1 = 1 and 20455 % 3 + 1
    // = 2. The progress is still saved under the day, not under that number.
    UserData::SetDailyEntryOfDay([](std::int64_t unixDay) { return static_cast<int>(unixDay % 3) + 1; });
    UserData::TransfromLocal();

    const auto entry = LevelMode::Daily.LoadMetadata(static_cast<int>(day % 3) + 1);
    ASSERT_TRUE(entry);
    EXPECT_EQ(static_cast<int>(UserData::LoadLevel(LevelMode::Daily, day).placedStickers.size()), entry->stickerCount);
    EXPECT_TRUE(UserData::HasLevelInfo(LevelMode::Daily, day + 1));
    EXPECT_TRUE(UserData::LoadLevel(LevelMode::Daily, day + 1).placedStickers.empty());
    const auto premium1 = LevelMode::Premium.LoadMetadata(1);
    ASSERT_TRUE(premium1);
    EXPECT_EQ(static_cast<int>(UserData::LoadLevel(LevelMode::Premium, 1).placedStickers.size()), premium1->stickerCount);
    EXPECT_EQ(app.log().Count("names no level"), 1);
    EXPECT_EQ(app.log().Count("unknown level mode"), 1);
}

TEST_F(UserDataTest, UnreadableStoredValuesAreLoggedAndReadAsAbsent) {
    SecurePrefs::SetString(UserData::KeyString, "lots");
    SecurePrefs::SetString("sticker_counter", "many");
    SecurePrefs::SetStringForLevelProgress("main", "world_info_2", "{not json");
    SecurePrefs::SetStringForLevelProgress("main", "world_info_2_time", "soon");
    EXPECT_EQ(UserData::Keys(), 0);
    EXPECT_EQ(UserData::GetStickerCount(), 0);
    EXPECT_TRUE(UserData::LoadLevel(LevelMode::Normal, 2).placedStickers.empty());
    EXPECT_EQ(UserData::LoadLevelTime(LevelMode::Normal, 2), 9999);
    // One line for each of the four bad values: the keys, the sticker count, the level progress
    // and the countdown.
    EXPECT_EQ(app.log().Count("UserData"), 4);
    // Nothing stored is lost by reading.
    EXPECT_EQ(SecurePrefs::GetString(UserData::KeyString), "lots");
    EXPECT_EQ(SecurePrefs::GetStringForLevelProgress("main", "world_info_2"), "{not json");
}

TEST_F(UserDataTest, CurrencyChangesSaveTheStoresWhenAsked) {
    // The host goes in before the controller is created, and the frames after that give the
    // controller time to load the stores. The assertion stops the test if they are not loaded.
    Kvt::KvtHost::Install(std::make_shared<meta_test::StoredSettingsHost>());
    engine::GameObject::Create("KvtController").AddComponent<Kvt::KvtController>();
    app.Frames(2);
    ASSERT_TRUE(Kvt::KvtController::Instance() && Kvt::KvtController::Instance()->IsSecurePrefsLoaded());
    // Fetches the saved text anew on each call, so the checks see the latest save.
    const auto mainBlob = [] { return engine::Prefs::Current().GetString("Glimmerfold_UserMainServer"); };

    SecurePrefs::SetLong(UserData::KeyString, 2);
    // Asks for a save but changes nothing, so none happens. A save here would already have carried
    // the seeded 2.
    UserData::AddKeys(0, false, true);
    UserData::AddKeys(5, false, false);
    EXPECT_EQ(mainBlob().find("\"currency_key\""), std::string::npos);
    // The third argument saves the store, which takes the earlier unsaved add along: 2 + 5 + 5 =
    // 12.
    UserData::AddKeys(5, false, true);
    EXPECT_NE(mainBlob().find("\"currency_key\":\"12\""), std::string::npos) << mainBlob();
    // With no cards to spend the balance stays at 0, yet the save still runs and writes that 0.
    UserData::ConsumeNoAds(1, true, true);
    EXPECT_NE(mainBlob().find("\"currency_NoAd\":\"0\""), std::string::npos) << mainBlob();
}

}  // namespace
