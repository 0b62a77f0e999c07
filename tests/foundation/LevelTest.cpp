/*
 * Runs Level against the SecurePrefs store inside a test engine and checks both what is saved and
 * which events are raised. SetUp opens the store and subscribes three listeners that write each
 * event as text into one shared list. A test then calls Level, reads the result back through Level
 * or straight from the store, and uses Take to compare the events of one step at a time.
 */
#include "foundation/kvt/Level.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/NumberText.h"
#include "foundation/vemo/SecurePrefs.h"
#include "support/TestEngine.h"

using Kvt::Level;
using Vemo::SecurePrefs;

namespace {

// Every event Level raises, as text, in order.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is opened before anything else, because Level keeps selections, counts and
        // scores in it.
        SecurePrefs::Init();
        Level::OnGainScore().Add([this](const std::string& t, float g) {
            events.push_back("gain " + t + " " + engine::NumberText::FromFloat(g));
        });
        Level::OnUnlockLevel().Add([this](const std::string& t, std::int64_t l) {
            events.push_back("unlock " + t + " " + std::to_string(l));
        });
        Level::OnComplete().Add([this](const std::string& t, std::int64_t l, float s, float time) {
            events.push_back("complete " + t + " " + std::to_string(l) + " " + engine::NumberText::FromFloat(s) + " " +
                             engine::NumberText::FromFloat(time));
        });
    }
    // Hands over the collected events and leaves the list empty, so the next Take holds only what
    // was raised since.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    // Reads the raw stored text instead of going through Level::GetScore, so the saved format is
    // checked too.
    static std::string Score(const char* type, int level) {
        return SecurePrefs::GetStringForLevelState(type, Level::GetPrefsKey(type, std::to_string(level)));
    }

    testing_support::TestEngine run;
    std::vector<std::string> events;
};

TEST_F(LevelTest, KeysAreBuiltFromTypeAndSubKey) {
    EXPECT_EQ(Level::GetPrefsKey("main"), "level_main");
    // An empty sub key adds no trailing underscore and gives the same key as no sub key.
    EXPECT_EQ(Level::GetPrefsKey("main", ""), "level_main");
    EXPECT_EQ(Level::GetPrefsKey("main", "completed"), "level_main_completed");
    EXPECT_EQ(Level::GetPrefsKey("main", "3"), "level_main_3");
}

TEST_F(LevelTest, SelectionStartsAtOneAndFollowsSelect) {
    EXPECT_EQ(Level::SelectedType(), "main");
    EXPECT_EQ(Level::GetSelected("main"), 1);
    EXPECT_EQ(SecurePrefs::GetString("level_main"), "1");
    // A stored 0 is not a valid selection: the read gives 1 and the store then holds 1 as well.
    SecurePrefs::SetLong("level_vip", 0);
    EXPECT_EQ(Level::GetSelected("vip"), 1);
    EXPECT_EQ(SecurePrefs::GetString("level_vip"), "1");

    Level::Select("hard", 7);
    EXPECT_EQ(Level::GetSelected("hard"), 7);
    EXPECT_EQ(Level::SelectedType(), "hard");
    EXPECT_EQ(Level::GetSelected("main"), 1);
}

TEST_F(LevelTest, CompletionKeepsTheBestScoreAndTheHighestLevel) {
    Level::Complete("main", 3, 1, 0);
    EXPECT_EQ(Score("main", 3), "1");
    EXPECT_EQ(Level::GetCompletedLevels("main"), 3);
    // Level 3 goes from no score to 1, so 1 is gained and level 4 is unlocked. The order is gain,
    // unlock, complete.
    EXPECT_EQ(Take(), (std::vector<std::string>{"gain main 1", "unlock main 4", "complete main 3 1 0"}));

    Level::Complete("main", 2, 1, 0);
    EXPECT_EQ(Level::GetScore("main", 2), 1);
    EXPECT_EQ(Level::GetCompletedLevels("main"), 3);
    // A first completion below the highest level still reports a gain and an unlock, but the count
    // stays at 3.
    EXPECT_EQ(Take(), (std::vector<std::string>{"gain main 1", "unlock main 3", "complete main 2 1 0"}));

    const std::string before = SecurePrefs::SerializeForSecondServer() + SecurePrefs::SerializeForMainServer();
    // 0.5 is below the best score of 1, so nothing is written. The complete event still carries
    // this attempt's own score and time.
    Level::Complete("main", 3, 0.5f, 12.5f);
    EXPECT_EQ(SecurePrefs::SerializeForSecondServer() + SecurePrefs::SerializeForMainServer(), before);
    EXPECT_EQ(Take(), std::vector<std::string>{"complete main 3 0.5 12.5"});

    Level::Complete("main", 3, 2.5f, 0);
    // The gain is the improvement over the best score, 2.5 - 1 = 1.5, and a level done before
    // unlocks nothing again.
    EXPECT_EQ(Take(), (std::vector<std::string>{"gain main 1.5", "complete main 3 2.5 0"}));
}

TEST_F(LevelTest, AZeroScoreCountsTheLevelButStoresNoScore) {
    Level::Complete("hard", 5, 0, 0);
    EXPECT_FALSE(SecurePrefs::HasKeyForLevelState("hard", "level_hard_5"));
    EXPECT_EQ(Level::GetScore("hard", 5), 0);
    EXPECT_EQ(Level::GetCompletedLevels("hard"), 5);
    EXPECT_EQ(Take(), (std::vector<std::string>{"unlock hard 6", "complete hard 5 0 0"}));
    EXPECT_EQ(Level::GetScore("premium", 1), 0);
}

TEST_F(LevelTest, TheLastLevelATamperedSaveCanNameUnlocksNoLevelPastIt) {
    Level::Select("main", INT64_MAX);
    Level::Complete("main", Level::GetSelected("main"), 1, 0);
    EXPECT_EQ(Level::GetCompletedLevels("main"), INT64_MAX);
    // The next level stops at INT64_MAX instead of overflowing. Index 1 is the unlock, since the
    // gain comes first.
    EXPECT_EQ(Take()[1], "unlock main " + std::to_string(INT64_MAX));
}

TEST_F(LevelTest, ResetForgetsScoresButKeepsCountAndSelection) {
    Level::Select("main", 4);
    for (int level : {1, 2, 3}) Level::Complete("main", level, 1, 0);
    Level::Reset("main");
    for (int level : {1, 2, 3}) EXPECT_FALSE(SecurePrefs::HasKeyForLevelState("main", Level::GetPrefsKey("main", std::to_string(level))));
    EXPECT_EQ(Level::GetCompletedLevels("main"), 3);
    EXPECT_EQ(Level::GetSelected("main"), 4);
}

TEST_F(LevelTest, AStoredTextThatIsNoNumberReachesTheCaller) {
    SecurePrefs::SetString("level_main", "abc");
    // The parse error is passed on; unreadable text is not treated like a missing selection, which
    // would give 1.
    EXPECT_THROW(Level::GetSelected("main"), engine::FormatError);
}

}  // namespace
