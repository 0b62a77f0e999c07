/*
 * Checks the shared Tuning object: its fixed numbers, the flags that last for one run, and the
 * values and names of its two rank lists. The tests run with a TestEngine alive, since the
 * object's flags belong to the run. The flag test therefore builds two engines one after the other
 * and shows that what the first run set is gone in the second.
 */
#include "app/Tuning.h"

#include <gtest/gtest.h>

#include "support/TestEngine.h"

using Sticker::Tuning;

namespace {

class TuningTest : public ::testing::Test {
protected:
    testing_support::TestEngine run;
};

TEST_F(TuningTest, OneInstanceWithTheFixedNumbers) {
    Tuning& t = Tuning::GetInstance();
    EXPECT_EQ(&t, &Tuning::GetInstance());
    EXPECT_FALSE(t.IsSendUserSucc);
    EXPECT_EQ(t.RankWorldServerId, 36);
    EXPECT_EQ(t.MaxDailyVideoKeyCount, 5);
    EXPECT_EQ(t.EneryMaxNum, 5);
    EXPECT_EQ(t.EnergyFillerSecs, 900);
    EXPECT_EQ(t.EnergyCostKey, 15);
    EXPECT_EQ(t.EnergyCostKeyAdd, 1);
    EXPECT_EQ(t.EnergyVideoAdd, 1);
    EXPECT_EQ(t.ClockAddTime, 300);
    // The tip lists are matched by position: 300, 180 and 60 divided by 60 give the 5, 3 and 1 of
    // the names, while 20 appears as it is.
    EXPECT_EQ(t.TipTime, (std::vector<int>{300, 180, 60, 20}));
    EXPECT_EQ(t.TipTimeName, (std::vector<std::string>{"5tips", "3tips", "1tips", "20tips"}));
    EXPECT_EQ(t.TipTimeStayTime, (std::vector<float>{2, 2, 2, 2}));
    EXPECT_EQ(t.OverTipTime, (std::vector<int>{240, 120}));
    EXPECT_EQ(t.ShopDailyKeyCount, 10);
    EXPECT_EQ(t.NoAdCardMonthDailyGet, 5);
    EXPECT_EQ(t.GameTimeClockSoundTime, 10);
    EXPECT_EQ(t.WelfareInviteNum, (std::vector<int>{1, 3, 5}));
}

// The loading screen, the level and the menus see one set of flags; a new run starts clear.
TEST(TuningRunTest, FlagsAreSharedWithinARunAndClearInTheNext) {
    {
        // The inner scope destroys the first engine before the second one is built.
        testing_support::TestEngine first;
        Tuning& loading = Tuning::GetInstance();
        EXPECT_FALSE(loading.InitGameOver);
        EXPECT_FALSE(loading.IsPreview);
        Tuning::GetInstance().InitGameOver = true;  // the level, once set up
        Tuning::GetInstance().IsPreview = true;     // a menu preview
        // Read through the reference taken before the writes, so a second object would show up
        // here as a flag still false.
        EXPECT_TRUE(loading.InitGameOver);
        EXPECT_TRUE(loading.IsPreview);
    }
    testing_support::TestEngine second;
    EXPECT_FALSE(Tuning::GetInstance().InitGameOver);
    EXPECT_FALSE(Tuning::GetInstance().IsPreview);
    EXPECT_EQ(Tuning::GetInstance().ClockAddTime, 300);
}

TEST_F(TuningTest, RankListsAreNamedAsTheRankEventsCarryThem) {
    EXPECT_EQ(static_cast<int>(Tuning::RANK::FRIEND), 0);
    EXPECT_EQ(static_cast<int>(Tuning::RANK::WORLD), 1);
    EXPECT_EQ(Tuning::RankName(Tuning::RANK::FRIEND), "FRIEND");
    EXPECT_EQ(Tuning::RankName(Tuning::RANK::WORLD), "WORLD");
}

}  // namespace
