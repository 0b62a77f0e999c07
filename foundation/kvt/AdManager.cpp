/*
 * Tests elapsed time and level numbers against the static fields of the class, which plain setters
 * fill. The grace test runs on UTC ticks and unscaled time, the interval tests on game time in
 * seconds, so the two kinds of stamp cannot be exchanged.
 */
#include "foundation/kvt/AdManager.h"

#include "engine/Clock.h"
#include "engine/Time.h"

namespace Kvt {
namespace {
constexpr std::int64_t kGraceTicks = 20000000;  // 2 s
constexpr float kGraceSeconds = 2;
}  // namespace

bool AdManager::IsInAdGracePeriod() {
    // LastWatchingAd starts at 0, which keeps the first test false until a real time is stored;
    // the second test covers the opening seconds. A clock set back makes the difference negative,
    // which also counts as grace.
    return engine::Clock::Current().UtcTicks() - LastWatchingAd < kGraceTicks || engine::Time::unscaledTime() < kGraceSeconds;
}
// The last-shown time starts at -1000, so 5 s into the game the gap is already 1005 s.
bool AdManager::HasInterstitialTimePassed() { return engine::Time::time() - interstitialTimeLastShown >= InterstitialTimer; }
bool AdManager::HasRewardVideoTimePassed() { return engine::Time::time() - rvTimeLastShown >= RVInterstitialTimer; }
bool AdManager::HasPassedMinLevel(int level) { return level >= InterstitialStartLevel; }

void AdManager::SetInterstitialAdUnit(std::string_view, std::string_view androidId) { InterstitialAdUnit = androidId; }
void AdManager::SetRewardedAdUnit(std::string_view, std::string_view androidId) { RewardedAdUnit = androidId; }
void AdManager::SetBannerAdUnit(std::string_view, std::string_view androidId) { BannerAdUnit = androidId; }
void AdManager::SetAPSInterstitialAdUnit(std::string_view, std::string_view androidId) { APSInterstitialAdUnit = androidId; }
void AdManager::SetAPSRewardedAdUnit(std::string_view, std::string_view androidId) { APSRewardedAdUnit = androidId; }
void AdManager::SetAPSBannerAdUnit(std::string_view, std::string_view androidId) { APSBannerAdUnit = androidId; }

void AdManager::SetCrossPromo(std::string_view, std::string_view androidId, float x, float y, float w, float h, float r) {
    CrossPromoAdUnit = androidId;
    crossPromoXDegrees = x;
    crossPromoYDegrees = y;
    crossPromoWDegrees = w;
    crossPromoHDegrees = h;
    crossPromoRDegrees = r;
}

void AdManager::SetInterstitialAdCallback(std::function<void()> callback) { interstitialAdCallback = std::move(callback); }
void AdManager::SetInterstitialAdDisplayedCallback(std::function<void()> callback) {
    interstitialAdDisplayedCallback = std::move(callback);
}
void AdManager::OverrideIsWatchingAd(bool watching) { IsWatchingAd = watching; }
void AdManager::UpdateLastWatchingAd() { LastWatchingAd = engine::Clock::Current().UtcTicks(); }

}  // namespace Kvt
