// The free prize: tiers at 30, 60 and 100 placed stickers, the prize draw, the triple claim, the
// countdown on frame time, carried across a pause by its stored keys, and the new cycle at 0.
#include "app/meta/FreePrizeController.h"

#include "MetaFixture.h"
#include "app/PowerupType.h"

namespace meta_test {
namespace {

using Sticker::FreePrizeController;
using Sticker::PowerupType;
using Sticker::UserData;
using Vemo::SecurePrefs;

// The component is made by Start and not in SetUp, so a test can write stored keys before the
// component reads them.
class FreePrizeTest : public MetaTest {
protected:
    FreePrizeController& Start() {
        prize = &engine::GameObject::Create("FreePrizeController").AddComponent<FreePrizeController>();
        app.Frames(1);
        return *prize;
    }
    // The prize is drawn at random, so the tests count all three kinds together and look for a
    // rise of one.
    int Powerups() {
        return UserData::Powerup(PowerupType::Hint) + UserData::Powerup(PowerupType::Compass) + UserData::Powerup(PowerupType::Clock);
    }
    FreePrizeController* prize = nullptr;
};

TEST_F(FreePrizeTest, EachTierReachedAndUnclaimedEarnsOneClaim) {
    FreePrizeController& p = Start();
    // The additions accumulate to 29, 30, 59, 60, 99 and 100, which puts a step just below and
    // exactly on each tier.
    const struct {
        int add;
        int claims;
        bool t1, t2, t3;
    } steps[] = {{29, 0, false, false, false}, {1, 1, true, false, false}, {29, 1, true, false, false},
                 {1, 2, true, true, false},    {39, 2, true, true, false}, {1, 3, true, true, true}};
    for (const auto& s : steps) {
        UserData::AddStickerCount(s.add);
        SCOPED_TRACE(UserData::GetStickerCount());
        EXPECT_EQ(p.ClaimCount(), s.claims);
        EXPECT_EQ(p.HasReachedTier1(), s.t1);
        EXPECT_EQ(p.HasReachedTier2(), s.t2);
        EXPECT_EQ(p.HasReachedTier3(), s.t3);
    }
    // The claim tier counts from 0, so this is tier 1 although all three are reached: the lowest
    // unclaimed one comes first.
    EXPECT_EQ(p.GetClaimTier(), 0);

    // A jump from 0 to 100 (as after a restart) recounts every tier at once; claimed ones earn nothing.
    p.ResetAllProgress();
    EXPECT_EQ(UserData::GetStickerCount(), 0);
    // The flag is set after the reset, which would clear it. At 100 stickers three tiers are
    // reached and one is claimed, leaving 2.
    SecurePrefs::SetBool(FreePrizeController::PrefsFreePrizeHasClaimedTier2, true);
    UserData::AddStickerCount(100);
    EXPECT_EQ(p.ClaimCount(), 2);
}

TEST_F(FreePrizeTest, ThePrizeDrawOverR) {
    // Each boundary belongs to the upper range: below 0.33 is Compass, from 0.33 up to but not
    // including 0.66 is Clock, and from 0.66 up to 1 itself is Hint.
    const struct {
        double r;
        PowerupType prize;
    } cases[] = {{0, PowerupType::Compass},    {0.3299, PowerupType::Compass}, {0.33, PowerupType::Clock},
                 {0.6599, PowerupType::Clock}, {0.66, PowerupType::Hint},      {1, PowerupType::Hint}};
    for (const auto& c : cases) EXPECT_EQ(FreePrizeController::DrawPrize(c.r), c.prize) << c.r;
}

TEST_F(FreePrizeTest, ThreeClaimsTakeTheTiersInOrderAndTheTripleAddsTwoMore) {
    FreePrizeController& p = Start();
    UserData::AddStickerCount(100);
    ASSERT_EQ(p.ClaimCount(), 3);
    const std::string_view flags[] = {FreePrizeController::PrefsFreePrizeHasClaimedTier1, FreePrizeController::PrefsFreePrizeHasClaimedTier2,
                                      FreePrizeController::PrefsFreePrizeHasClaimedTier3};
    // The three claims fall to 2, 1 and 0 as the tiers 0, 1 and 2 are taken, each setting its own
    // stored flag.
    for (int tier = 0; tier < 3; ++tier) {
        EXPECT_EQ(p.GetClaimTier(), tier);
        const int before = Powerups();
        const PowerupType got = p.ClaimPrize();
        EXPECT_NE(got, PowerupType::None);
        EXPECT_EQ(Powerups(), before + 1);
        EXPECT_TRUE(SecurePrefs::GetBool(flags[tier])) << tier;
        EXPECT_EQ(p.ClaimCount(), 2 - tier);
    }
    // A fourth still grants, takes tier 1's flag again and leaves no claim.
    const int before = Powerups();
    const PowerupType last = p.ClaimPrize();
    EXPECT_EQ(Powerups(), before + 1);
    EXPECT_EQ(p.ClaimCount(), 0);
    const int ofLast = UserData::Powerup(last);
    // The single prize was already given by ClaimPrize, so a multiple of 3 adds only 3 - 1 = 2 and
    // stays with the kind drawn last.
    EXPECT_EQ(p.ClaimPrizeMultiply(3), last);
    EXPECT_EQ(UserData::Powerup(last), ofLast + 2);
}

TEST_F(FreePrizeTest, TheCountdownShowsADayThenRunsOnFrameTimeAcrossAPause) {
    FreePrizeController& p = Start();
    p.ResetAllProgress();
    EXPECT_EQ(p.CountdownTimeFormatted(), "24:00:00");
    // Four frames of a quarter second take 86400 to 86399 seconds, and the 3599 seconds after that
    // to 82800, which is 23 hours.
    app.Seconds(1, 0.25f);
    EXPECT_EQ(p.CountdownTimeFormatted(), "23:59:59");
    app.Seconds(3599, 0.25f);
    EXPECT_EQ(p.CountdownTimeFormatted(), "23:00:00");

    // The pause saves the countdown with the device time; an hour away, the resume subtracts it.
    app.engine().SendAppPause(true);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat(FreePrizeController::PrefsFreePrizeCountdown), 82800);
    EXPECT_EQ(SecurePrefs::GetLong(FreePrizeController::PrefsFreePrizeTimestamp), FreePrizeController::CurrentTimestamp());
    EXPECT_NE(MainBlob().find("\"freeprize_countdown\":\"82800\""), std::string::npos) << MainBlob();
    // The clock is moved without running frames, so only the stored timestamp can account for the
    // hour: 82800 - 3600 = 79200, or 22 hours.
    app.clock().SetUtc(app.clock().UtcNow() + hours{1});
    app.engine().SendAppPause(false);
    EXPECT_EQ(p.CountdownTimeFormatted(), "22:00:00");
    // A full day is shown as 24 hours and does not wrap to 00:00:00.
    EXPECT_EQ(Sticker::LongExtensions::ToFormattedTime(86400), "24:00:00");
}

TEST_F(FreePrizeTest, ACountdownThatRanOutWhileAwayStartsANewCycleNextFrame) {
    // The keys must be stored before the component exists. With 3600 seconds left and 4000 passed,
    // the countdown is 400 seconds overdue.
    SecurePrefs::SetFloat(FreePrizeController::PrefsFreePrizeCountdown, 3600);
    SecurePrefs::SetLong(FreePrizeController::PrefsFreePrizeTimestamp, FreePrizeController::CurrentTimestamp() - 4000);
    SecurePrefs::SetBool(FreePrizeController::PrefsFreePrizeHasClaimedTier1, true);
    UserData::AddStickerCount(45);
    prize = &engine::GameObject::Create("FreePrizeController").AddComponent<FreePrizeController>();
    app.Frames(1);
    // The new cycle clears the sticker count as well as the claimed flag, so both the 45 stickers
    // and the tier 1 claim are gone.
    EXPECT_EQ(UserData::GetStickerCount(), 0);
    EXPECT_FALSE(prize->HasClaimedTier1());
    EXPECT_EQ(prize->CountdownTimeFormatted(), "24:00:00");
}

}  // namespace
}  // namespace meta_test
