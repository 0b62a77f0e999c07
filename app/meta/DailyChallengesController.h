#pragma once
// The daily challenges: one Daily level per calendar day. The server-corrected clock gives the unix
// day (days since 1970-01-01), which never falls: it is the highest day ever seen, stored under
// "dc_elapsedday", so a clock set back brings no earlier challenge back. The day picks its entry
// in turn (day mod the number of entries; entry i is the Daily level numbered i + 1), while
// everything saved for the day is keyed by the unix day itself.
//
// Scene data: "dailyChallengesData", an array of {"Metadata": metadata asset path, "Reward":
// reward asset path}. The controller also tells the player data which entry a unix day plays.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/LevelMetadata.h"
#include "app/meta/RewardSO.h"
#include "engine/Event.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

struct DailyChallengeData {
    std::shared_ptr<const LevelMetadata> Metadata;
    std::shared_ptr<const RewardSO> Reward;
};

class DailyChallengesController : public Vemo::SceneSingleton<DailyChallengesController> {
public:
    static constexpr const char* kTypeName = "Sticker.DailyChallengesController";
    static constexpr std::string_view PrefsHasResetLevels = "dc_hasresetslevels";
    static constexpr std::string_view PrefsElapsedDay = "dc_elapsedday";
    static constexpr std::string_view PrefsUnlockedAll = "dc_unlocked_unix";
    // 1970-01-01 in whole seconds since 1 January of the year 1.
    static constexpr std::int64_t EpochTimeStamp = 62135596800LL;

    using Date = std::chrono::year_month_day;

    static void RegisterTypes();

    std::vector<DailyChallengeData> dailyChallengesData;
    const std::vector<DailyChallengeData>& DailyChallengesData() const { return dailyChallengesData; }

    int UnixDays() const { return unixDays_; }
    int SelectedUnixDays() const { return selectedUnixDays_; }
    void SetSelectedUnixDays(int day) { selectedUnixDays_ = day; }

    // today = max(the clock's day, the highest day stored); raises the stored day when it is higher.
    void ActualizeElapsedDay();
    // Brings the day up to date first while it is still 0.
    Date CurrentDate();
    Date CurrentSelectDate() const { return GetDateTime(selectedUnixDays_); }
    // Server-corrected now, whole seconds since 1 January of the year 1.
    std::int64_t CurrentTimestamp() const;
    std::int64_t NextChallengeTimeStamp() const;
    int CurrentLevelIndex() const { return GetLevelIndex(static_cast<std::int64_t>(unixDays_)); }
    int GetLevelIndex(const Date& date) const { return GetLevelIndex(static_cast<std::int64_t>(GetUnixDays(date))); }
    int GetLevelIndex(std::int64_t unixDay) const;
    static Date GetDateTime(std::int64_t unixDay);
    static int GetUnixDays(const Date& date);
    // The reward of the first entry whose level number is this; null when none is.
    std::shared_ptr<const RewardSO> GetReward(int levelNumber) const;
    // Every day of the current month has its Daily level completed.
    bool IsThisMonthCompleted();
    // All days were unlocked in the current calendar month.
    bool IsUnlockAll();
    void UnlockAll();
    std::int64_t UnlockedAllUnixDays() const;
    void SetUnlockedAllUnixDays(std::int64_t day);
    bool HasResetsLevels() const;
    void SetHasResetsLevels(bool value);
    void TryResetLevels();
    void ResetLevels();
    void ResetLevel(int levelNumber);

    // Raised by UnlockAll; the calendar page refreshes its day buttons on it.
    engine::Event<> onUnlockedAll;

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    int unixDays_ = 0;
    int selectedUnixDays_ = 0;
};

}  // namespace Sticker
