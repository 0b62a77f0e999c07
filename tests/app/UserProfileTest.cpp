// The game profile on the simulated clock: first-start defaults written through the SDK's store,
// the day-change check paced by fixed steps, the daily resets, energy, month card and invite tiers.
// The device's time zone is fixed at UTC+8 so that local dates differ from UTC ones.
#include "app/Glimmerfold_UserProfile.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CalculateTime.h"
#include "app/Events.h"
#include "app/UserData.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "foundation/vemo/SecurePrefs.h"
#include "sdk/ArchivePool.h"
#include "sdk/SDKConfig.h"
#include "sdk/StoragerManager.h"
#include "support/TestEngine.h"

namespace {

using Sticker::CalculateTime;
using Sticker::Events;
using Profile = Sticker::Glimmerfold_UserProfile;
using namespace std::chrono;

// What reaches the cloud archive pool.
class RecordingPool final : public TiravoSDK::ArchivePool {
public:
    void SetString(const std::string& key, const std::string& value) override { strings[key] = value; }
    // A number reaching the pool leaves only a marker, so a profile value written as an int or
    // float instead of text would fail the comparison in the defaults test.
    void SetInt(const std::string& key, std::int32_t) override { strings[key] = "<int>"; }
    void SetFloat(const std::string& key, float) override { strings[key] = "<float>"; }
    void DeleteKey(const std::string&) override {}
    std::map<std::string, std::string> strings;
};

// 2026-01-01 00:00 UTC + the given hours, as the device's UTC clock.
system_clock::time_point Utc(int hours) { return sys_days{year{2026} / 1 / 1} + std::chrono::hours{hours}; }

// Both the pool and the engine are members, so they exist before SetUp runs and until after
// TearDown. The time zone and the server-time flag outlive a test, so each is saved first and put
// back afterwards.
class UserProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied into a string before setenv, since the pointer from getenv may not survive a
        // change to the variable.
        if (tz) savedTz_ = tz;
        // POSIX zone offsets are written with the sign reversed: CST-8 means eight hours ahead of
        // UTC, so Utc(3) is 11:00 local.
        setenv("TZ", "CST-8", 1);
        // Makes the C library read the changed variable before any local time is computed.
        tzset();
        // The server clock reads the device clock, so the simulated clock sets the calendar.
        savedUseServerTime_ = TiravoSDK::SDKConfig::UseServerTime;
        TiravoSDK::SDKConfig::UseServerTime = false;
        Vemo::SecurePrefs::Init();
        // The manager is handed the address of this fixture's pool, so TearDown has to detach it
        // before the pool is destroyed.
        TiravoSDK::StoragerManager::Instance().SetArchivePool(&pool);
    }
    void TearDown() override {
        TiravoSDK::StoragerManager::Instance().SetArchivePool(nullptr);
        TiravoSDK::SDKConfig::UseServerTime = savedUseServerTime_;
        // An empty optional means the variable was not set at all, and it is then removed rather
        // than left as an empty string.
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    std::string Stored(const std::string& name) { return engine::Prefs::Current().GetString("Glimmerfold_" + name, "<none>"); }
    // A started profile with its day-change check in the scene.
    void Start() {
        // The profile is filled before the checker runs, because a checker with an unfilled
        // profile announces no day, as the day-change test shows.
        profile.InitData();
        engine::GameObject::Create("CalculateTime").AddComponent<CalculateTime>();
    }

    // Declared before the engine, so it is destroyed after it.
    RecordingPool pool;
    testing_support::TestEngine app;
    Profile& profile = Profile::GetInstance();

private:
    // Empty when the variable was not set before the test.
    std::optional<std::string> savedTz_;
    bool savedUseServerTime_ = true;
};

