#pragma once
// Advertisement state that an advertisement service would fill in: unit ids, last-shown times, a
// watching flag, and the interval tests built on them. The game's real advertisements go through
// the platform SDK; of this class the game uses the watching flag, the interstitial interval and
// the banner-width setter. Nothing here is stored.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Kvt {

class AdManager {
public:
    AdManager() = delete;

    enum class AdType { Banner = 0, Interstitial = 1, Rewarded = 2, CrossPromo = 3, All = 4 };

    // Placement of a cross-promotion advertisement.
    static inline float crossPromoXDegrees = 0;
    static inline float crossPromoYDegrees = 0;
    static inline float crossPromoWDegrees = 0;
    static inline float crossPromoHDegrees = 0;
    static inline float crossPromoRDegrees = 0;
    static inline std::function<void()> interstitialAdCallback;
    static inline std::function<void()> interstitialAdDisplayedCallback;
    // Seconds of game time.
    static inline float interstitialTimeLastShown = -1000;
    static inline float rvTimeLastShown = -1000;
    static inline int interstitialRetryAttempt = 0;
    static inline int rvRetryAttempt = 0;
    static inline bool hasLoadAPSInterstitial = false;
    static inline bool hasLoadAPSRewarded = false;
    static inline bool hasLoadAPSBanner = false;
    // Nothing writes these three; the remote variables of the same names are not copied here.
    static inline int InterstitialStartLevel = 0;
    static inline int InterstitialTimer = 0;    // seconds between interstitials
    static inline int RVInterstitialTimer = 0;  // seconds after a rewarded video
    static inline bool IsBannerAdVisible = false;
    static inline std::string InterstitialAdUnit;
    static inline std::string RewardedAdUnit;
    static inline std::string BannerAdUnit;
    static inline std::string APSInterstitialAdUnit;
    static inline std::string APSRewardedAdUnit;
    static inline std::string APSBannerAdUnit;
    static inline std::string CrossPromoAdUnit;
    static inline bool IsWatchingAd = false;
    // UTC ticks (100 ns since 0001-01-01) of the last advertisement watched.
    static inline std::int64_t LastWatchingAd = 0;
    static inline float BannerWidth = -1;

    // Less than 2 s since the last advertisement by the UTC clock, or since the start of the run.
    static bool IsInAdGracePeriod();
    static bool HasInterstitialTimePassed();
    static bool HasRewardVideoTimePassed();
    static bool HasPassedMinLevel(int level);

    // Each keeps the Android id; the iOS id is not used on this platform.
    static void SetInterstitialAdUnit(std::string_view iosId, std::string_view androidId);
    static void SetRewardedAdUnit(std::string_view iosId, std::string_view androidId);
    static void SetBannerAdUnit(std::string_view iosId, std::string_view androidId);
    static void SetAPSInterstitialAdUnit(std::string_view iosId, std::string_view androidId);
    static void SetAPSRewardedAdUnit(std::string_view iosId, std::string_view androidId);
    static void SetAPSBannerAdUnit(std::string_view iosId, std::string_view androidId);
    static void SetCrossPromo(std::string_view iosId, std::string_view androidId, float x, float y, float w, float h, float r);
    static void SetInterstitialAdCallback(std::function<void()> callback);
    static void SetInterstitialAdDisplayedCallback(std::function<void()> callback);
    static void OverrideIsWatchingAd(bool watching);
    static void UpdateLastWatchingAd();
    static void SetBannerWidth(float width) {}
    static void RegisterMAXEvents() {}
};

}  // namespace Kvt
