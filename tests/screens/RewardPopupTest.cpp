// The reward popup of the shipped "Game" scene over a running level: what the multiplier grants
// and shows, its captions, its button timing, the claim each opening binds, its claims through the
// advertisement gate, and a popup over a won level.
#include "ScreensFixture.h"
#include "Taps.h"
#include "app/Events.h"
#include "app/leveltime/GameTime.h"
#include "play/CameraController.h"
#include "engine/ui/UiSystem.h"
#include "foundation/framework/LanguageManager.h"
#include "screens/RewardPopupController.h"

namespace screens_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::PowerupType;
using Sticker::RewardSO;
using Sticker::UserData;
using Sticker::UI::RewardPopupController;

// Stands in for a reward path's claim: counts the presses of the multiply button.
struct FakeClaim : Sticker::UI::IRewardPopupMultiplyClaim {
    int presses = 0;
    void ButtonMultiplier_OnClick() override { ++presses; }
};

std::shared_ptr<const RewardSO> PowerUp(PowerupType type, int amount) {
    auto r = std::make_shared<Sticker::RewardPowerUpSO>();
    r->type = type;
    r->amount = amount;
    return r;
}
// For reward types that need just an amount. The type has to be named at the call, as in
// Of<RewardKeySO>(5), because no argument reveals it.
template <typename T> std::shared_ptr<const RewardSO> Of(int amount) {
    auto r = std::make_shared<T>();
    r->amount = amount;
    return r;
}

class RewardPopup : public ScreensRun {
protected:
    // GameTime is registered before Play loads the level, so that its type is known by then. The
    // popup is looked up last because it comes with the loaded scene.
    void SetUp() override {
        ScreensRun::SetUp();
        engine::UiSystem::Install(std::nullopt);  // taps reach the buttons
        Sticker::GameTime::RegisterTypes();
        engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
        level = &Play(LevelMode::Normal, 1);
        popup = RewardPopupController::Instance();
        ASSERT_NE(popup, nullptr);
    }
    // Opens the popup and keeps what its close reports.
    void Open(Sticker::UI::IRewardPopupMultiplyClaim& claim, RewardPopupController::Rewards rewards, int multiplier = 3) {
        // Each close appends its flag to closes: true after a multiplied claim, false after a
        // plain one. The list grows across openings until a test clears it. The claim is passed by
        // address, so it has to outlive the opening.
        popup->ShowWithAskMultiplier("power_up_hint", multiplier, &claim, nullptr,
                                     [this](bool multiplied) { closes.push_back(multiplied); }, std::move(rewards));
        // Unscaled time keeps RunTo's deadlines independent of the game's time scale.
        openedAt = engine::Time::unscaledTime();
    }
    // Runs frames until `seconds` after the opening.
    void RunTo(double seconds) {
        while (engine::Time::unscaledTime() - openedAt < seconds - 1e-6) app.Frames(1);
    }
    // The qualification is needed: inside the class this member's name hides the free function.
    // The result tells whether the button took the tap, which the decline test relies on.
    bool Tap(const engine::Ref<engine::Button>& button) { return screens_test::Tap(app, button); }
    // Lists the prize cells in order and skips other children. An inactive label reads "hidden",
    // which tells a concealed zero amount apart from a displayed "x0".
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        engine::Transform& list = popup->rewardListParent->transform();
        for (int i = 0; i < list.childCount(); ++i) {
            const auto* cell = list.GetChild(i).gameObject().GetComponent<Sticker::UI::PopupPrizeUI>();
            if (!cell) continue;
            const engine::Text& label = *cell->quantityText;
            labels.push_back(label.gameObject().activeSelf() ? label.text : "hidden");
        }
        return labels;
    }

    GameController* level = nullptr;
    RewardPopupController* popup = nullptr;
    std::vector<bool> closes;
    double openedAt = 0;
};