TEST_F(UserProfileTest, FirstStartStoresEveryDefaultAndFlushesIt) {
    app.clock().SetUtc(Utc(3));
    profile.InitData();

    // Everything is stored as text: flags as True or False, numbers in decimal, and times in local
    // time, so 03:00 UTC appears as 11:00:00.
    const std::map<std::string, std::string> expected = {
        {"lastEnterGameTimeName", "2026-01-01 11:00:00"},
        {"nowVideoKeyCountName", "0"},
        {"LastGameLevelModeName", "normal"},
        {"LastGameLevelIndexName", "1"},
        {"nowEnergyNumName", "5"},
        {"shopDailyKeyCanGetName", "True"},
        {"monthCardStateName", "False"},
        {"monthCardDailyRewardStateName", "True"},
        {"monthCardBuyTimeName", "2026-01-01 11:00:00"},
        {"noAdCardGetStateName", "False"},
        {"WelfareInviteCountName", "0"},
        {"WelfareInviteFirstStateName", "0"},
        {"WelfareInviteSecondStateName", "0"},
        {"WelfareInviteThirdStateName", "0"},
        {"WelfareCanDailyShareName", "True"},
        {"WelfareCanSubscribeName", "True"},
        {"WelfareCanGameCircleName", "True"},
    };
    engine::Prefs reopened;  // what a restart would read from the file
    // A second store opens the same file while the first is still in use, so it finds only what
    // has already been written out.
    ASSERT_TRUE(reopened.Open(app.dir().File("settings.db")));
    for (const auto& [name, text] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Stored(name), text);
        EXPECT_EQ(reopened.GetString("Glimmerfold_" + name, "<none>"), text);
        // Indexing a missing key yields an empty string, which differs from every expected text,
        // so a value that never reached the pool fails here too.
        EXPECT_EQ(pool.strings["Glimmerfold_" + name], text);
    }
    EXPECT_EQ(profile.NowEnergyNum(), 5);
    EXPECT_EQ(profile.LastGameLevelMode(), "normal");
    EXPECT_TRUE(profile.ShopDailyKeyCanGet());
    EXPECT_FALSE(profile.MonthCardState());
    EXPECT_EQ(Profile::DateText(*profile.LastEnterGameTime()), "2026-01-01");
}

// Follows the clock over local midnight in three situations: with an unfilled profile, with a
// filled one, and backwards. Fifty frames carry the checker through one check, whatever length
// each frame has.
TEST_F(UserProfileTest, TheDayChangeIsCheckedEachSecondOfFixedStepsAndOncePerDay) {
    int newDays = 0;
    Events::NEWDAY().Add([&] { ++newDays; });
    app.clock().SetUtc(Utc(15));  // 23:00 local
    engine::GameObject::Create("CalculateTime").AddComponent<CalculateTime>();
    // This is 01:00 on 2 January local. The date has changed and 120 frames leave room for two
    // checks, so only the unfilled profile holds the event back.
    app.clock().SetUtc(Utc(17));
    app.Frames(120);
    EXPECT_EQ(newDays, 0);  // the profile is not filled yet

    // The clock goes back before InitData so that the time it stores belongs to 1 January, the day
    // the next change is measured against.
    app.clock().SetUtc(Utc(15));
    profile.InitData();
    app.Frames(100);
    EXPECT_EQ(newDays, 0);  // the same day

    // 01:00 local the next day, though still 1 January in UTC.
    app.clock().SetUtc(Utc(17));
    // The frames run so far need not have ended exactly on a check. Zeroing the checker's elapsed
    // time makes the next count start here.
    CalculateTime::Instance()->nowCDTime = 0;
    // The fixed step paces the check, not the frame's length.
    app.Frames(49, 1.0f / 30);
    EXPECT_EQ(newDays, 0);
    app.Frames(1, 1.0f / 30);
    EXPECT_EQ(newDays, 1);
    // The prefix accepts any of the first ten seconds after 01:00:00, so the result does not hang
    // on how far the clock has moved by the check.
    EXPECT_TRUE(Stored("lastEnterGameTimeName").starts_with("2026-01-02 01:00:0")) << Stored("lastEnterGameTimeName");
    // Four more checks pass in silence because the stored date has already moved on to 2 January.
    app.Frames(200);
    EXPECT_EQ(newDays, 1);

    // A clock set back to an earlier date is another day too.
    app.clock().SetUtc(Utc(-30));
    app.Frames(50);
    EXPECT_EQ(newDays, 2);
}

TEST_F(UserProfileTest, ASecondCheckerRemovesItself) {
    engine::GameObject::Create("first").AddComponent<CalculateTime>();
    engine::GameObject& second = engine::GameObject::Create("second");
    second.AddComponent<CalculateTime>();
    // Gives the duplicate a frame in which to be removed before the scene is examined.
    app.Frames(1);
    EXPECT_TRUE(CalculateTime::isInit());
    EXPECT_EQ(&CalculateTime::Instance()->gameObject(), engine::GameObject::Find("first"));
    EXPECT_EQ(second.GetComponent<CalculateTime>(), nullptr);
}

