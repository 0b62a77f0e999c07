// Reward assets: each kind's grant, Multiply of each kind (the source unchanged, nested bundles
// and all-power-ups multiplied), a bundle of mixed kinds read from content, bad assets.
#include "app/meta/RewardSO.h"

#include <string>
#include <vector>

#include "MetaFixture.h"
#include "app/UserData.h"

namespace meta_test {
namespace {

using Sticker::PowerupType;
using Sticker::RewardSO;
using Sticker::UserData;

// Builds a reward straight from JSON text. Bad content throws from here, which the test of bad
// assets relies on.
std::shared_ptr<RewardSO> Make(const char* json) { return RewardSO::FromJson(nlohmann::json::parse(json)); }

// What the player holds.
struct Holdings {
    // The case tables fill this struct by position: keys, no-ad cards, hints, compasses, clocks.
    // Changing the field order would silently change what those rows mean.
    long long keys, noAds;
    int hints, compasses, clocks;
    // Compares all five amounts, so a reward that also grants something it should not fails the
    // check as well.
    bool operator==(const Holdings&) const = default;
};
Holdings Now() {
    return {UserData::Keys(), UserData::NoAds(), UserData::Powerup(PowerupType::Hint), UserData::Powerup(PowerupType::Compass),
            UserData::Powerup(PowerupType::Clock)};
}
// Holdings pile up over the cases of a test, so grants are measured as the difference from a
// snapshot taken just before the claim.
Holdings Gained(const Holdings& before) {
    const Holdings now = Now();
    return {now.keys - before.keys, now.noAds - before.noAds, now.hints - before.hints, now.compasses - before.compasses,
            now.clocks - before.clocks};
}

using RewardTest = MetaTest;

const char* const kKeys15 = R"({"kind": "RewardKeySO", "amount": 15})";
// The general amount of 4 is granted nowhere. This kind uses its own four fields, and
// compressAmount is the one that gives compasses.
const char* const kAllProps = R"({"kind": "RewardAllPropSO", "amount": 4, "hintAmount": 1, "compressAmount": 2, "clockAmount": 3, "keyAmount": 10})";
// The leaves add up to 5 + 1 keys, 2 + 0 hints and 1 compass. With two separate key grants, one
// claim of this bundle saves twice.
const char* const kNested =
    R"({"kind": "RewardBundleSO", "rewards": [{"kind": "RewardKeySO", "amount": 5},
        {"kind": "RewardBundleSO", "rewards": [{"kind": "RewardPowerUpSO", "type": "Hint", "amount": 2},
            {"kind": "RewardAllPropSO", "hintAmount": 0, "compressAmount": 1, "clockAmount": 0, "keyAmount": 1}]}]})";

TEST_F(RewardTest, EachKindGrantsItsAmountsAndTheCurrenciesSaveSilently) {
    // The rows with amount 0 and with type None are valid rewards that grant nothing. They must
    // neither throw nor cause a save.
    struct Case {
        const char* json;
        Holdings gained;
        int saves;  // keys and no-ad cards save the stores; power-ups do not
    } cases[] = {
        {kKeys15, {15, 0, 0, 0, 0}, 1},
        {R"({"kind": "RewardKeySO", "amount": 0})", {0, 0, 0, 0, 0}, 0},
        {R"({"kind": "RewardNoAdSO", "amount": 2})", {0, 2, 0, 0, 0}, 1},
        {R"({"kind": "RewardPowerUpSO", "type": "Compass", "amount": 3})", {0, 0, 0, 3, 0}, 0},
        {R"({"kind": "RewardPowerUpSO", "type": "None", "amount": 3})", {0, 0, 0, 0, 0}, 0},
        {kAllProps, {10, 0, 1, 2, 3}, 1},
        {kNested, {6, 0, 2, 1, 0}, 2},
    };
    // Both currency events share this counter, which has to stay 0: claiming a reward saves the
    // new amount without announcing it.
    int raised = 0;
    UserData::onKeysAdded().Add([&] { ++raised; }, this);
    UserData::onNoAdCardsAdded().Add([&] { ++raised; }, this);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Holdings before = Now();
        const int savesBefore = saves;
        Make(c.json)->Claim();
        EXPECT_EQ(Gained(before), c.gained);
        EXPECT_EQ(saves - savesBefore, c.saves);
    }
    EXPECT_EQ(raised, 0);
    // The key claims of all cases add up in the store: 15 + 0 + 10 + 6 = 31, written as text.
    EXPECT_NE(MainBlob().find("\"currency_key\":\"31\""), std::string::npos) << MainBlob();
}

