#pragma once
// The free prize: within a 24-hour cycle the stored placed-sticker counter passes three tiers (30,
// 60 and 100 stickers); each tier reached and not yet claimed earns one claim of a random
// power-up, at most 3 pending. When the cycle's countdown runs out, the counter, tiers and claims
// start again. The countdown runs on frame time and is carried across pauses and restarts by its
// stored keys: every save stores it with the device time, every start and resume subtracts the
// time that passed away.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/PowerupType.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

class FreePrizeController : public Vemo::SceneSingleton<FreePrizeController> {
public:
    static constexpr const char* kTypeName = "Sticker.FreePrizeController";
    static constexpr std::string_view PrefsFreePrizeTimestamp = "freeprize_timestamp";
    static constexpr std::string_view PrefsFreePrizeCountdown = "freeprize_countdown";
    static constexpr std::string_view PrefsFreePrizeHasClaimedTier1 = "freeprize_claimedtier1";
    static constexpr std::string_view PrefsFreePrizeHasClaimedTier2 = "freeprize_claimedtier2";
    static constexpr std::string_view PrefsFreePrizeHasClaimedTier3 = "freeprize_claimedtier3";
    static constexpr int Tier1 = 30, Tier2 = 60, Tier3 = 100;
    static constexpr float CycleSeconds = 86400;

    static void RegisterTypes();

    int ClaimCount() const { return claimCount_; }
    void SetClaimCount(int count) { claimCount_ = count; }
    bool HasReachedTier1() const { return reached1_; }
    bool HasReachedTier2() const { return reached2_; }
    bool HasReachedTier3() const { return reached3_; }
    bool CanClaimFreePrize() const { return claimCount_ > 0; }
    bool HasClaimedTier1() const;
    bool HasClaimedTier2() const;
    bool HasClaimedTier3() const;

    // 0, 1 or 2: the tier the next claim takes.
    int GetClaimTier() const;
    // Takes one claim and grants one power-up.
    PowerupType ClaimPrize();
    // value - 1 more of the last prize (the popup's triple after an advertisement).
    PowerupType ClaimPrizeMultiply(int value);
    // The prize of a draw r in [0, 1].
    static PowerupType DrawPrize(double r);
    void CheckFreePrizeTier();
    std::string CountdownTimeFormatted() const;
    void ResetAllProgress();
    void SaveCountdownTime();
    void LoadCountdownTime();
    void ResetCountdownTime();
    void InitializeCountdownTime();
    void IncreaseClaimCount(int value);
    void DecreaseClaimCount(int value);
    void ResetClaimCount() { claimCount_ = 0; }
    // One countdown step without the reset.
    void StartCountDownTime();
    // Device UTC now, whole seconds since 1 January of the year 1.
    static std::int64_t CurrentTimestamp();

    float countDownTime = CycleSeconds;
    PowerupType lastClaimedPrize = PowerupType::None;

    void OnStarted() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;
    void OnRemoved() override;

private:
    void AddClaim() { IncreaseClaimCount(1); }

    int claimCount_ = 0;
    bool reached1_ = false, reached2_ = false, reached3_ = false;
};

// Formats whole seconds as "HH:MM:SS" ("24:00:00" for a full day).
namespace LongExtensions {
std::string ToFormattedTime(std::int64_t seconds);
}

}  // namespace Sticker
