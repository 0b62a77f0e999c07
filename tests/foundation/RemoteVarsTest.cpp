/*
 * Checks RemoteVars, a static table of typed variables held as text and backed by SecurePrefs, and
 * the lookup tables of Settings. Add registers a default that a stored value may replace, ForceSet
 * changes a variable and stores it, and Load fills the variables through callbacks. A lock keeps
 * stored and loaded values out but does not stop ForceSet. Stored values must be in place before
 * Add, since that is where they are read.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "foundation/vemo/RemoteVars.h"
#include "foundation/vemo/SecurePrefs.h"
#include "foundation/vemo/Settings.h"

using Vemo::RemoteVars;
using Vemo::SecurePrefs;

namespace {

struct RemoteVarsTest : ::testing::Test {
    engine::LogCapture log;
    RemoteVarsTest() {
        engine::Log::SetStderr(std::getenv("GLIMMER_TEST_LOG") != nullptr);
        SecurePrefs::Init();
        // The variables are static and shared by the tests in this process, so each test starts
        // with a reset.
        RemoteVars::ResetRun();
    }
};

TEST_F(RemoteVarsTest, StoredValuesReplaceDefaultsUnlessLocked) {
    struct Case { const char* id; bool stored; bool locked; int expected; };
    // Only the first case takes the stored 9. The second is locked and the third has nothing
    // stored, so both keep the default 5.
    for (Case c : {Case{"x1", true, false, 9}, Case{"x2", true, true, 5}, Case{"x3", false, false, 5}}) {
        if (c.stored) SecurePrefs::SetString(RemoteVars::GetSecurePrefsKey(c.id), "9");
        RemoteVars::Add<int>(c.id, 5, c.locked);
        EXPECT_EQ(RemoteVars::Get<int>(c.id), c.expected) << c.id;
    }
    EXPECT_EQ(RemoteVars::GetSecurePrefsKey("interOpenTimer"), "RemoteVarsV2_interOpenTimer");
}

TEST_F(RemoteVarsTest, ValuesAreHeldAsTheGamesNumberText) {
    RemoteVars::Add<std::string>("experimentName", "", false);
    RemoteVars::Add<bool>("flag", true, false);
    RemoteVars::Add<float>("ratio", 0.5f, false);
    SecurePrefs::SetString(RemoteVars::GetSecurePrefsKey("cohort"), "b");
    RemoteVars::Add<std::string>("cohort", "a", false);
    EXPECT_EQ(RemoteVars::Get<std::string>("experimentName"), "");
    EXPECT_TRUE(RemoteVars::Get<bool>("flag"));
    EXPECT_FLOAT_EQ(RemoteVars::Get<float>("ratio"), 0.5f);
    EXPECT_EQ(RemoteVars::Get<std::string>("cohort"), "b");
    RemoteVars::ForceSet<bool>("flag", false);
    // A bool is stored as a capitalised word, not as 0 or 1.
    EXPECT_EQ(SecurePrefs::GetString("RemoteVarsV2_flag"), "False");
    RemoteVars::ForceSet<float>("ratio", 0.25f);
    EXPECT_EQ(SecurePrefs::GetString("RemoteVarsV2_ratio"), "0.25");
}

TEST_F(RemoteVarsTest, UnknownIdsAreLoggedAndReadAsZero) {
    EXPECT_EQ(RemoteVars::Get<int>("y"), 0);
    EXPECT_EQ(RemoteVars::Get<std::string>("y"), "");
    EXPECT_FALSE(RemoteVars::Get<bool>("y"));
    // Each of the three reads logs the line once. ForceSet below adds a fourth.
    EXPECT_EQ(log.Count("RemoteVars y does not exist."), 3);
    RemoteVars::ForceSet<int>("y", 7);
    EXPECT_EQ(log.Count("RemoteVars y does not exist."), 4);
    // ForceSet on an unknown id neither stores the value nor registers the variable.
    EXPECT_FALSE(SecurePrefs::HasKey("RemoteVarsV2_y"));
    EXPECT_FALSE(RemoteVars::Has("y"));
}

TEST_F(RemoteVarsTest, ForceSetStoresEvenWhenLocked) {
    RemoteVars::Add<int>("x", 5, true);
    RemoteVars::ForceSet<int>("x", 7);
    EXPECT_EQ(RemoteVars::Get<int>("x"), 7);
    EXPECT_EQ(SecurePrefs::GetString("RemoteVarsV2_x"), "7");
}

TEST_F(RemoteVarsTest, ASecondRegistrationOfAnIdIsSkippedWithALogLine) {
    RemoteVars::Add<int>("bv_Forest", 0, false);
    RemoteVars::ForceSet<int>("bv_Forest", 3);
    // The second call is dropped whole: its default does not replace the 3, and its lock is not
    // applied.
    RemoteVars::Add<int>("bv_Forest", 0, true);  // two levels sharing a template
    EXPECT_TRUE(log.Contains("RemoteVars bv_Forest is already registered"));
    EXPECT_EQ(RemoteVars::Get<int>("bv_Forest"), 3);
    // The skipped registration did not lock the first one.
    RemoteVars::Load([](const std::string&) { return true; }, [](const std::string&, const std::string&) { return "4"; });
    EXPECT_EQ(RemoteVars::Get<int>("bv_Forest"), 4);
}

TEST_F(RemoteVarsTest, LoadFillsUnlockedAcceptedVariablesAndStoresThem) {
    RemoteVars::Add<int>("locked", 1, true);
    RemoteVars::Add<int>("open", 2, false);
    RemoteVars::Add<int>("refused", 3, false);
    std::vector<std::string> asked;
    // The first callback decides by id whether a variable is accepted. The second gets the id with
    // the current value as text and returns the new one.
    RemoteVars::Load([](const std::string& id) { return id != "refused"; },
                     [&](const std::string& id, const std::string& current) {
                         asked.push_back(id + "=" + current);
                         return "20";
                     });
    // The locked variable and the refused one never reach the second callback.
    EXPECT_EQ(asked, (std::vector<std::string>{"open=2"}));
    EXPECT_EQ(RemoteVars::Get<int>("open"), 20);
    EXPECT_EQ(SecurePrefs::GetString("RemoteVarsV2_open"), "20");
    EXPECT_EQ(RemoteVars::Get<int>("locked"), 1);
    // A refused variable is not written to the store, not even with its default.
    EXPECT_FALSE(SecurePrefs::HasKey("RemoteVarsV2_refused"));
}

TEST_F(RemoteVarsTest, ClearForgetsValuesButKeepsLocks) {
    RemoteVars::Add<int>("a", 1, true);
    RemoteVars::Clear();
    EXPECT_FALSE(RemoteVars::Has("a"));
    SecurePrefs::SetString("RemoteVarsV2_a", "5");
    RemoteVars::Add<int>("a", 1, false);  // registered afresh; the old lock still holds for Load
    RemoteVars::Load([](const std::string&) { return true; }, [](const std::string&, const std::string&) { return "9"; });
    // This unlocked registration takes the stored 5 over its default 1. Load would have made it 9
    // if Clear had dropped the old lock.
    EXPECT_EQ(RemoteVars::Get<int>("a"), 5);
}

TEST_F(RemoteVarsTest, AStoredTextOfAnotherTypeFailsTheTypedRead) {
    SecurePrefs::SetString("RemoteVarsV2_n", "ninety");
    RemoteVars::Add<int>("n", 90, false);
    // Add takes the text without parsing it, so the error only appears when the value is read as a
    // number. Reading it as a string still works.
    EXPECT_THROW(RemoteVars::Get<int>("n"), engine::FormatError);
    EXPECT_EQ(RemoteVars::Get<std::string>("n"), "ninety");
}

// The save store cannot be closed again within one process, so this runs in a fresh one.
TEST(RemoteVarsDeathTest, LoadBeforeTheSaveStoreIsOpenOnlyLogs) {
    // This style runs the test program again for the child process, so the child starts with a
    // store that no earlier test has opened.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            engine::Log::SetStderr(false);
            engine::LogCapture log;
            bool read = false;
            RemoteVars::Load([](const std::string&) { return true; },
                             [&](const std::string&, const std::string& v) {
                                 // Notes that the callback was called at all. The child exits with
                                 // 0 only if it was not and the message was logged.
                                 read = true;
                                 return v;
                             });
            std::exit(!read && log.Contains("RemoteVars requires SecurePrefs to be initialized.") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SettingsTest, LookupsAreBuiltWhenEnabledAndLaterNamesWin) {
    Vemo::Settings s;
    // Each inner list is a group of names. The groups are joined into one lookup in order, so the
    // second title replaces the first.
    s.strings = {{{"title", "Glimmer"}}, {{"title", "Glimmerfold"}}};
    s.ints = {{{"lives", 3}}};
    s.floats = {{{"speed", 1.5f}}};
    EXPECT_EQ(s.GetString("title"), std::nullopt);  // not enabled yet
    s.OnEnable();
    EXPECT_EQ(s.GetString("title"), "Glimmerfold");
    EXPECT_EQ(s.GetInt("lives"), 3);
    EXPECT_FLOAT_EQ(s.GetFloat("speed"), 1.5f);
    // A missing string gives an empty optional, while missing numbers read as 0 and cannot be told
    // apart from a stored 0.
    EXPECT_EQ(s.GetString("absent"), std::nullopt);
    EXPECT_EQ(s.GetInt("absent"), 0);
    EXPECT_EQ(s.GetFloat("absent"), 0.0f);
}

}  // namespace
