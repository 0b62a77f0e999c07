/*
 * Works out which day of a reward cycle is current from two stored values, the last claimed index
 * and the time of that claim, and keeps a claimed flag per day. Claim moves both values on, while
 * ClaimMissed touches only one flag. CurrentRewardIndex is not a plain getter: it may store a
 * first timestamp or restart the cycle. Either makes CanClaimReward false, so ask that first when
 * both answers are needed.
 */
#include "app/meta/DailyRewardController.h"

#include <string>

#include "app/DataUpLoading.h"
#include "app/meta/StoredValue.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "foundation/vemo/SecurePrefs.h"

namespace Sticker {

using Vemo::SecurePrefs;

namespace {
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kManyDays = 1'000'000;
std::string DayKey(int i) { return std::string(DailyRewardController::PrefsClaimedDayIndex) + engine::NumberText::FromInt(i); }
}  // namespace

void DailyRewardController::RegisterTypes() { engine::TypeRegistry::Register<DailyRewardController>(kTypeName); }

void DailyRewardController::ReadFields(engine::FieldReader& fields) { RewardSO::ReadList(fields, "rewards", rewards); }

std::int64_t DailyRewardController::CurrentTimestamp() { return engine::Clock::Current().UtcTicks() / 10'000'000; }

bool DailyRewardController::CanClaimReward() const {
    if (!SecurePrefs::HasKey(PrefsClaimedTimestamp)) return true;
    // The comparison is strict: exactly 86,400 seconds after a claim is still too early, 86,401 is
    // enough.
    const std::int64_t last = StoredValue::Long(PrefsClaimedTimestamp);
    // A stored time from outside far in the past must not overflow the difference.
    return last < CurrentTimestamp() - kDay;
}

int DailyRewardController::CurrentRewardIndex() {
    if (!SecurePrefs::HasKey(PrefsClaimedTimestamp)) SetTimeStampToCurrent();
    const std::int64_t now = CurrentTimestamp();
    const std::int64_t last = StoredValue::Long(PrefsClaimedTimestamp);
    // A clock set back counts no days; a stored time from outside far in the past counts many, not an overflow.
    std::int64_t days = 0;
    if (last < now) days = last < now - kManyDays * kDay ? kManyDays : (now - last) / kDay;
    // With index 2 claimed 50 hours ago, two whole days have passed and the current index is 4, so
    // day index 3 was missed. With seven rewards, index 6 plus one day gives 7, which is past the
    // end and restarts the cycle.
    const std::int64_t index = static_cast<std::int64_t>(StoredValue::Int(PrefsClaimedIndex)) + days;
    if (index >= 0 && index < static_cast<std::int64_t>(rewards.size())) return static_cast<int>(index);
    ResetProgress();
    return 0;
}

void DailyRewardController::Claim(const RewardSO& reward) {
    reward.Claim();
    DataUpLoading::GetInstance().ClearEvent();
    // Must be read before the new timestamp is stored, because the elapsed days are counted from
    // the old one.
    const int index = CurrentRewardIndex();
    SecurePrefs::SetInt(PrefsClaimedIndex, index);
    SecurePrefs::SetBool(DayKey(index), true);
    SetTimeStampToCurrent();
}

void DailyRewardController::ClaimMissed(const RewardSO& reward, int dayIndex) {
    reward.Claim();
    // Index and timestamp stay as they are, so the current day and its waiting time do not move.
    SecurePrefs::SetBool(DayKey(dayIndex), true);
}

bool DailyRewardController::HasClaimed(int dayIndex) const {
    const std::string key = DayKey(dayIndex);
    // A stored flag decides even when it is false; the claimed index counts only for a day without
    // one.
    if (SecurePrefs::HasKey(key)) return StoredValue::Bool(key);
    return dayIndex < StoredValue::Int(PrefsClaimedIndex);
}

void DailyRewardController::ResetProgress() {
    SecurePrefs::SetInt(PrefsClaimedIndex, 0);
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        // Writes false rather than removing the key, so HasClaimed keeps answering from the flag.
        SecurePrefs::SetBool(DayKey(static_cast<int>(i)), false);
        SetTimeStampToCurrent();
    }
}

void DailyRewardController::SetTimeStampToCurrent() { SecurePrefs::SetLong(PrefsClaimedTimestamp, CurrentTimestamp()); }

void DailyRewardController::OnStarted() { StartRoutine(CheckOnStart()); }

engine::Routine DailyRewardController::CheckOnStart() {
    // The screens show the popup; this only looks once.
    if (CanClaimReward()) co_await engine::NextFrame();
}

}  // namespace Sticker
