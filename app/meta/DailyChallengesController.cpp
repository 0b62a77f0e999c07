/*
 * Turns the corrected clock into a day number and maps that day onto a repeating list of challenge
 * entries. ActualizeElapsedDay sets unixDays_, from which the date, the level index and the time
 * to the next challenge are derived. Zero there means "not read yet", so CurrentDate and UnlockAll
 * refresh it first. The month unlock and the once-per-round reset rest on stored preferences.
 */
#include "app/meta/DailyChallengesController.h"

#include "app/LevelMode.h"
#include "app/UserData.h"
#include "app/meta/StoredValue.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "foundation/vemo/SecurePrefs.h"
#include "sdk/TQSDKManager.h"

namespace Sticker {

using Vemo::SecurePrefs;
using engine::NumberText;

namespace {
constexpr std::int64_t kDay = 86400;

// Rounds down, where C++ division rounds toward zero: -1 / 10 gives 0, but FloorDiv(-1, 10) gives
// -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::string DateText(const DailyChallengesController::Date& d) {
    // Ten characters for a usual date such as 2024-03-07; the widest year, month and day values a
    // Date can hold take 14 plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return text;
}
}  // namespace

void DailyChallengesController::RegisterTypes() { engine::TypeRegistry::Register<DailyChallengesController>(kTypeName); }

void DailyChallengesController::ReadFields(engine::FieldReader& fields) {
    const auto& json = fields.Json();
    auto it = json.find("dailyChallengesData");
    // A missing or malformed field leaves the present list untouched, as clear() comes after both
    // checks.
    if (it == json.end()) return;
    if (!it->is_array()) {
        engine::Log::Error("DailyChallengesController: dailyChallengesData is not an array");
        return;
    }
    dailyChallengesData.clear();
    for (const auto& entry : *it) {
        DailyChallengeData data;
        if (entry.is_object()) {
            if (auto m = entry.find("Metadata"); m != entry.end() && m->is_string()) data.Metadata = LevelMetadata::Load(m->get<std::string>());
            if (auto r = entry.find("Reward"); r != entry.end() && r->is_string()) data.Reward = RewardSO::Load(r->get<std::string>());
        }
        if (!data.Metadata)
            engine::Log::Error("DailyChallengesController: entry " + std::to_string(dailyChallengesData.size() + 1) +
                               " has no level metadata");
        // A faulty entry keeps its slot, since the position decides which days play it. With three
        // entries day 7 plays index 1; dropping one would move it and many other days to different
        // levels.
        dailyChallengesData.push_back(std::move(data));
    }
}

void DailyChallengesController::OnCreated() {
    SceneSingleton::OnCreated();
    // A second controller stops here, leaving the callback to the registered one.
    if (Instance() != this) return;
    // A completed Daily day is rebuilt from the metadata of the entry that day played.
    UserData::SetDailyEntryOfDay([](std::int64_t day) {
        DailyChallengesController* daily = Instance();
        // Converts the zero-based index to an entry number, so 0 is free to mean that no
        // controller exists.
        return daily ? daily->GetLevelIndex(day) + 1 : 0;
    });
}

void DailyChallengesController::OnRemoved() {
    // The check keeps a duplicate's removal from withdrawing the live controller's callback.
    if (Instance() == this) UserData::SetDailyEntryOfDay(nullptr);
    onUnlockedAll.Clear();
    SceneSingleton::OnRemoved();
}

std::int64_t DailyChallengesController::CurrentTimestamp() const {
    const auto ticks = TiravoSDK::TQSDKManager::Instance().Now().time_since_epoch().count();
    // Ticks are 100 ns. Flooring puts half a second before 1970 (-5,000,000 ticks) in second -1
    // rather than 0.
    return FloorDiv(ticks, 10'000'000) + EpochTimeStamp;
}

void DailyChallengesController::ActualizeElapsedDay() {
    const std::int64_t since = CurrentTimestamp() - EpochTimeStamp;
    // Whole days only: 172,799 seconds is day 1, 172,800 is day 2. Times before 1970 count as day
    // 0.
    const int days = since > 0 ? static_cast<int>(since / kDay) : 0;
    unixDays_ = days;
    engine::Log::Info("DailyChallengesController.ActualizeElapsedDay  UnixDays0:" + NumberText::FromInt(days));
    const int stored = StoredValue::Int(PrefsElapsedDay);
    engine::Log::Info("DailyChallengesController.ActualizeElapsedDay  PrefsElapsedDay0:" + NumberText::FromInt(stored));
    // The stored day is only raised here, and is read again below so that the later of the two
    // wins. With 20000 stored and a clock at 19998, nothing is written and unixDays_ becomes
    // 20000; at 20001 both become 20001.
    if (stored < unixDays_) SecurePrefs::SetInt(PrefsElapsedDay, unixDays_);
    const int now = StoredValue::Int(PrefsElapsedDay);
    engine::Log::Info("DailyChallengesController.ActualizeElapsedDay  PrefsElapsedDay1:" + NumberText::FromInt(now));
    if (unixDays_ < now) unixDays_ = now;
    engine::Log::Info("DailyChallengesController.ActualizeElapsedDay  UnixDays1:" + NumberText::FromInt(unixDays_));
}

DailyChallengesController::Date DailyChallengesController::CurrentDate() {
    // Refreshes only from 0. Once set, the day stays as it is past midnight until
    // ActualizeElapsedDay is called.
    if (unixDays_ == 0) ActualizeElapsedDay();
    engine::Log::Info("DailyChallengesController.CurrentDate :" + NumberText::FromInt(unixDays_));
    return GetDateTime(unixDays_);
}