TEST_F(RewardTest, MultiplyGrantsEveryAmountTimesTheValueAndLeavesTheSourceAlone) {
    // In the nested row each leaf is multiplied exactly once, however deep it lies: 6 keys times 3
    // give 18. Applying the value again at the inner bundle would give more.
    struct Case {
        const char* json;
        int value;
        Holdings copyGrants;
    } cases[] = {
        {kKeys15, 2, {30, 0, 0, 0, 0}},
        {R"({"kind": "RewardNoAdSO", "amount": 2})", 3, {0, 6, 0, 0, 0}},
        {R"({"kind": "RewardPowerUpSO", "type": "Clock", "amount": 1})", 3, {0, 0, 0, 0, 3}},
        {kAllProps, 2, {20, 0, 2, 4, 6}},
        {kNested, 3, {18, 0, 6, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::shared_ptr<RewardSO> source = Make(c.json);
        Holdings before = Now();
        source->Claim();
        // The source's own grant is recorded before the copy is made, as the measure for the claim
        // after it.
        const Holdings single = Gained(before);

        const std::shared_ptr<RewardSO> copy = RewardSO::Multiply(*source, c.value);
        EXPECT_NE(copy.get(), source.get());
        before = Now();
        copy->Claim();
        EXPECT_EQ(Gained(before), c.copyGrants);

        // Claimed again after the copy, because a copy that shared its inner rewards with the
        // source would have changed what the source grants.
        before = Now();
        source->Claim();  // still the single amounts
        EXPECT_EQ(Gained(before), single);
    }
    auto key = Make(kKeys15);
    EXPECT_EQ(RewardSO::Multiply(*key, 2)->Amount(), 30);
    EXPECT_EQ(key->Amount(), 15);
    // Amounts never overflow.
    auto huge = Make(R"({"kind": "RewardKeySO", "amount": 2000000000})");
    // Three times 2,000,000,000 is 6,000,000,000, beyond a 32-bit int, so the amount stops at the
    // largest int value instead of wrapping round to a negative one.
    EXPECT_EQ(RewardSO::Multiply(*huge, 3)->Amount(), 2147483647);
}

TEST_F(RewardTest, AMixedBundleIsReadFromContent) {
    const std::shared_ptr<const RewardSO> bundle = RewardSO::Load("Rewards/WeekBundle");
    ASSERT_NE(bundle, nullptr);
    const auto* b = dynamic_cast<const Sticker::RewardBundleSO*>(bundle.get());
    ASSERT_NE(b, nullptr);
    // A fatal check, because the lines below index the list up to 4 and would read past the end of
    // a shorter one.
    ASSERT_EQ(b->rewards.size(), 5u);
    // The casts check the concrete kind of each entry, in the order in which the asset lists them.
    EXPECT_NE(dynamic_cast<const Sticker::RewardKeySO*>(b->rewards[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const Sticker::RewardNoAdSO*>(b->rewards[1].get()), nullptr);
    const auto* hint = dynamic_cast<const Sticker::RewardPowerUpSO*>(b->rewards[2].get());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Type(), PowerupType::Hint);
    EXPECT_NE(dynamic_cast<const Sticker::RewardAllPropSO*>(b->rewards[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<const Sticker::RewardBundleSO*>(b->rewards[4].get()), nullptr);
    EXPECT_EQ(b->IconRewardItem(), "Icons/bundle");

    const Holdings before = Now();
    bundle->Claim();
    // 10 keys, 1 card, 2 hints, all props (1 hint, 1 compass, 1 clock, 10 keys), the inner bundle (1 compass, 5 keys).
    EXPECT_EQ(Gained(before), (Holdings{25, 1, 3, 2, 1}));
}

TEST_F(RewardTest, BadRewardAssetsAreLoggedAndGrantNothing) {
    const struct {
        const char* json;
        const char* why;
    } cases[] = {
        {R"({"kind": "RewardGoldSO", "amount": 5})", "unknown reward kind"},
        {R"({"kind": "RewardPowerUpSO", "type": "Magnet"})", "unknown power-up"},
        {R"({"amount": 5})", "kind"},
        {R"({"kind": "RewardBundleSO", "rewards": ["Rewards/NoSuchReward"]})", "no reward asset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_ANY_THROW(Make(c.json));
    }
    // Bundles nested beyond any design (a bundle asset naming itself) are refused, not followed for ever.
    std::string deep = R"({"kind": "RewardKeySO", "amount": 1})";
    // Wraps a valid key reward in twelve bundles, one per pass. Everything inside is well formed,
    // so only the depth can cause the refusal; the two levels of kNested are accepted.
    for (int i = 0; i < 12; ++i) deep = R"({"kind": "RewardBundleSO", "rewards": [)" + deep + "]}";
    EXPECT_ANY_THROW(RewardSO::FromJson(nlohmann::json::parse(deep)));

    // Loading by path reports a missing asset with null and a log entry, where FromJson throws, so
    // callers of Load need a null check and not a catch.
    EXPECT_EQ(RewardSO::Load("Rewards/NoSuchReward"), nullptr);
    EXPECT_TRUE(app.log().Contains("RewardSO.Load: no reward asset \"Rewards/NoSuchReward\""));
}

}  // namespace
}  // namespace meta_test
