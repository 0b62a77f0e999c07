#pragma once
// The player's saved data, for every screen and rule: keys and no-ad cards, the three power-ups,
// the placed-sticker counter, advertisement counters, one-shot flags, premium and Vip unlocks, and
// each level's saved progress and countdown per level mode. Nothing is kept here: every value lives
// in the secure prefs store and reaches the device and the cloud archive when the game base saves.
// UserData adds caches of the hottest values, change events, the currency-flow report of every
// currency change, and accumulators of what the player gained since the last rewarded advertisement.
//
// For the Daily mode every level-keyed value (saved progress and countdown, the "open_dc_" flag)
// is keyed by the challenge's unix day, which callers pass as the level.
//
// Balances are kept within the 32-bit range, so their 32-bit reads never fail. A stored value that
// does not read as its type (it could only come from outside the game) is logged and read as
// absent; the stored text stays until the value is written again.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/LevelInfo.h"
#include "app/PowerupType.h"
#include "app/RewardPayload.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace Sticker {

class LevelMode;

class UserData {
public:
    UserData() = delete;

    static constexpr std::string_view KeyString = "currency_key";
    static constexpr std::string_view NoAdString = "currency_NoAd";
    static constexpr std::string_view HintString = "powerupsHint";
    static constexpr std::string_view CompressString = "powerupsCompass";
    static constexpr std::string_view ClockString = "powerupsClock";
    static constexpr std::string_view RemoveAdString = "removeAd";
    static constexpr std::string_view UnlockAllChallengeString = "unlockAllChallenge";
    // Seconds a level countdown reads when none is saved.
    static constexpr int kNoLevelTime = 9999;

    // Screens subscribe to refresh their counters.
    static engine::Event<>& onChangeStickerCount();
    static engine::Event<>& onKeysAdded();
    static engine::Event<>& onKeysReduced();
    static engine::Event<>& onNoAdCardsAdded();
    static engine::Event<>& onNoAdCardsReduced();

    // ---- currencies. `silent` raises no event; `autoSave` saves the stores afterwards. Amounts of
    // 0 or less change nothing.
    static std::int64_t Keys();
    static std::int64_t NoAds();
    static void AddKeys(std::int64_t value, bool silent, bool autoSave);
    // Callers check the balance first: this never refuses, and the balance may go below 0.
    static void ConsumeKeys(std::int64_t value, bool silent, bool autoSave);
    static void AddNoAds(std::int64_t value, bool silent, bool autoSave);
    // Never below 0.
    static void ConsumeNoAds(std::int64_t value, bool silent, bool autoSave);

    // ---- power-ups: Hint, Compass and Clock, loaded by Initialize once the stores are loaded.
    static void Initialize();
    static int Powerup(PowerupType type);
    // Amount may be negative; nothing for a type not loaded.
    static void AddPowerup(PowerupType type, int amount);

    // ---- counters and flags
    static void AddStickerCount(int value);
    static void ResetStickerCount();
    static int GetStickerCount();
    static int RewardedCount();
    static void IncrementRewardedCount();
    static int InterstitialCount();
    static void IncrementInterstitialCount();
    static int OfferRemoveAdsCounter();
    static void IncrementOfferRemoveAdsCounter();
    static int GetVipWatchRvCount(std::int64_t level);
    static void IncreaseVipWatchRvCount(std::int64_t level);
    // Sets the count so high that every count test passes.
    static void UnlockVipLevel(std::int64_t level);
    static const std::string& UserID();
    static void SetUserID(const std::string& value);
    static bool IsStartDataLoaded();
    static void SetStartDataLoaded();
    static bool HasNoticedCollectionBook(std::int64_t collection);
    static void SetHasNoticedCollectionBook(std::int64_t collection);
    static bool HasNoticedCollectionTab();
    static void SetHasNoticedCollectionTab(bool value);
    static bool HasAcceptDailyChallengePopUp();
    static void SetHasAcceptDailyChallengePopUp(bool value);
    // `day` is a unix day.
    static bool HasOpenDailyChallenge(std::int64_t day);
    static void SetHasOpenDailyChallenge(std::int64_t day, bool value);
    // Absent reads as true, which is stored first.
    static bool HasPremiumUnlockedNotification();
    static void SetHasPremiumUnlockedNotification(bool value);
    static bool IsStickerAnimationDisabled();
    static void SetIsStickerAnimationDisabled(bool value);
    static bool IsWelcomeGiftEligible();
    static void SetIsWelcomeGiftEligible(bool value);
    static bool HasPlayedReverseMechanic();
    static void SetHasPlayedReverseMechanic(bool value);

    // ---- level progress, in the level-progress store under the mode's id
    static std::string GetPrefsKey(const LevelMode& mode, std::int64_t level);
    static std::string GetPrefsKeyForTime(const LevelMode& mode, std::int64_t level);
    static void SaveLevel(const LevelMode& mode, std::int64_t level, const std::vector<int>& placedStickers,
                          engine::Vector3 camPosition, float orthoSize);
    // The empty record when nothing (or nothing readable) is saved.
    static LevelInfo LoadLevel(const LevelMode& mode, std::int64_t level);
    static bool HasLevelInfo(const LevelMode& mode, std::int64_t level);
    // Deletes the progress and the countdown.
    static void ResetLevel(const LevelMode& mode, std::int64_t level);
    static void SaveLevelTime(const LevelMode& mode, std::int64_t level, int seconds);
    // kNoLevelTime when none is saved.
    static int LoadLevelTime(const LevelMode& mode, std::int64_t level);
    static bool HasLevelTime(const LevelMode& mode, std::int64_t level);
    static void ResetLevelTime(const LevelMode& mode, std::int64_t level);
    // Daily: the day's best score is above 0. Other modes: every sticker of the level is placed.
    static bool IsLevelCompleted(const LevelMode& mode, std::int64_t level);
    static void UnlockPremiumLevel(std::int64_t level);
    static bool IsPremiumLevelUnlocked(std::int64_t level);
    // Every entry of the level-state store, premium unlock flags included (the rank service's figure).
    static int GetAllComplete();
    // Leading Normal levels with a best score.
    static int HighestCompletedNormalLevel();
    // Rebuilds the level-progress store from the level-state store (a device without its blob).
    static void TransfromLocal();
    // The daily challenges' entry number (1-based) of a unix day, which TransfromLocal needs for a
    // completed Daily entry; the daily-challenge controller sets it. Without one such an entry is
    // rebuilt empty.
    static void SetDailyEntryOfDay(std::function<int(std::int64_t day)> entryOfDay);

    // ---- accumulators
    static StickerOther::Product GetAccumulatedProducts();
    static StickerOther::Reward GetAccumulatedRewards(const std::string& rewardName);
    static StickerOther::Product GetAccumulatedConsumedKeys();
    static void ClearAccumulatedKeysAndItems();

    // ---- lifecycle
    // The starting amounts, granted once per store (nothing calls it in the game).
    static void InitializeStartingKeysAndPowerup(int hints, int compasses, int clocks, int keys);
    // Forgets the caches (the main store was cleared); the user id, accumulators and events stay.
    static void Clear();
};

}  // namespace Sticker