std::int64_t DailyChallengesController::NextChallengeTimeStamp() const {
    // Seconds until the day after unixDays_ begins: one hour into that day gives 82,800. The
    // result exceeds a full day when the stored day is ahead of the clock, and is zero or less
    // when unixDays_ is out of date.
    return EpochTimeStamp + (static_cast<std::int64_t>(unixDays_) + 1) * kDay - CurrentTimestamp();
}

int DailyChallengesController::GetLevelIndex(std::int64_t unixDay) const {
    // An empty list would mean a modulo by zero, so the day itself is returned.
    if (dailyChallengesData.empty()) return static_cast<int>(unixDay);
    // With 30 entries, day 20003 gives index 23, and day 20010 starts the round again at 0.
    return static_cast<int>(unixDay % static_cast<std::int64_t>(dailyChallengesData.size()));
}

DailyChallengesController::Date DailyChallengesController::GetDateTime(std::int64_t unixDay) {
    return Date{std::chrono::sys_days{std::chrono::days{unixDay}}};
}

int DailyChallengesController::GetUnixDays(const Date& date) {
    const auto days = std::chrono::sys_days{date}.time_since_epoch().count();
    return days > 0 ? static_cast<int>(days) : 0;
}

std::shared_ptr<const RewardSO> DailyChallengesController::GetReward(int levelNumber) const {
    for (const auto& entry : dailyChallengesData)
        if (entry.Metadata && entry.Metadata->levelNumber == levelNumber) return entry.Reward;
    return nullptr;
}

// Checks the whole month, including days still to come, so it stays false until those are
// completed too.
bool DailyChallengesController::IsThisMonthCompleted() {
    using namespace std::chrono;
    const Date today = CurrentDate();
    // Gives the month's real length, leap years included.
    const year_month_day_last last{today.year() / today.month() / std::chrono::last};
    for (unsigned d = 1; d <= static_cast<unsigned>(last.day()); ++d) {
        const Date date{today.year(), today.month(), day{d}};
        if (!UserData::IsLevelCompleted(LevelMode::Daily, GetUnixDays(date))) return false;
    }
    return true;
}

bool DailyChallengesController::IsUnlockAll() {
    if (!SecurePrefs::HasKey(PrefsUnlockedAll)) {
        engine::Log::Info("DailChallengesController.IsUnlockAll not exist");
        return false;
    }
    const Date unlocked = GetDateTime(UnlockedAllUnixDays());
    const Date today = CurrentDate();
    engine::Log::Info("DailChallengesController.IsUnlockAll :" + DateText(unlocked));
    engine::Log::Info("DailChallengesController.IsUnlockAll  date :" + std::to_string(static_cast<unsigned>(today.month())) + " " +
                      std::to_string(static_cast<unsigned>(unlocked.month())) + " " + std::to_string(static_cast<int>(today.year())) +
                      " " + std::to_string(static_cast<int>(unlocked.year())));
    // The unlock follows the calendar, not a span of days: one made on 31 January ends on 1
    // February. The year is compared so that it does not return twelve months later.
    return today.month() == unlocked.month() && today.year() == unlocked.year();
}

void DailyChallengesController::UnlockAll() {
    // Before the first update the day is still 0, which would store an unlock of January 1970.
    if (unixDays_ == 0) ActualizeElapsedDay();
    // Stored before the event, so a listener that calls IsUnlockAll already sees the new day.
    SetUnlockedAllUnixDays(unixDays_);
    onUnlockedAll.Invoke();
}

std::int64_t DailyChallengesController::UnlockedAllUnixDays() const {
    // Ten million days reaches about the year 29349, still below the 32767 that std::chrono::year
    // can hold.
    const std::int64_t day = StoredValue::Long(PrefsUnlockedAll);
    // A stored day beyond any calendar date (it could only come from outside) reads as day 0.
    return day >= 0 && day <= 10'000'000 ? day : 0;
}
void DailyChallengesController::SetUnlockedAllUnixDays(std::int64_t day) { SecurePrefs::SetLong(PrefsUnlockedAll, day); }
bool DailyChallengesController::HasResetsLevels() const { return StoredValue::Bool(PrefsHasResetLevels); }
void DailyChallengesController::SetHasResetsLevels(bool value) { SecurePrefs::SetBool(PrefsHasResetLevels, value); }

// Resets the levels when the rotation is back at its first entry. The stored flag prevents a
// repeat on the same day, and a call on a day with another index clears it for the next round.
// With 30 entries, day 60 resets, day 61 clears the flag and day 90 resets again.
void DailyChallengesController::TryResetLevels() {
    if (CurrentLevelIndex() <= 0) ResetLevels();
    else SetHasResetsLevels(false);
}

void DailyChallengesController::ResetLevels() {
    if (HasResetsLevels()) return;
    for (const auto& entry : dailyChallengesData)
        if (entry.Metadata) ResetLevel(entry.Metadata->levelNumber);
    // Set last, so a reset that was cut short runs again on the next call.
    SetHasResetsLevels(true);
}

void DailyChallengesController::ResetLevel(int levelNumber) {
    UserData::ResetLevel(LevelMode::Daily, levelNumber);
    UserData::SetHasOpenDailyChallenge(levelNumber, false);
}

}  // namespace Sticker