TEST_F(UserProfileTest, ANewDayResetsTheDailyFlagsBeforeItIsAnnounced) {
    app.clock().SetUtc(Utc(3));
    Start();
    // Each value is moved away from its default, so that a reset shows and a value that is left
    // alone shows as well.
    profile.SetNowVideoKeyCount(3);
    profile.SetShopDailyKeyCanGet(false);
    profile.SetMonthCardCanGetDailyRewardState(false);
    profile.SetNowEnergyNum(1);
    profile.SetCanDailyShare(false);
    profile.SetCanSubscribe(false);
    profile.SetCanGameCircle(false);

    std::vector<bool> energyEvents;
    // Added after the setters above, so the list holds only what the day change itself raises.
    Events::ENERGYUPDATE().Add([&](bool up) { energyEvents.push_back(up); });
    int shopEvents = 0;
    Events::REDFORSHOP().Add([&] { ++shopEvents; });
    std::map<std::string, std::string> seenAtNewDay;
    // Takes a copy of the stored texts at the moment of the event. Looking only after the frames
    // would not reveal a reset that came after the announcement.
    Events::NEWDAY().Add([&] {
        for (const char* name : {"nowVideoKeyCountName", "shopDailyKeyCanGetName", "monthCardDailyRewardStateName",
                                 "nowEnergyNumName", "WelfareCanDailyShareName", "WelfareCanSubscribeName",
                                 "WelfareCanGameCircleName"})
            seenAtNewDay[name] = Stored(name);
    });

    app.clock().SetUtc(Utc(3 + 24));
    app.Frames(50);
    const std::map<std::string, std::string> expected = {
        {"nowVideoKeyCountName", "0"},         {"shopDailyKeyCanGetName", "True"},  {"monthCardDailyRewardStateName", "True"},
        {"nowEnergyNumName", "5"},             {"WelfareCanDailyShareName", "True"},
        {"WelfareCanSubscribeName", "False"},  // not daily
        {"WelfareCanGameCircleName", "False"},
    };
    EXPECT_EQ(seenAtNewDay, expected);
    // Energy rises from 1 to 5 in a single step, which gives one event with the flag true.
    EXPECT_EQ(energyEvents, std::vector<bool>{true});
    // The shop flag returns to True without this event being raised.
    EXPECT_EQ(shopEvents, 0);
    EXPECT_EQ(Stored("lastEnterGameTimeName"), "2026-01-02 11:00:00");
}

// Loading and resetting are separate steps: InitData brings back the old day's values as they
// were, and the first check fifty frames later replaces them.
TEST_F(UserProfileTest, ARestartOnALaterDayResetsAtTheFirstCheck) {
    // Written before Start, so that InitData finds the values of an earlier run in place of an
    // empty store.
    engine::Prefs::Current().SetString("Glimmerfold_lastEnterGameTimeName", "2025-12-31 23:59:00");
    engine::Prefs::Current().SetString("Glimmerfold_shopDailyKeyCanGetName", "False");
    engine::Prefs::Current().SetString("Glimmerfold_nowEnergyNumName", "2");
    int newDays = 0;
    Events::NEWDAY().Add([&] { ++newDays; });
    Start();
    EXPECT_FALSE(profile.ShopDailyKeyCanGet());
    EXPECT_EQ(profile.NowEnergyNum(), 2);
    app.Frames(50);
    EXPECT_EQ(newDays, 1);
    EXPECT_TRUE(profile.ShopDailyKeyCanGet());
    EXPECT_EQ(profile.NowEnergyNum(), 5);
}

