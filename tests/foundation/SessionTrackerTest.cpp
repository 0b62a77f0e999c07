/*
 * Tests how Tracker records the first session and measures play time, using the test engine's
 * clock so that time passes only through Advance(). Tracker keeps per-run state of its own and
 * stores its lasting values in SecurePrefs under VQN_ keys. Calling ResetRun() without
 * SecurePrefs::Init() therefore acts as a restart with the same save data. Times are in ticks
 * throughout.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "foundation/vemo/SecurePrefs.h"
#include "foundation/kvt/Tracker.h"
#include "support/TestEngine.h"

using Kvt::Tracker;
using Vemo::SecurePrefs;

namespace {

// One tick is 100 nanoseconds, so advancing the clock by 5 seconds adds 50,000,000.
constexpr std::int64_t kTicksPerSecond = 10000000;

struct SessionTrackerTest : ::testing::Test {
    testing_support::TestEngine t;
    // Both the stores and Tracker's run state are static and outlive a test, so both are reset.
    // The member t is built before this body runs.
    SessionTrackerTest() {
        SecurePrefs::Init();
        Tracker::ResetRun();
    }
};

TEST_F(SessionTrackerTest, FirstSessionIsStoredOnceAndLaterRunsKeepIt) {
    const std::int64_t start = t.clock().UtcTicks();
    Tracker::InitializeSession();
    EXPECT_TRUE(Tracker::IsFirstSession());
    EXPECT_EQ(SecurePrefs::GetLong("VQN_FirstSessionTime"), start);  // raw ticks, not seconds
    EXPECT_EQ(start, engine::ToTicks(t.clock().UtcNow()));
    const std::string version = SecurePrefs::GetString("VQN_FirstSessionBuildVersion");
    EXPECT_FALSE(version.empty());

    // Moves the clock on, so a second write of the start time would give a different number.
    t.clock().Advance(5);
    Tracker::InitializeSession();  // once per run
    EXPECT_EQ(SecurePrefs::GetLong("VQN_FirstSessionTime"), start);

    Tracker::ResetRun();  // the next start of the app, same save data
    t.clock().Advance(5);
    Tracker::InitializeSession();
    EXPECT_FALSE(Tracker::IsFirstSession());
    EXPECT_EQ(SecurePrefs::GetLong("VQN_FirstSessionTime"), start);
    EXPECT_EQ(SecurePrefs::GetString("VQN_FirstSessionBuildVersion"), version);
}

TEST_F(SessionTrackerTest, PlayTimeBeforeTheSessionStartedIsZeroAndNotStored) {
    EXPECT_EQ(Tracker::PlayTimeActive(), 0);
    EXPECT_FALSE(SecurePrefs::HasKey("VQN_PlayActiveTime"));
}

TEST_F(SessionTrackerTest, ActivePlayTimeGrowsByTheTimeBetweenReads) {
    // Set before the session starts, so the tracker has to add to it and not start from zero.
    SecurePrefs::SetLong("VQN_PlayActiveTime", 100);  // from earlier runs
    Tracker::InitializeSession();
    t.clock().Advance(5);
    EXPECT_EQ(Tracker::PlayTimeActive(), 100 + 5 * kTicksPerSecond);
    t.clock().Advance(2);
    // Each read adds only the time since the read before it and stores the result: 100 + 5 s, then
    // + 2 s, makes 70,000,100 ticks. Counting from the session start each time would add the first
    // 5 s twice.
    EXPECT_EQ(Tracker::PlayTimeActive(), 100 + 7 * kTicksPerSecond);
    EXPECT_EQ(SecurePrefs::GetLong("VQN_PlayActiveTime"), 100 + 7 * kTicksPerSecond);
}

TEST_F(SessionTrackerTest, TotalIsTheLargerOfTheInstallSpanAndTheActiveTime) {
    Tracker::InitializeSession();
    t.clock().Advance(3);
    EXPECT_EQ(Tracker::PlayTimeTotal(), 3 * kTicksPerSecond);
    // Active time carried over from a device whose clock was set back exceeds the span.
    SecurePrefs::SetLong("VQN_PlayActiveTime", 3600 * kTicksPerSecond);
    EXPECT_EQ(Tracker::PlayTimeTotal(), 3600 * kTicksPerSecond);
    // An install date from a tampered save, as far back as a stored number goes.
    SecurePrefs::SetLong("VQN_FirstSessionTime", INT64_MIN);
    // Subtracting INT64_MIN from the current time gives more than 64 bits can hold, so the span
    // must stop at INT64_MAX and not wrap to a negative number.
    EXPECT_EQ(Tracker::PlayTimeTotal(), INT64_MAX);
}

// This counter is separate from the stored active time and needs no session. The first read starts
// it, so the 10 s before that are not counted, and ForceResetInstantiateTime() makes the next read
// start it over.
TEST_F(SessionTrackerTest, CurrentActiveTimeStartsAtTheFirstRead) {
    t.clock().Advance(10);
    EXPECT_EQ(Tracker::CurrentPlayTimeActive(), 0);
    t.clock().Advance(3);
    EXPECT_EQ(Tracker::CurrentPlayTimeActive(), 3 * kTicksPerSecond);
    Tracker::ForceResetInstantiateTime();
    EXPECT_EQ(Tracker::CurrentPlayTimeActive(), 0);
}

}  // namespace
