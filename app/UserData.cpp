/*
 * Reads and writes the player's values through SecurePrefs, while one State per engine run holds
 * the caches, events and accumulators. Both currencies change through ChangeBalance, which keeps
 * store, cache, report and event in step. Power-up counts are the exception to loading on demand:
 * Initialize has to fill their list before Powerup or AddPowerup has an effect, and again after
 * Clear. Level progress and countdowns share the keys built by GetPrefsKey, and TransfromLocal
 * writes under those same keys, so LoadLevel finds what it rebuilt.
 */
#include "app/UserData.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "app/DataUpLoading.h"
#include "app/LevelMode.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/SecurePrefs.h"

namespace Sticker {

using engine::NumberText;
using Goods = DataUpLoading::ConsumeOutputAeestType;
using Vemo::SecurePrefs;

namespace {

// Marks a balance not read yet. Balances are clamped to 32 bits, so this value can't be a real
// one, and a balance of 0 still counts as loaded.
constexpr std::int64_t kNotLoaded64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kNotLoaded32 = std::numeric_limits<std::int32_t>::min();
// Serves both as the count UnlockVipLevel stores and as the largest single currency amount that
// Capped lets through.
constexpr std::int32_t kUnlocked = std::numeric_limits<std::int32_t>::max();

using Counts = std::vector<std::pair<PowerupType, int>>;  // in the order the types were added

// Clear resets the caches in here but leaves userID, the events, the accumulators and
// dailyEntryOfDay alone.
struct State {
    std::string userID;
    // Only true is a settled answer; while this is false, IsStartDataLoaded asks the store again.
    bool startDataLoaded = false;
    std::int64_t keys = kNotLoaded64;
    std::int64_t noAd = kNotLoaded64;
    std::int32_t rewardedCount = kNotLoaded32;
    std::int32_t interstitialCount = kNotLoaded32;
    // Empty means not loaded, which is what Initialize tests.
    Counts powerups;
    engine::Event<> onChangeStickerCount, onKeysAdded, onKeysReduced, onNoAdCardsAdded, onNoAdCardsReduced;
    std::int32_t collectedKeys = 0;
    std::int32_t consumedKeys = 0;
    Counts collectedPowerups;
    // Tested before each call, because calling an empty std::function throws.
    std::function<int(std::int64_t)> dailyEntryOfDay;
};
State& S() { return engine::Engine::Current().RunLocal<State>(); }

// The pointer leads into the vector, so it holds only until the vector grows or is cleared. Null
// means the type isn't listed.
int* Find(Counts& counts, PowerupType type) {
    for (auto& [t, n] : counts)
        if (t == type) return &n;
    return nullptr;
}

std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A sum that stays within the 32-bit range (the counters and accumulators are 32-bit).
std::int32_t Plus(std::int64_t a, std::int64_t b) {
    // Both operands are cut to plus or minus 2147483647 first, so the 64-bit addition can't
    // overflow. For 2147483647 + 1 the sum is 2147483648, which Clamp32 brings back to 2147483647.
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    return Clamp32(std::clamp(a, -limit, limit) + std::clamp(b, -limit, limit));
}

// Only writes the log line; the caller has to return the absent value itself.
void Unreadable(std::string_view key, const std::string& text, std::string_view what) {
    engine::Log::Error("UserData: the stored \"" + std::string(key) + "\" value \"" + text + "\" is not " + std::string(what) +
                       "; it reads as absent");
}

// Typed reads of the main store that log a text of another type instead of failing the caller.
std::int64_t ReadLong(std::string_view key) { return SecurePrefs::GetLongOrAbsent(key, "UserData"); }
// A number outside the 32-bit range goes to the nearest limit instead of losing its upper bits:
// 3000000000 reads as 2147483647.
std::int32_t ReadInt(std::string_view key) { return Clamp32(ReadLong(key)); }
bool ReadBool(std::string_view key) { return SecurePrefs::GetBoolOrAbsent(key, "UserData"); }
// Works on the stored value and knows no cache, so a caller that keeps one must assign the
// returned sum to it, as IncrementRewardedCount does.
std::int32_t AddToInt(std::string_view key, std::int64_t value) {
    const std::int32_t sum = Plus(ReadInt(key), value);
    SecurePrefs::SetInt(key, sum);
    return sum;
}
std::string Numbered(std::string_view prefix, std::int64_t n) { return std::string(prefix) + NumberText::FromLong(n); }

// Does nothing while there is no KvtController; the values already set in SecurePrefs stay set.
void Save() {
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->SaveProgress();
}

void Report(Goods goods, std::int64_t change, std::int64_t balance) {
    DataUpLoading::GetInstance().ReportChange(goods, Clamp32(change), Clamp32(balance));
}

// Keeps the caller's sum within 64 bits: a 32-bit balance plus or minus at most 2147483647 can't
// overflow, even when the amount passed in is close to the 64-bit maximum.
std::int64_t Capped(std::int64_t amount) { return std::min<std::int64_t>(amount, kUnlocked); }

// One currency change: the new balance, kept within the 32-bit range, into the store and the
// cache, then its report, its event, the accumulator it feeds and the save.
void ChangeBalance(std::string_view key, std::int64_t& cache, std::int64_t balance, Goods goods, std::int64_t amount, bool silent,
                   const engine::Event<>& changed, std::int32_t* accumulator, bool autoSave) {
    // Cache and store change before the event is raised, so a listener that calls Keys or NoAds
    // already gets the new balance. The accumulator follows after the event, so a listener doesn't
    // find this change in it yet.
    cache = Clamp32(balance);
    SecurePrefs::SetLong(key, cache);
    // The amount is positive for spending as well as for gains; the sign doesn't tell the
    // direction.
    Report(goods, amount, cache);
    if (!silent) changed.Invoke();
    if (accumulator) *accumulator = Plus(*accumulator, amount);
    if (autoSave) Save();
}

// The store is read on the first call and after Clear. A write to the key that bypasses
// ChangeBalance stays unseen here until the next change or Clear.
std::int64_t CachedBalance(std::string_view key, std::int64_t& cache) {
    if (cache == kNotLoaded64) cache = ReadInt(key);
    return cache;
}

// Modes are told apart by address, so the caller must pass LevelMode's own objects; a copy would
// get the last prefix. The texts are part of stored keys, and changing one would cut players off
// from their saved progress.
std::string_view Prefix(const LevelMode& mode) {
    if (&mode == &LevelMode::Premium) return "premium_world_info_";
    if (&mode == &LevelMode::Collection) return "collection_world_info_";
    if (&mode == &LevelMode::Daily) return "daily_world_info_";
    if (&mode == &LevelMode::Hard) return "hard_world_info_";
    if (&mode == &LevelMode::Vip) return "vip_world_info_";
    return "world_info_";
}

Goods GoodsOf(PowerupType type) {
    switch (type) {
        case PowerupType::Compass: return Goods::prop_compass;
        case PowerupType::Hint: return Goods::prop_magnifier;
        case PowerupType::Clock: return Goods::prop_addtime;
        default: return Goods::none;
    }
}

// The power-up's name is part of the stored key, so a change to what PowerupName returns would
// lose the saved counts.
std::string PowerupKey(PowerupType type) { return "powerups" + std::string(PowerupName(type)); }

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Has to end in an underscore, because TransfromLocal takes the level from the text after the last
// one.
const std::string kPremiumUnlocked = "premium_unlocked_";

}  // namespace

engine::Event<>& UserData::onChangeStickerCount() { return S().onChangeStickerCount; }
engine::Event<>& UserData::onKeysAdded() { return S().onKeysAdded; }
engine::Event<>& UserData::onKeysReduced() { return S().onKeysReduced; }
engine::Event<>& UserData::onNoAdCardsAdded() { return S().onNoAdCardsAdded; }
engine::Event<>& UserData::onNoAdCardsReduced() { return S().onNoAdCardsReduced; }

// ---- currencies

std::int64_t UserData::Keys() { return CachedBalance(KeyString, S().keys); }

std::int64_t UserData::NoAds() { return CachedBalance(NoAdString, S().noAd); }

void UserData::AddKeys(std::int64_t value, bool silent, bool autoSave) {
    if (value <= 0) return;
    State& s = S();
    // Starts from the stored balance, since the cache may still hold the kNotLoaded64 marker if
    // nothing has called Keys.
    ChangeBalance(KeyString, s.keys, ReadInt(KeyString) + Capped(value), Goods::prop_key, value, silent, s.onKeysAdded,
                  &s.collectedKeys, autoSave);
}

void UserData::ConsumeKeys(std::int64_t value, bool silent, bool autoSave) {
    if (value <= 0) return;
    State& s = S();
    // With 3 keys stored, consuming 5 leaves -2, and consumedKeys grows by 5.
    ChangeBalance(KeyString, s.keys, ReadInt(KeyString) - Capped(value), Goods::prop_key, value, silent, s.onKeysReduced,
                  &s.consumedKeys, autoSave);
}

void UserData::AddNoAds(std::int64_t value, bool silent, bool autoSave) {
    if (value <= 0) return;
    State& s = S();
    // No accumulator is passed, so no-ad cards don't show up in GetAccumulatedProducts.
    ChangeBalance(NoAdString, s.noAd, ReadInt(NoAdString) + Capped(value), Goods::prop_noAd, value, silent, s.onNoAdCardsAdded,
                  nullptr, autoSave);
}

void UserData::ConsumeNoAds(std::int64_t value, bool silent, bool autoSave) {
    if (value <= 0) return;
    State& s = S();
    // Goes through NoAds so that an unread cache is loaded first.
    const std::int64_t current = NoAds();
    // Comparing before subtracting gives the floor: 3 cards less 5 leaves 0, and 5 less 3 leaves
    // 2.
    ChangeBalance(NoAdString, s.noAd, current < value ? 0 : current - value, Goods::prop_noAd, value, silent,
                  s.onNoAdCardsReduced, nullptr, autoSave);
}

// ---- power-ups

void UserData::Initialize() {
    State& s = S();
    // A repeated call keeps the counts in memory; after Clear the list is empty and they are read
    // from the store again.
    if (!s.powerups.empty()) return;
    for (PowerupType type : {PowerupType::Hint, PowerupType::Compass, PowerupType::Clock})
        s.powerups.emplace_back(type, ReadInt(PowerupKey(type)));
}

// A type that isn't loaded reads as 0, which before Initialize means every type.
int UserData::Powerup(PowerupType type) {
    const int* count = Find(S().powerups, type);
    return count ? *count : 0;
}

// Unlike the currency methods this raises no event and doesn't save, so both are left to the
// caller. The count has no floor at 0: with 1 left, an amount of -3 gives -2.
void UserData::AddPowerup(PowerupType type, int amount) {
    State& s = S();
    int* count = Find(s.powerups, type);
    if (!count) return;
    *count = Plus(*count, amount);
    // Widened before std::abs because the smallest int has no positive counterpart in 32 bits.
    Report(GoodsOf(type), std::abs(static_cast<std::int64_t>(amount)), *count);
    SecurePrefs::SetInt(PowerupKey(type), *count);
    // Spending ends here; only gains go into collectedPowerups.
    if (amount <= 0) return;
    if (int* collected = Find(s.collectedPowerups, type))
        *collected = Plus(*collected, amount);
    else
        s.collectedPowerups.emplace_back(type, amount);
}

// ---- counters and flags

void UserData::AddStickerCount(int value) {
    // The value may be negative. The store is written before the event, so listeners that call
    // GetStickerCount get the new number.
    AddToInt("sticker_counter", value);
    S().onChangeStickerCount.Invoke();
}

void UserData::ResetStickerCount() {
    SecurePrefs::SetInt("sticker_counter", 0);
    S().onChangeStickerCount.Invoke();
}

int UserData::GetStickerCount() { return ReadInt("sticker_counter"); }

int UserData::RewardedCount() {
    State& s = S();
    if (s.rewardedCount == kNotLoaded32) s.rewardedCount = ReadInt("rewardedCount");
    return s.rewardedCount;
}

// Adds to the stored count and sets the cache from the result, so it is correct even if
// RewardedCount was never called.
void UserData::IncrementRewardedCount() { S().rewardedCount = AddToInt("rewardedCount", 1); }

int UserData::InterstitialCount() {
    State& s = S();
    if (s.interstitialCount == kNotLoaded32) s.interstitialCount = ReadInt("interstitialCount");
    return s.interstitialCount;
}

void UserData::IncrementInterstitialCount() { S().interstitialCount = AddToInt("interstitialCount", 1); }

int UserData::OfferRemoveAdsCounter() { return ReadInt("offer_removeads_counter"); }

void UserData::IncrementOfferRemoveAdsCounter() { AddToInt("offer_removeads_counter", 1); }

int UserData::GetVipWatchRvCount(std::int64_t level) { return ReadInt(Numbered("vip_rvcount_", level)); }

// After UnlockVipLevel the count is already the 32-bit maximum; the clamped sum keeps it there,
// where a plain + 1 would overflow.
void UserData::IncreaseVipWatchRvCount(std::int64_t level) { AddToInt(Numbered("vip_rvcount_", level), 1); }

void UserData::UnlockVipLevel(std::int64_t level) { SecurePrefs::SetInt(Numbered("vip_rvcount_", level), kUnlocked); }

// The reference leads into State, so a later SetUserID changes the text a caller still holds.
const std::string& UserData::UserID() {
    State& s = S();
    // An empty id is not kept as an answer: the store is asked at each call until it has one.
    if (s.userID.empty()) s.userID = SecurePrefs::GetString("user_id");
    return s.userID;
}

void UserData::SetUserID(const std::string& value) {
    S().userID = value;
    SecurePrefs::SetString("user_id", value);
}

bool UserData::IsStartDataLoaded() {
    State& s = S();
    if (!s.startDataLoaded) s.startDataLoaded = ReadBool("startDataLoaded");
    return s.startDataLoaded;
}

void UserData::SetStartDataLoaded() {
    S().startDataLoaded = true;
    SecurePrefs::SetBool("startDataLoaded", true);
}

bool UserData::HasNoticedCollectionBook(std::int64_t collection) {
    return ReadBool(Numbered("noticed_collection_book_", collection));
}
void UserData::SetHasNoticedCollectionBook(std::int64_t collection) {
    SecurePrefs::SetBool(Numbered("noticed_collection_book_", collection), true);
}
bool UserData::HasNoticedCollectionTab() { return ReadBool("noticed_collection_tab"); }
void UserData::SetHasNoticedCollectionTab(bool value) { SecurePrefs::SetBool("noticed_collection_tab", value); }
bool UserData::HasAcceptDailyChallengePopUp() { return ReadBool("accept_dc_popup"); }
void UserData::SetHasAcceptDailyChallengePopUp(bool value) { SecurePrefs::SetBool("accept_dc_popup", value); }
bool UserData::HasOpenDailyChallenge(std::int64_t day) { return ReadBool(Numbered("open_dc_", day)); }
void UserData::SetHasOpenDailyChallenge(std::int64_t day, bool value) { SecurePrefs::SetBool(Numbered("open_dc_", day), value); }

bool UserData::HasPremiumUnlockedNotification() {
    // HasKey tells a flag that was never written from one set to false; only the first is turned
    // into true.
    if (!SecurePrefs::HasKey("premium_unlock_notif")) SecurePrefs::SetBool("premium_unlock_notif", true);
    return ReadBool("premium_unlock_notif");
}
void UserData::SetHasPremiumUnlockedNotification(bool value) { SecurePrefs::SetBool("premium_unlock_notif", value); }
bool UserData::IsStickerAnimationDisabled() { return ReadBool("sticker_animation_disabled"); }
void UserData::SetIsStickerAnimationDisabled(bool value) { SecurePrefs::SetBool("sticker_animation_disabled", value); }
bool UserData::IsWelcomeGiftEligible() { return ReadBool("welcome_gift_eligible"); }
void UserData::SetIsWelcomeGiftEligible(bool value) { SecurePrefs::SetBool("welcome_gift_eligible", value); }
// The stored key is "first_play_daily" and differs from the method's name; both methods must keep
// using it or the saved flag is lost.
bool UserData::HasPlayedReverseMechanic() { return ReadBool("first_play_daily"); }
void UserData::SetHasPlayedReverseMechanic(bool value) { SecurePrefs::SetBool("first_play_daily", value); }

// ---- level progress

std::string UserData::GetPrefsKey(const LevelMode& mode, std::int64_t level) { return Numbered(Prefix(mode), level); }

// For Daily and unix day 20000 this gives "daily_world_info_20000_time".
std::string UserData::GetPrefsKeyForTime(const LevelMode& mode, std::int64_t level) { return GetPrefsKey(mode, level) + "_time"; }

void UserData::SaveLevel(const LevelMode& mode, std::int64_t level, const std::vector<int>& placedStickers,
                         engine::Vector3 camPosition, float orthoSize) {
    // Replaces the whole record, so placedStickers must be the full list and not just the newest
    // ones; IsLevelCompleted goes by its length.
    const LevelInfo info{placedStickers, camPosition, orthoSize};
    SecurePrefs::SetJsonForLevelProgress(mode.id, GetPrefsKey(mode, level), info.ToJson());
}

LevelInfo UserData::LoadLevel(const LevelMode& mode, std::int64_t level) {
    const std::string key = GetPrefsKey(mode, level);
    const std::string text = SecurePrefs::GetStringForLevelProgress(mode.id, key);
    // Nothing saved is an ordinary case, so it returns before the parser could report it as an
    // error.
    if (text.empty()) return {};
    try {
        return LevelInfo::FromJson(text);
    } catch (const engine::FormatError& e) {
        engine::Log::Error("UserData.LoadLevel: the saved progress \"" + key + "\" of mode " + mode.id + " is unreadable (" +
                           e.what() + "); the level starts afresh");
        // The unreadable text stays in the store, so HasLevelInfo still returns true until the
        // level is saved or reset.
        return {};
    }
}

bool UserData::HasLevelInfo(const LevelMode& mode, std::int64_t level) {
    return SecurePrefs::HasKeyForLevelProgress(mode.id, GetPrefsKey(mode, level));
}

void UserData::ResetLevel(const LevelMode& mode, std::int64_t level) {
    SecurePrefs::DeleteKeyForLevelProgress(mode.id, GetPrefsKey(mode, level));
    // Without this, LoadLevelTime would still return the old seconds for a level whose stickers
    // are gone.
    ResetLevelTime(mode, level);
}

void UserData::SaveLevelTime(const LevelMode& mode, std::int64_t level, int seconds) {
    SecurePrefs::SetStringForLevelProgress(mode.id, GetPrefsKeyForTime(mode, level), NumberText::FromInt(seconds));
}

int UserData::LoadLevelTime(const LevelMode& mode, std::int64_t level) {
    const std::string key = GetPrefsKeyForTime(mode, level);
    const std::string text = SecurePrefs::GetStringForLevelProgress(mode.id, key);
    // A saved 0 stays distinct from no countdown. A saved 9999 would look the same as none;
    // HasLevelTime tells them apart.
    if (text.empty()) return kNoLevelTime;
    try {
        return NumberText::ParseInt(text);
    } catch (const engine::FormatError&) {
        Unreadable(key, text, "a number of seconds");
        return kNoLevelTime;
    }
}

bool UserData::HasLevelTime(const LevelMode& mode, std::int64_t level) {
    return SecurePrefs::HasKeyForLevelProgress(mode.id, GetPrefsKeyForTime(mode, level));
}

void UserData::ResetLevelTime(const LevelMode& mode, std::int64_t level) {
    SecurePrefs::DeleteKeyForLevelProgress(mode.id, GetPrefsKeyForTime(mode, level));
}

bool UserData::IsLevelCompleted(const LevelMode& mode, std::int64_t level) {
    // A Daily level is a unix day and not a metadata number, so it must not reach LoadMetadata
    // below.
    if (&mode == &LevelMode::Daily) return Kvt::Level::GetScore(mode.id, level) > 0;
    const auto metadata = mode.LoadMetadata(static_cast<int>(level));
    if (!metadata) {
        engine::Log::Error("UserData.IsLevelCompleted: " + mode.id + " level " + NumberText::FromLong(level) + " has no metadata");
        return false;
    }
    // Compares the number of saved entries, not which stickers they are: with a stickerCount of
    // 40, 39 entries give false and 40 give true. An unsaved level has 0 entries.
    return static_cast<int>(LoadLevel(mode, level).placedStickers.size()) >= metadata->stickerCount;
}

void UserData::UnlockPremiumLevel(std::int64_t level) {
    // Goes to the level-state store, beside the best scores, which is why TransfromLocal meets
    // both kinds of key.
    SecurePrefs::SetBoolForLevelState(LevelMode::Premium.id, Numbered(kPremiumUnlocked, level), true);
}

bool UserData::IsPremiumLevelUnlocked(std::int64_t level) {
    const std::string key = Numbered(kPremiumUnlocked, level);
    try {
        return SecurePrefs::GetBoolForLevelState(LevelMode::Premium.id, key);
    } catch (const engine::FormatError&) {
        // The raw text is fetched again as a string just for the log; the level then counts as
        // locked.
        Unreadable(key, SecurePrefs::GetStringForLevelState(LevelMode::Premium.id, key), "a flag");
        return false;
    }
}

int UserData::GetAllComplete() { return SecurePrefs::GetLevelCompleteCount(); }

int UserData::HighestCompletedNormalLevel() {
    const Kvt::Chapter* chapter = LevelMode::Normal.Chapter();
    // Without a chapter the count is 0, the loop doesn't run and the result is 0.
    const std::int64_t count = chapter ? chapter->LevelCount() : 0;
    // Levels start at 1, so `level` is the number passed so far and level + 1 the next to test.
    // The first score of 0 ends the loop: with scores for levels 1, 2 and 4 the result is 2.
    int level = 0;
    while (level < count && Kvt::Level::GetScore(LevelMode::Normal.id, level + 1) != 0) ++level;
    return level;
}

// Set this before TransfromLocal runs, since the function is looked up entry by entry during the
// rebuild.
void UserData::SetDailyEntryOfDay(std::function<int(std::int64_t)> entryOfDay) { S().dailyEntryOfDay = std::move(entryOfDay); }

// Writes one progress record per usable entry and replaces a record already under that key. An
// entry that can't be used is logged and skipped, so it doesn't stop the rest.
void UserData::TransfromLocal() {
    for (const auto& [modeId, entries] : SecurePrefs::GetDictForServerLevelState()) {
        const LevelMode* mode = LevelMode::FindById(modeId);
        if (!mode) {
            engine::Log::Error("UserData.TranformLocal: unknown level mode \"" + modeId + "\"; its entries are skipped");
            continue;
        }
        for (const auto& [key, value] : entries) {
            // Best scores ("level_main_3") and unlock flags ("premium_unlocked_2") both end in "_" + the level.
            std::int64_t level = 0;
            try {
                // Without an underscore rfind returns npos, and npos + 1 wraps to 0, so the whole
                // key is parsed as the number.
                level = NumberText::ParseLong(std::string_view(key).substr(key.rfind('_') + 1));
            } catch (const engine::FormatError&) {
                engine::Log::Error("UserData.TranformLocal: \"" + key + "\" of mode " + modeId + " names no level; skipped");
                continue;
            }
            std::shared_ptr<const LevelMetadata> metadata;
            if (mode == &LevelMode::Daily && value == "1") {
                // A Daily level is a unix day; its metadata is that of the day's entry.
                if (S().dailyEntryOfDay)
                    metadata = LevelMode::Daily.LoadMetadata(S().dailyEntryOfDay(level));
                else
                    engine::Log::Warning("UserData.TranformLocal: no daily-challenge entries; day " + NumberText::FromLong(level) +
                                         " is rebuilt without its stickers");
            } else {
                metadata = mode->LoadMetadata(static_cast<int>(level));
            }
            // Written unchanged when the value isn't "1" or no metadata was found: no stickers
            // placed and an ortho size of 10.
            LevelInfo info{{}, {}, 10};
            if (value == "1" && metadata) {
                // Sticker indices run from 0 to stickerCount - 1, so 3 stickers give 0, 1, 2. That
                // makes the list just long enough for IsLevelCompleted.
                for (int i = 0; i < metadata->stickerCount; ++i) info.placedStickers.push_back(i);
                info.camPosition = metadata->cameraData.startingCamera;
                info.orthoSize = metadata->cameraData.startingOrthoSize;
            }
            const std::string json = info.ToJson();
            engine::Log::Info("UserData.TranformLocal:" + json);
            // Countdowns are not rebuilt; unless one is still stored, LoadLevelTime returns
            // kNoLevelTime for the level.
            SecurePrefs::SetJsonForLevelProgress(modeId, GetPrefsKey(*mode, level), json);
        }
    }
}

// ---- accumulators

StickerOther::Product UserData::GetAccumulatedProducts() {
    // Reading empties the accumulators, so a second call straight after returns an empty product
    // and the caller must keep the first result. The consumed keys are untouched.
    State& s = S();
    StickerOther::Product product;
    if (s.collectedKeys > 0) {
        product.virtualCurrencies.emplace_back("key", "premium", s.collectedKeys);
        s.collectedKeys = 0;
    }
    for (const auto& [type, amount] : s.collectedPowerups) product.items.emplace_back(Lower(PowerupName(type)), "power_up", amount);
    s.collectedPowerups.clear();
    return product;
}

StickerOther::Reward UserData::GetAccumulatedRewards(const std::string& rewardName) {
    // Takes the gains out of the accumulators, so they can't be fetched again through
    // GetAccumulatedProducts.
    StickerOther::Reward reward(GetAccumulatedProducts());
    reward.rewardName = rewardName;
    return reward;
}

StickerOther::Product UserData::GetAccumulatedConsumedKeys() {
    StickerOther::Product product;
    // std::exchange returns the old total and sets it to 0 in one step. The entry is added even
    // when the total is 0, unlike the one for collected keys.
    product.virtualCurrencies.emplace_back("key", "premium", std::exchange(S().consumedKeys, 0));
    return product;
}

void UserData::ClearAccumulatedKeysAndItems() {
    State& s = S();
    s.collectedPowerups.clear();
    s.collectedKeys = 0;
    s.consumedKeys = 0;
}

// ---- lifecycle

void UserData::InitializeStartingKeysAndPowerup(int hints, int compasses, int clocks, int keys) {
    if (IsStartDataLoaded()) return;
    // Initialize must have run before this. Otherwise AddPowerup ignores the types, yet the flag
    // below is still set and a later call grants nothing.
    if (hints > 0) AddPowerup(PowerupType::Hint, hints);
    if (compasses > 0) AddPowerup(PowerupType::Compass, compasses);
    if (clocks > 0) AddPowerup(PowerupType::Clock, clocks);
    if (keys > 0) AddKeys(keys, false, true);
    SetStartDataLoaded();
    // Keeps the starting amounts from appearing as collected gains in the next
    // GetAccumulatedProducts; gains still pending from before are dropped too.
    ClearAccumulatedKeysAndItems();
}

void UserData::Clear() {
    State& s = S();
    s.startDataLoaded = false;
    s.keys = kNotLoaded64;
    s.noAd = kNotLoaded64;
    s.rewardedCount = kNotLoaded32;
    s.interstitialCount = kNotLoaded32;
    // The other caches reload on their next read, but this one doesn't: until Initialize runs
    // again, Powerup returns 0 and AddPowerup does nothing.
    s.powerups.clear();
}

}  // namespace Sticker
