#pragma once
// The daily login reward: a fixed list, one reward a day, claimed in order. A claim opens once
// more than 24 hours have passed since the last one; each whole day that passed moves the current
// day on, so skipped days are missed (and can be claimed afterwards for an advertisement). Past the
// last day the cycle starts again from day 1. Runs on the device's UTC clock.
//
// Scene data: "rewards", an array of reward asset paths.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/meta/RewardSO.h"
#include "engine/Routine.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

class DailyRewardController : public Vemo::SceneSingleton<DailyRewardController> {
public:
    static constexpr const char* kTypeName = "Sticker.DailyRewardController";
    static constexpr std::string_view PrefsClaimedIndex = "daily_reward_claimed_index";
    static constexpr std::string_view PrefsClaimedDayIndex = "daily_reward_claimed_day_index_";
    static constexpr std::string_view PrefsClaimedTimestamp = "daily_reward_claimed_ts";

    static void RegisterTypes();

    std::vector<std::shared_ptr<const RewardSO>> rewards;
    const std::vector<std::shared_ptr<const RewardSO>>& Rewards() const { return rewards; }

    // Strictly more than a day since the last claim, or never claimed.
    bool CanClaimReward() const;
    // The current day of the cycle; reaching the end starts a new cycle (and returns 0).
    int CurrentRewardIndex();
    // Grants the reward, clears the currency-flow context, then stores the day as claimed.
    void Claim(const RewardSO& reward);
    // A missed day: grants it and marks only that day.
    void ClaimMissed(const RewardSO& reward, int dayIndex);
    bool HasClaimed(int dayIndex) const;
    void ResetProgress();
    void SetTimeStampToCurrent();
    // Device UTC now, whole seconds since 1 January of the year 1.
    static std::int64_t CurrentTimestamp();

    void OnStarted() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine CheckOnStart();
};

}  // namespace Sticker