// The reward callback is called directly, so neither the button nor the advertisement gate takes
// part; the gate has its own test below.
TEST_F(RewardPopup, TheAdvertisementsRewardGrantsTheExtraPartOnceForPowerUpsAndKeysAndClosesAfterASecondAndAHalf) {
    struct Case {
        const char* name;
        RewardPopupController::Rewards rewards;
        int multiplier;
        std::vector<std::string> shown, multipliedLabels;
        // What the popup itself adds to the store, without the base amount.
        int hints, keys;
    };
    // The extra part is amount times (multiplier - 1): two hints at 3 add 4, five keys at 2 add 5,
    // and one key with four hints at 3 add 2 and 8. The labels show the full product, so those
    // four hints read "x12".
    const Case cases[] = {
        {"two hints tripled", {PowerUp(PowerupType::Hint, 2)}, 3, {"x2"}, {"x6"}, 4, 0},
        {"five keys doubled", {Of<Sticker::RewardKeySO>(5)}, 2, {"x5"}, {"x10"}, 0, 5},
        {"two prizes in order", {Of<Sticker::RewardKeySO>(1), PowerUp(PowerupType::Hint, 4)}, 3, {"x1", "x4"}, {"x3", "x12"}, 8, 2},
        {"no keys", {Of<Sticker::RewardKeySO>(0)}, 3, {"hidden"}, {"x0"}, 0, 0},
        // Shown multiplied, granted nothing more.
        {"no-ad cards", {Of<Sticker::RewardNoAdSO>(2)}, 3, {"x2"}, {"x6"}, 0, 0},
        {"all power-ups", {Of<Sticker::RewardAllPropSO>(1)}, 3, {"x1"}, {"x3"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The close callback appends to the fixture's list, so an entry left by the previous case
        // would end the wait below at once.
        closes.clear();
        FakeClaim claim;
        const int hints = UserData::Powerup(PowerupType::Hint);
        const std::int64_t keys = UserData::Keys(), noAds = UserData::NoAds();
        Open(claim, c.rewards, c.multiplier);
        app.Frames(1);
        EXPECT_EQ(Labels(), c.shown);
        EXPECT_EQ(UserData::Powerup(PowerupType::Hint), hints);  // the path granted the base already

        RunTo(0.5);
        popup->OnCompleteShowRewardedAd();
        const double rewardedAt = engine::Time::unscaledTime();
        EXPECT_TRUE(popup->IsClaimWithMultiplier());
        // The claim flag is set within the callback; the labels are read one frame later.
        app.Frames(1);
        EXPECT_EQ(Labels(), c.multipliedLabels);
        EXPECT_EQ(UserData::Powerup(PowerupType::Hint) - hints, c.hints);
        EXPECT_EQ(UserData::Keys() - keys, c.keys);
        EXPECT_EQ(UserData::NoAds(), noAds);

        // Neither button answers any more; the popup closes 1.5 s (then its 0.25 s scale-out) later.
        SecondsUntil([&] { return !closes.empty(); }, 3);
        EXPECT_EQ(closes, std::vector<bool>{true});
        // The expected 1.75 s is the sum of the 1.5 s wait and the 0.25 s scale-out, with three
        // frames of tolerance.
        EXPECT_NEAR(engine::Time::unscaledTime() - rewardedAt, 1.75, 3.0 / 60);
        // Two more seconds would expose a second close or a repeated grant.
        app.Seconds(2);
        EXPECT_EQ(closes.size(), 1u);
        EXPECT_EQ(UserData::Powerup(PowerupType::Hint) - hints, c.hints);
        EXPECT_EQ(UserData::Keys() - keys, c.keys);
        // The multiplier is back at 3 even after the case that opened with 2, and the closed popup
        // has dropped its prize cells.
        EXPECT_EQ(popup->RewardMultiplier(), 3);
        EXPECT_TRUE(Labels().empty());
    }
}

TEST_F(RewardPopup, TheCaptionFollowsTheMultiplierAndEveryCloseSetsItBackToThree) {
    const auto& language = TiravoFramework::LanguageManager::Instance();
    const std::string triple = language.GetText("Triple3x"), twice = language.GetText("Double");
    // If both captions had the same text, the comparisons below could not tell them apart.
    ASSERT_NE(triple, twice);
    // The steps depend on their order. Four follows both two and three, so it has to keep "Double"
    // once and "Triple3x" once, which a fixed fallback caption could not satisfy.
    struct Step {
        int multiplier;
        std::string caption;
    };
    // Four is no caption of its own: the last one stays.
    for (const Step& s : {Step{2, twice}, Step{4, twice}, Step{3, triple}, Step{4, triple}}) {
        SCOPED_TRACE(s.multiplier);
        FakeClaim claim;
        Open(claim, {PowerUp(PowerupType::Clock, 1)}, s.multiplier);
        EXPECT_EQ(popup->claimButtonText->text, s.caption);
        EXPECT_EQ(popup->RewardMultiplier(), s.multiplier);
        // Half a second covers the scale-out, after which the close is reported; closes.back()
        // needs that entry to exist.
        popup->Hide();
        app.Seconds(0.5);
        EXPECT_EQ(closes.back(), false);
        // Closing resets the number but not the text: the next step opens with 4 and still finds
        // the caption of the step before.
        EXPECT_EQ(popup->RewardMultiplier(), 3);
    }
}

TEST_F(RewardPopup, TheDeclineAnswersOnlyOnceItsDelayAndScaleInHavePassedAndEachOpeningBindsOnlyItsClaim) {
    // Both live for the whole test, because the first one's count is read again after the second
    // opening.
    FakeClaim first, second;
    Open(first, {PowerUp(PowerupType::Hint, 1)});
    app.Frames(1);
    EXPECT_FALSE(popup->noThanksButton->gameObject().activeSelf());
    RunTo(0.3);
    EXPECT_TRUE(Tap(popup->doubleClaimButton));
    EXPECT_EQ(first.presses, 1);
    // The three times bracket the decline button: hidden at 1.45 s, visible but not answering at
    // 1.65 s, pressable at 1.8 s.
    RunTo(1.45);
    EXPECT_FALSE(popup->noThanksButton->gameObject().activeSelf());
    RunTo(1.65);
    // Shown, still scaling in: not yet pressable.
    EXPECT_TRUE(popup->noThanksButton->gameObject().activeSelf());
    EXPECT_FALSE(Tap(popup->noThanksButton));
    RunTo(1.8);
    EXPECT_TRUE(Tap(popup->noThanksButton));
    app.Seconds(0.5);
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_FALSE(popup->content->gameObject().activeSelf());

    // Reopens the same popup with another claim. Had the first binding stayed on the button, the
    // next tap would raise first.presses to 2.
    Open(second, {PowerUp(PowerupType::Hint, 1)});
    RunTo(0.3);
    EXPECT_TRUE(Tap(popup->doubleClaimButton));
    EXPECT_EQ(second.presses, 1);
    EXPECT_EQ(first.presses, 1);
}

TEST_F(RewardPopup, TheClaimsGoThroughTheAdvertisementGateAndAFailedOneThenADeclineIsAPlainClaim) {
    auto* claim = Sticker::UI::PowerupRewardPopupController::Instance();
    ASSERT_NE(claim, nullptr);
    // The scene's own claim drives the same popup instance as the fixture, so its reward arrives
    // at the popup opened here.
    EXPECT_EQ(claim->Popup(), popup);
    // One baseline serves both halves: the failed attempt leaves it unchanged, the rewarded one
    // raises it by 2.
    const int hints = UserData::Powerup(PowerupType::Hint);

    // No card and no video: the advertisement never rewards.
    ASSERT_EQ(UserData::NoAds(), 0);
    popup->ShowWithAskMultiplier("power_up_hint", 3, claim, nullptr, [this](bool m) { closes.push_back(m); },
                                 {PowerUp(PowerupType::Hint, 1)});
    // These openings bypass Open, so the start time has to be set by hand or RunTo would count
    // from a stale one.
    openedAt = engine::Time::unscaledTime();
    RunTo(0.3);
    EXPECT_TRUE(Tap(popup->doubleClaimButton));
    // The unrewarded attempt leaves the flag unset and the popup open, so the decline can still
    // close it as a plain claim.
    EXPECT_FALSE(popup->IsClaimWithMultiplier());
    RunTo(1.8);
    EXPECT_TRUE(Tap(popup->noThanksButton));
    app.Seconds(0.5);
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_EQ(UserData::Powerup(PowerupType::Hint), hints);

    // A no-ad card stands in for the video: the extra part comes at once, under the claim's source.
    UserData::AddNoAds(1, true, false);
    closes.clear();
    popup->ShowWithAskMultiplier("power_up_hint", 3, claim, nullptr, [this](bool m) { closes.push_back(m); },
                                 {PowerUp(PowerupType::Hint, 1)});
    openedAt = engine::Time::unscaledTime();
    RunTo(0.3);
    EXPECT_TRUE(Tap(popup->doubleClaimButton));
    EXPECT_EQ(UserData::NoAds(), 0);
    // One hint at multiplier 3 adds 3 - 1 = 2; the popup does not grant the base hint.
    EXPECT_EQ(UserData::Powerup(PowerupType::Hint), hints + 2);
    EXPECT_TRUE(app.log().Contains("source:game_panel"));
    app.Seconds(2);
    EXPECT_EQ(closes, std::vector<bool>{true});
}

TEST_F(RewardPopup, APopupClosingOverAWonLevelRestartsNeitherItsCountdownNorItsInputNorOpensTheFailPopup) {
    Sticker::Events::STARTGAMETIME().Invoke(true);
    auto* countdown = Sticker::GameTime::Instance();
    ASSERT_NE(countdown, nullptr);
    // Without a countdown that really runs, the later checks that it stands still would prove
    // nothing.
    ASSERT_TRUE(countdown->IsRunning());
    // The win comes before the opening, so the popup's close finds a level that is already over.
    level->OnWin();
    FakeClaim claim;
    Open(claim, {PowerUp(PowerupType::Compass, 1)});
    EXPECT_FALSE(countdown->IsRunning());
    popup->Hide();
    app.Seconds(0.5);
    ASSERT_EQ(closes.size(), 1u);

    EXPECT_FALSE(countdown->IsRunning());
    // Closing over a won level must leave sticker touch, sticker UI and camera input all off.
    EXPECT_FALSE(level->isTouchStickerInputEnabled);
    EXPECT_FALSE(level->isStickerUIInputEnabled);
    ASSERT_NE(Sticker::CameraController::Instance(), nullptr);
    EXPECT_FALSE(Sticker::CameraController::Instance()->isInputEnabled);
    // Time running out now is no loss.
    Sticker::Events::GAMEOVER().Invoke(false, false);
    // Two frames give a fail popup the chance to appear before its absence is checked.
    app.Frames(2);
    EXPECT_EQ(Sticker::FailUIController::Instance(), nullptr);
}

}  // namespace
}  // namespace screens_test