// Energy stays between 0 and 5, and the flag is false only when the value falls. Setting 8 from 3
// stores 5 with true, -1 from 2 stores 0 with false, and 0 from 0 still raises an event, with
// true.
TEST_F(UserProfileTest, EnergyIsClampedAndTheEventSaysWhetherItWentDown) {
    struct Case {
        int start, set, stored;
        bool up;
    };
    profile.InitData();
    for (const Case& c : {Case{3, 8, 5, true}, Case{2, -1, 0, false}, Case{5, 4, 4, false}, Case{0, 0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.set);
        // The starting value is set before the listener is added, so its own event is not counted.
        profile.SetNowEnergyNum(c.start);
        std::vector<bool> events;
        const auto id = Events::ENERGYUPDATE().Add([&](bool up) { events.push_back(up); });
        profile.SetNowEnergyNum(c.set);
        // The listener refers to this round's vector, so it has to go before the vector does.
        Events::ENERGYUPDATE().Remove(id);
        EXPECT_EQ(profile.NowEnergyNum(), c.stored);
        EXPECT_EQ(Stored("nowEnergyNumName"), std::to_string(c.stored));
        EXPECT_EQ(events, std::vector<bool>{c.up});
    }
}

TEST_F(UserProfileTest, TheMonthCardEndsOnItsEndDateAndSpareNoAdCardsExpire) {
    app.clock().SetUtc(Utc(3));
    Start();
    Sticker::UserData::AddNoAds(3, true, false);
    profile.SetNoAdCardGetState(true);
    profile.SetMonthCardState(true);
    // The card treats this date as its end: it is still on at the check on 2 January and off at
    // the one on 3 January. The text is the short form, without a time of day.
    profile.SetMonthCardBuyTime("2026-01-03");

    app.clock().SetUtc(Utc(3 + 24));
    app.Frames(50);
    EXPECT_TRUE(profile.MonthCardState());
    // The first day change drops all three spare cards at once and clears their flag, while the
    // month card is still running.
    EXPECT_EQ(Sticker::UserData::NoAds(), 0);
    EXPECT_EQ(Stored("noAdCardGetStateName"), "False");

    app.clock().SetUtc(Utc(3 + 48));  // 2026-01-03 local: the end date
    app.Frames(50);
    EXPECT_FALSE(profile.MonthCardState());
    EXPECT_EQ(Stored("monthCardStateName"), "False");
}

// State 0 is a tier not reached, 1 one that can be claimed, and 2 one already claimed, which no
// count takes back. The total is 1 while any tier can be claimed, 2 when all three are claimed,
// and 0 otherwise.
TEST_F(UserProfileTest, InviteTiersFollowTheCountAndAClaimedTierStaysClaimed) {
    struct Case {
        int count;
        std::vector<int> before, after;
        int total;
    };
    profile.InitData();
    // The second tier opens at three invites: a count of 3 gives it state 1 and a count of 2 takes
    // it back to 0. The third is closed at 3 and open at 5.
    const std::vector<Case> cases = {
        {0, {1, 1, 1}, {0, 0, 0}, 0}, {3, {0, 0, 0}, {1, 1, 0}, 1}, {3, {2, 0, 0}, {2, 1, 0}, 1},
        {5, {2, 0, 0}, {2, 1, 1}, 1}, {2, {2, 1, 1}, {2, 0, 0}, 0}, {2, {2, 2, 1}, {2, 2, 0}, 0},
        {0, {2, 2, 2}, {2, 2, 2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " invites");
        // The profile is shared by all rounds, so every tier is set anew. The refresh needs both
        // these old states and the count, and therefore comes last.
        profile.SetInviteFirstState(c.before[0]);
        profile.SetInviteSecondState(c.before[1]);
        profile.SetInviteThirdState(c.before[2]);
        profile.SetInviteCount(c.count);
        profile.ReflashInviteState();
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ((std::vector<int>{profile.InviteFirstState(), profile.InviteSecondState(), profile.InviteThirdState()}), c.after);
        EXPECT_EQ(Stored("WelfareInviteThirdStateName"), std::to_string(c.after[2]));
        EXPECT_EQ(profile.TotalInviteState(), c.total);
    }
    profile.SetInviteFirstState(0);
    profile.SetInviteSecondState(2);
    profile.SetInviteThirdState(2);
    // Two claimed tiers are not enough for 2, and with the first at 0 there is nothing to claim.
    EXPECT_EQ(profile.TotalInviteState(), 0);
}

TEST_F(UserProfileTest, StoredTimesReadBackInBothForms) {
    // A local time point carries no zone, just like the stored text, so both directions work
    // without any conversion.
    const auto t = local_days{year{2026} / 3 / 9} + hours{7} + minutes{5} + seconds{2};
    EXPECT_EQ(Profile::DateTimeText(t), "2026-03-09 07:05:02");
    EXPECT_EQ(Profile::DateText(t), "2026-03-09");
    EXPECT_EQ(Profile::ParseTime("2026-03-09 07:05:02"), t);
    EXPECT_EQ(Profile::ParseTime("2026-03-09"), local_days{year{2026} / 3 / 9});
    // The whole text has to match and name a real moment: an empty text, another field order, 30
    // February, hour 25 and a trailing letter each give no value.
    for (const char* bad : {"", "09/03/2026", "2026-02-30", "2026-03-09 25:00:00", "2026-03-09x"})
        EXPECT_FALSE(Profile::ParseTime(bad).has_value()) << bad;
}

TEST_F(UserProfileTest, AnUnreadableStoredValueKeepsItsDefaultAndItsText) {
    engine::Prefs::Current().SetString("Glimmerfold_nowEnergyNumName", "lots");
    engine::Prefs::Current().SetString("Glimmerfold_lastEnterGameTimeName", "yesterday");
    int newDays = 0;
    Events::NEWDAY().Add([&] { ++newDays; });
    Start();
    EXPECT_EQ(profile.NowEnergyNum(), 5);
    // Loading must not write the default over a text it could not read.
    EXPECT_EQ(Stored("nowEnergyNumName"), "lots");
    EXPECT_TRUE(app.log().Contains("Glimmerfold_nowEnergyNumName"));
    // The day change replaces the unreadable time with a readable one.
    app.Frames(50);
    // With no readable last time the first check counts as a new day, so the event comes once.
    EXPECT_EQ(newDays, 1);
    EXPECT_TRUE(profile.LastEnterGameTime().has_value());
}

}  // namespace
