/*
 * Checks AdManager's timing rules and setters on a simulated clock. AdManager keeps its state in
 * static members, which outlive a test, so the fixture puts the timing values back before each
 * one. The tests then set those members directly and move the clock to either side of a limit.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "foundation/kvt/AdManager.h"
#include "support/TestEngine.h"

using Kvt::AdManager;

namespace {

struct AdManagerTest : ::testing::Test {
    testing_support::TestEngine t;
    AdManagerTest() {
        AdManager::LastWatchingAd = 0;
        AdManager::InterstitialTimer = 0;
        AdManager::RVInterstitialTimer = 0;
        // Well before the start of the run, so an earlier test's advertisement does not count as a
        // recent one.
        AdManager::interstitialTimeLastShown = -1000;
        AdManager::rvTimeLastShown = -1000;
    }
};

TEST_F(AdManagerTest, GracePeriodCoversTheStartOfTheRunAndTwoSecondsAfterAnAdvertisement) {
    EXPECT_TRUE(AdManager::IsInAdGracePeriod());  // no advertisement ever watched
    // 1.9 s is inside the two seconds and 1.9 + 0.2 = 2.1 s is past them. The same steps are
    // repeated below, counted from UpdateLastWatchingAd.
    t.Seconds(1.9);
    EXPECT_TRUE(AdManager::IsInAdGracePeriod());
    t.Seconds(0.2);
    EXPECT_FALSE(AdManager::IsInAdGracePeriod());

    AdManager::UpdateLastWatchingAd();
    EXPECT_EQ(AdManager::LastWatchingAd, t.clock().UtcTicks());  // raw clock ticks
    t.Seconds(1.9);
    EXPECT_TRUE(AdManager::IsInAdGracePeriod());
    t.Seconds(0.2);
    EXPECT_FALSE(AdManager::IsInAdGracePeriod());
}

TEST_F(AdManagerTest, IntervalsCountInGameTime) {
    t.Frames(1);
    EXPECT_TRUE(AdManager::HasInterstitialTimePassed());  // timer 0, nothing shown
    EXPECT_TRUE(AdManager::HasRewardVideoTimePassed());
    AdManager::InterstitialTimer = 30;
    // The interval counts from now: 29 s is short of 30, and 29 + 1.1 = 30.1 s is past it.
    AdManager::interstitialTimeLastShown = engine::Time::time();
    t.Seconds(29);
    EXPECT_FALSE(AdManager::HasInterstitialTimePassed());
    t.Seconds(1.1);
    EXPECT_TRUE(AdManager::HasInterstitialTimePassed());
    EXPECT_TRUE(AdManager::HasPassedMinLevel(0));
}

TEST_F(AdManagerTest, SettersKeepTheAndroidIds) {
    // Of the two ids the second is the one kept.
    AdManager::SetRewardedAdUnit("a", "b");
    EXPECT_EQ(AdManager::RewardedAdUnit, "b");
    AdManager::SetCrossPromo("ios", "android", 1, 2, 3, 4, 5);
    EXPECT_EQ(AdManager::CrossPromoAdUnit, "android");
    EXPECT_EQ(AdManager::crossPromoRDegrees, 5);
    AdManager::OverrideIsWatchingAd(true);
    EXPECT_TRUE(AdManager::IsWatchingAd);
    AdManager::OverrideIsWatchingAd(false);
    AdManager::SetBannerWidth(320);
    EXPECT_EQ(AdManager::BannerWidth, -1);
}

}  // namespace
