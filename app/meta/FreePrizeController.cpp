/*
 * Runs a daily cycle in which placed stickers earn random power-ups. A sticker count change leads
 * to CheckFreePrizeTier, which adds pending claims; ClaimPrize spends one and stores its tier as
 * claimed. Pending claims and reached flags live in memory, the claimed flags and countdown in
 * preferences. OnFrame runs the countdown and clears everything at zero.
 */
#include "app/meta/FreePrizeController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DataUpLoading.h"
#include "app/UserData.h"
#include "app/meta/StoredValue.h"
#include "engine/Clock.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "foundation/framework/Utility.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/vemo/SecurePrefs.h"

namespace Sticker {

using Vemo::SecurePrefs;
using Source = DataUpLoading::ConsumeOutputSource;
using Action = DataUpLoading::ConsumeOutputAction;

std::string LongExtensions::ToFormattedTime(std::int64_t seconds) {
    // Caps the value at 99:59:59 so that the hours keep two digits; negative values show as
    // 00:00:00. For example, 3,725 gives 01:02:05.
    seconds = std::clamp<std::int64_t>(seconds, 0, 99LL * 3600 + 59 * 60 + 59);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void FreePrizeController::RegisterTypes() { engine::TypeRegistry::Register<FreePrizeController>(kTypeName); }

std::int64_t FreePrizeController::CurrentTimestamp() { return engine::Clock::Current().UtcTicks() / 10'000'000; }

bool FreePrizeController::HasClaimedTier1() const { return StoredValue::Bool(PrefsFreePrizeHasClaimedTier1); }
bool FreePrizeController::HasClaimedTier2() const { return StoredValue::Bool(PrefsFreePrizeHasClaimedTier2); }
bool FreePrizeController::HasClaimedTier3() const { return StoredValue::Bool(PrefsFreePrizeHasClaimedTier3); }

void FreePrizeController::IncreaseClaimCount(int value) { claimCount_ = std::min(3, claimCount_ + value); }
void FreePrizeController::DecreaseClaimCount(int value) { claimCount_ = std::max(0, claimCount_ - value); }

// The tiers are tested separately, so a jump from 25 to 65 stickers adds two claims at once. The
// reached flags stop a tier from counting twice in a session. After a restart they are false
// again, and the stored claimed flags keep tiers already taken from being added anew.
void FreePrizeController::CheckFreePrizeTier() {
    const int count = UserData::GetStickerCount();
    if (count >= Tier3 && !reached3_) {
        reached3_ = true;
        if (!HasClaimedTier3()) AddClaim();
    }
    if (count >= Tier2 && !reached2_) {
        reached2_ = true;
        if (!HasClaimedTier2()) AddClaim();
    }
    if (count >= Tier1 && !reached1_) {
        reached1_ = true;
        if (!HasClaimedTier1()) AddClaim();
    }
}

// Tiers are claimed in order, lowest first, whichever was reached last. Past the first, only the
// claimed flags are consulted, and 0 is also the answer when nothing is left, so callers check
// CanClaimFreePrize beforehand.
int FreePrizeController::GetClaimTier() const {
    const bool c1 = HasClaimedTier1(), c2 = HasClaimedTier2(), c3 = HasClaimedTier3();
    if (reached1_ && !c1) return 0;
    if (c1 && !c2) return 1;
    if (c2 && !c3) return 2;
    return 0;
}

// The shares are 33, 33 and 34 percent. The bounds are exclusive: exactly 0.33 already gives a
// Clock.
PowerupType FreePrizeController::DrawPrize(double r) {
    if (r < 0.33) return PowerupType::Compass;
    if (r < 0.66) return PowerupType::Clock;
    return PowerupType::Hint;
}

PowerupType FreePrizeController::ClaimPrize() {
    SecurePrefs::SetLong(PrefsFreePrizeTimestamp, CurrentTimestamp());
    static constexpr std::string_view flags[] = {PrefsFreePrizeHasClaimedTier1, PrefsFreePrizeHasClaimedTier2,
                                                 PrefsFreePrizeHasClaimedTier3};
    // The tier is worked out before its flag is set; afterwards GetClaimTier would name the next
    // one.
    SecurePrefs::SetBool(flags[GetClaimTier()], true);
    claimCount_ = std::max(claimCount_ - 1, 0);
    const PowerupType prize = DrawPrize(TiravoFramework::Utility::Random::GetRandomDouble());
    DataUpLoading& flow = DataUpLoading::GetInstance();
    // The event context has to surround AddPowerup: set before it, and cleared after it so that
    // later changes do not run under it.
    flow.SetEvent(Source::free_giftprize, Action::video_get, DataUpLoading::ConsumeOutputEventType::output);
    UserData::AddPowerup(prize, 1);
    flow.ClearEvent();
    lastClaimedPrize = prize;
    return prize;
}

PowerupType FreePrizeController::ClaimPrizeMultiply(int value) {
    DataUpLoading& flow = DataUpLoading::GetInstance();
    flow.SetEvent(Source::free_giftprize, Action::video_get, DataUpLoading::ConsumeOutputEventType::output);
    // ClaimPrize has already given one, so a value of 3 adds two. It must have run first, as
    // lastClaimedPrize starts as None.
    UserData::AddPowerup(lastClaimedPrize, value - 1);
    flow.ClearEvent();
    return lastClaimedPrize;
}

std::string FreePrizeController::CountdownTimeFormatted() const {
    if (countDownTime == CycleSeconds) return "24:00:00";
    // LoadCountdownTime can leave a negative value until the next frame, hence the floor at 0.
    // Fractions are cut off: 59.9 shows as 00:00:59.
    return LongExtensions::ToFormattedTime(static_cast<std::int64_t>(std::max(0.0f, countDownTime)));
}

void FreePrizeController::ResetAllProgress() {
    claimCount_ = 0;
    UserData::ResetStickerCount();
    ResetCountdownTime();
    SecurePrefs::SetBool(PrefsFreePrizeHasClaimedTier3, false);
    SecurePrefs::SetBool(PrefsFreePrizeHasClaimedTier2, false);
    SecurePrefs::SetBool(PrefsFreePrizeHasClaimedTier1, false);
    // Both sets of flags must go: a reached or claimed flag left over would keep its tier from
    // earning a claim in the new cycle.
    reached3_ = reached2_ = reached1_ = false;
}

// The two keys form a pair: the countdown is only meaningful together with the moment it was
// stored.
void FreePrizeController::SaveCountdownTime() {
    SecurePrefs::SetLong(PrefsFreePrizeTimestamp, CurrentTimestamp());
    SecurePrefs::SetFloat(PrefsFreePrizeCountdown, countDownTime);
}

void FreePrizeController::LoadCountdownTime() {
    // Stored values may come from outside: the difference is taken in double and kept finite.
    const double elapsed = static_cast<double>(CurrentTimestamp()) - static_cast<double>(StoredValue::Long(PrefsFreePrizeTimestamp));
    // With 50,000 seconds stored and 7,200 passed since, 42,800 are left. After 60,000 the result
    // is -10,000, which the next OnFrame turns into a new cycle.
    const double left = static_cast<double>(StoredValue::Float(PrefsFreePrizeCountdown)) - elapsed;
    countDownTime = static_cast<float>(std::clamp(left, -1e9, 1e9));
}

void FreePrizeController::ResetCountdownTime() {
    countDownTime = CycleSeconds;
    SecurePrefs::SetFloat(PrefsFreePrizeCountdown, CycleSeconds);
}

void FreePrizeController::InitializeCountdownTime() {
    if (SecurePrefs::HasKey(PrefsFreePrizeTimestamp)) LoadCountdownTime();
    else ResetCountdownTime();
}

void FreePrizeController::StartCountDownTime() { countDownTime = std::max(0.0f, countDownTime - engine::Time::deltaTime()); }

void FreePrizeController::OnStarted() {
    // Loaded before the save listener is added; otherwise an early save could overwrite the stored
    // countdown with the default full cycle.
    InitializeCountdownTime();
    UserData::onChangeStickerCount().Add([this] { CheckFreePrizeTier(); }, this);
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->onBeforeSaveProgress.Add([this] { SaveCountdownTime(); }, this);
}

void FreePrizeController::OnFrame() {
    StartCountDownTime();
    // The reset refills the countdown, so this fires once per expiry.
    if (countDownTime <= 0) ResetAllProgress();
}

void FreePrizeController::OnAppPause(bool paused) {
    // Recomputes from the stored pair instead of subtracting from the value in memory, so frames
    // already counted since the last save are not taken off twice.
    if (!paused) LoadCountdownTime();
}

void FreePrizeController::OnRemoved() {
    // The listeners capture this, so they must be gone before the controller is; the same pointer
    // given to Add finds them here.
    UserData::onChangeStickerCount().RemoveAll(this);
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->onBeforeSaveProgress.RemoveAll(this);
    SceneSingleton::OnRemoved();
}

}  // namespace Sticker
