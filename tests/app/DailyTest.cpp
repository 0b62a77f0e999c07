// Daily challenges and the daily reward on the simulated clock: the unix day that never falls,
// day, month and year ends, the month's unlock and completion, the missed-day claim and the end of
// the reward cycle.
#include "app/meta/DailyChallengesController.h"
#include "app/meta/DailyRewardController.h"

#include "MetaFixture.h"
#include "app/LevelMode.h"
#include "app/meta/StoredValue.h"
#include "foundation/kvt/Level.h"

namespace meta_test {
namespace {

using Sticker::DailyChallengesController;
using Sticker::DailyRewardController;
using Sticker::LevelMode;
using Sticker::UserData;
using Vemo::SecurePrefs;

// Drives the two daily controllers by moving the test engine's clock and then checking return
// values, stored prefs and log lines. `Daily` and `Reward` each attach a controller to a new game
// object and fill its list by hand, so the entry order written here fixes every index and amount
// the tests expect. State passes between the controllers and the tests through `SecurePrefs`,
// which some tests also write directly to set up a past claim or day. After moving the clock, a
// test must call `ActualizeElapsedDay` before the challenge controller shows the new day, whereas
// the reward controller follows the clock on its next query.
class DailyTest : public MetaTest {
protected:
    DailyChallengesController& Daily() {
        auto& daily = engine::GameObject::Create("DailyChallengesController").AddComponent<DailyChallengesController>();
        // Entry n - 1 holds Daily level n and a reward of 5 * n keys, so the three rewards are 5,
        // 10 and 15.
        for (int n = 1; n <= 3; ++n)
            daily.dailyChallengesData.push_back({LevelMode::Daily.LoadMetadata(n), Sticker::RewardSO::Load("Rewards/Keys" + std::to_string(5 * n))});
        return daily;
    }
    DailyRewardController& Reward() {
        auto& reward = engine::GameObject::Create("DailyRewardController").AddComponent<DailyRewardController>();
        // Seven rewards make one cycle, indexes 0 to 6. The tests rely on three positions: `Keys5`
        // at 0, `Keys10` at 3 and `NoAdCards2` at 5.
        for (const char* path : {"Rewards/Keys5", "Rewards/Hint1", "Rewards/Compass1", "Rewards/Keys10", "Rewards/Clock2",
                                 "Rewards/NoAdCards2", "Rewards/WeekBundle"})
            reward.rewards.push_back(Sticker::RewardSO::Load(path));
        return reward;
    }
    // Takes UTC, while the day logic runs on local time eight hours ahead, so a local day begins
    // at 16:00 UTC.
    void Clock(system_clock::time_point utc) { app.clock().SetUtc(utc); }
};

// Each case seeds the stored day, or deletes it, and expects the larger of stored and clock day
// both in memory and in the prefs. With 20000 stored, clock day 19990 leaves 20000 and clock day
// 20005 raises both to 20005. One controller serves all the cases, so a case with no stored day
// must use a clock day above those before it.
TEST_F(DailyTest, TheUnixDayIsTheHighestDaySeenAndAClockSetBackBringsNoEarlierDay) {
    DailyChallengesController& daily = Daily();
    const int today = UnixDay(2026, 3, 10);
    const struct {
        std::optional<int> stored;
        int clockDay;
        int unixDays, storedAfter;
    } cases[] = {
        {20000, 19990, 20000, 20000},
        {20000, 20005, 20005, 20005},
        {std::nullopt, today, today, today},
        {today, today - 1, today, today},  // the clock set back a day
        {today, today + 1, today + 1, today + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clockDay);
        if (c.stored) SecurePrefs::SetInt(DailyChallengesController::PrefsElapsedDay, *c.stored);
        else SecurePrefs::DeleteKey(DailyChallengesController::PrefsElapsedDay);
        // Noon UTC is 20:00 local, the same local date.
        Clock(sys_days{days{c.clockDay}} + hours{12});
        daily.ActualizeElapsedDay();
        EXPECT_EQ(daily.UnixDays(), c.unixDays);
        EXPECT_EQ(SecurePrefs::GetInt(DailyChallengesController::PrefsElapsedDay), c.storedAfter);
    }
    EXPECT_TRUE(app.log().Contains("DailyChallengesController.ActualizeElapsedDay  UnixDays1:" + std::to_string(today + 1)));
}

TEST_F(DailyTest, TheDayTurnsAtLocalMidnightAcrossTheEndOfAYear) {
    DailyChallengesController& daily = Daily();
    Clock(Utc(2026, 12, 31, 15, 59, 59));  // 23:59:59 local
    EXPECT_EQ(daily.CurrentDate(), 2026y / December / 31d);
    const int lastDay = daily.UnixDays();
    EXPECT_EQ(lastDay, UnixDay(2026, 12, 31));
    // Seconds left until local midnight.
    EXPECT_EQ(daily.NextChallengeTimeStamp(), 1);

    Clock(Utc(2026, 12, 31, 16));  // midnight local
    EXPECT_EQ(daily.UnixDays(), lastDay);  // not until the next update
    daily.ActualizeElapsedDay();
    EXPECT_EQ(daily.UnixDays(), lastDay + 1);
    EXPECT_EQ(daily.CurrentDate(), 2027y / January / 1d);

    // The day picks its entry in turn: entry i is the Daily level i + 1, with its reward.
    EXPECT_EQ(daily.CurrentLevelIndex(), (lastDay + 1) % 3);
    // Indexes wrap by remainder: 31 December 2026 is day 20818, so 1 January is 20819 % 3 = 2 and
    // 2 January is 20820 % 3 = 0.
    EXPECT_EQ(daily.GetLevelIndex(2027y / January / 2d), (lastDay + 2) % 3);
    // `GetReward` takes the level number counted from 1, so 2 finds the ten-key entry, and a
    // number past the last entry gives null.
    EXPECT_EQ(daily.GetReward(2)->Amount(), 10);
    EXPECT_EQ(daily.GetReward(4), nullptr);
    EXPECT_EQ(DailyChallengesController::GetDateTime(0), 1970y / January / 1d);
    // A date before 1970 gives day 0, not a negative number.
    EXPECT_EQ(DailyChallengesController::GetUnixDays(1969y / December / 31d), 0);
}

TEST_F(DailyTest, AnUnlockOfAllDaysLastsToTheEndOfItsCalendarMonth) {
    DailyChallengesController& daily = Daily();
    int refreshed = 0;
    daily.onUnlockedAll.Add([&] { ++refreshed; });
    Clock(Utc(2026, 12, 3, 12));
    daily.ActualizeElapsedDay();
    EXPECT_FALSE(daily.IsUnlockAll());
    EXPECT_TRUE(app.log().Contains("DailChallengesController.IsUnlockAll not exist"));
    daily.UnlockAll();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(daily.UnlockedAllUnixDays(), UnixDay(2026, 12, 3));
    // 15:00 UTC on 31 December is still 23:00 local, inside the month; an hour later it is January
    // and the unlock has ended. The last date has the same month number a year on, so comparing
    // months without the year would fail here. The dates only move forward, because the elapsed
    // day would not follow the clock back.
    for (auto [date, unlocked] : {std::pair{Utc(2026, 12, 3, 12), true}, {Utc(2026, 12, 31, 15), true}, {Utc(2026, 12, 31, 16), false},
                                  {Utc(2027, 12, 3, 12), false}}) {
        Clock(date);
        daily.ActualizeElapsedDay();
        EXPECT_EQ(daily.IsUnlockAll(), unlocked) << daily.UnixDays();
    }
}

TEST_F(DailyTest, TheMonthIsCompletedOnlyWhenEveryDayOfItIs) {
    DailyChallengesController& daily = Daily();
    Clock(Utc(2027, 2, 10, 12));
    daily.ActualizeElapsedDay();
    // A daily level is recorded under its unix day, not under its entry number.
    auto complete = [](unsigned d) { Kvt::Level::Complete(LevelMode::Daily.id, UnixDay(2027, 2, d), 1, 0); };
    for (unsigned d = 1; d <= 28; ++d)
        if (d != 20) complete(d);
    EXPECT_FALSE(daily.IsThisMonthCompleted());  // a later day is missing
    complete(20);
    EXPECT_TRUE(daily.IsThisMonthCompleted());  // February 2027 has 28 days
    Clock(Utc(2027, 3, 1, 12));
    daily.ActualizeElapsedDay();
    EXPECT_FALSE(daily.IsThisMonthCompleted());
}

// The completion is stored by day, so the rebuild has to map the day back to its entry: 5 January
// 2027 is day 20823, 20823 % 3 = 0, hence Daily level 1. The result of `Daily()` is not used; the
// call is there so that the entries exist.
TEST_F(DailyTest, ACompletedDayIsRebuiltWithTheStickersOfTheEntryItPlayed) {
    Daily();
    const int day = UnixDay(2027, 1, 5);
    Kvt::Level::Complete(LevelMode::Daily.id, day, 1, 0);
    UserData::TransfromLocal();
    const int entry = day % 3 + 1;
    EXPECT_EQ(UserData::LoadLevel(LevelMode::Daily, day).placedStickers.size(),
              static_cast<std::size_t>(LevelMode::Daily.LoadMetadata(entry)->stickerCount));
}

TEST_F(DailyTest, TheDailyRewardOpensStrictlyAfterADayAndTheIndexMovesByWholeDays) {
    DailyRewardController& reward = Reward();
    const auto t = Utc(2026, 12, 31, 20);
    Clock(t);
    EXPECT_TRUE(reward.CanClaimReward());
    // The query has a side effect: with no claim time stored it writes the current one, which is
    // why the next `CanClaimReward` turns false.
    EXPECT_EQ(reward.CurrentRewardIndex(), 0);  // stamps the time
    EXPECT_FALSE(reward.CanClaimReward());
    const long long keys = UserData::Keys();
    // `Claim` grants the keys although `CanClaimReward` has just said no, so callers must check it
    // themselves.
    reward.Claim(*reward.Rewards()[0]);
    EXPECT_EQ(UserData::Keys(), keys + 5);
    EXPECT_TRUE(reward.HasClaimed(0));

    Clock(t + seconds{86399});
    EXPECT_EQ(reward.CurrentRewardIndex(), 0);
    Clock(t + seconds{86400});  // into the next year
    // At exactly 86400 seconds the two rules differ: one whole day has passed, so the index is
    // already 1, but claiming needs more than 86400 and opens a second later.
    EXPECT_FALSE(reward.CanClaimReward());
    EXPECT_EQ(reward.CurrentRewardIndex(), 1);
    Clock(t + seconds{86401});
    EXPECT_TRUE(reward.CanClaimReward());
    reward.Claim(*reward.Rewards()[1]);
    EXPECT_EQ(SecurePrefs::GetInt(DailyRewardController::PrefsClaimedIndex), 1);
    EXPECT_FALSE(reward.CanClaimReward());

    // A clock set back counts no days and keeps the claim closed.
    Clock(t - hours{48});
    EXPECT_EQ(reward.CurrentRewardIndex(), 1);
    EXPECT_FALSE(reward.CanClaimReward());
}

TEST_F(DailyTest, SkippedDaysAreMissedAndClaimableAndTheCycleStartsAgainPastItsEnd) {
    DailyRewardController& reward = Reward();
    const auto t = Utc(2027, 1, 30, 8);
    Clock(t);
    SecurePrefs::SetInt(DailyRewardController::PrefsClaimedIndex, 1);
    // A claim of day 1 exactly one day ago makes the current index 1 + 1 = 2, which the next claim
    // stores.
    SecurePrefs::SetLong(DailyRewardController::PrefsClaimedTimestamp, DailyRewardController::CurrentTimestamp() - 86400);
    reward.Claim(*reward.Rewards()[2]);
    EXPECT_EQ(SecurePrefs::GetInt(DailyRewardController::PrefsClaimedIndex), 2);

    Clock(t + hours{84});  // 3.5 days later, into February
    // 84 hours hold three whole days, and the half day is dropped: 2 + 3 = 5. Days 3 and 4 are
    // thereby the missed ones.
    EXPECT_EQ(reward.CurrentRewardIndex(), 5);
    EXPECT_TRUE(reward.HasClaimed(0) && reward.HasClaimed(1) && reward.HasClaimed(2));
    EXPECT_FALSE(reward.HasClaimed(3));
    EXPECT_FALSE(reward.HasClaimed(4));
    const long long keys = UserData::Keys();
    const auto stamp = SecurePrefs::GetLong(DailyRewardController::PrefsClaimedTimestamp);
    reward.ClaimMissed(*reward.Rewards()[3], 3);
    EXPECT_EQ(UserData::Keys(), keys + 10);
    EXPECT_TRUE(reward.HasClaimed(3));
    EXPECT_FALSE(reward.HasClaimed(4));
    // A missed claim marks its own day alone. Moving the index or the time here would shift the
    // current reward and restart the wait for it.
    EXPECT_EQ(SecurePrefs::GetInt(DailyRewardController::PrefsClaimedIndex), 2);
    EXPECT_EQ(SecurePrefs::GetLong(DailyRewardController::PrefsClaimedTimestamp), stamp);

    // Day 6 claimed, then a day later the cycle ends: index 0, every day open again, time now.
    SecurePrefs::SetInt(DailyRewardController::PrefsClaimedIndex, 6);
    Clock(t + hours{84 + 24});
    const long long cards = UserData::NoAds();
    reward.Claim(*reward.Rewards()[5]);  // granted before the index is taken
    EXPECT_EQ(UserData::NoAds(), cards + 2);
    EXPECT_EQ(SecurePrefs::GetInt(DailyRewardController::PrefsClaimedIndex), 0);
    EXPECT_TRUE(reward.HasClaimed(0));
    // The new cycle also clears the mark that `ClaimMissed` left on day 3.
    for (int i = 1; i < 7; ++i) EXPECT_FALSE(reward.HasClaimed(i)) << i;
    EXPECT_EQ(SecurePrefs::GetLong(DailyRewardController::PrefsClaimedTimestamp), DailyRewardController::CurrentTimestamp());
}

}  // namespace
}  // namespace meta_test
