// The free prize in the "Game" scene on the simulated clock: the HUD button's bar by the tier
// table, its claim badge and countdown, the pulse of a landing star; the popup's progress, the
// claim through a rewarded video, the gift that opens on a tap after its pop-in and grants only
// then, the triple, and the level's video pause, taken after the scale-in and ended only by the
// popup that took it.
#include <optional>
#include <ostream>
#include <string_view>

#include "ScreensFixture.h"
#include "app/Events.h"
#include "app/leveltime/GameTime.h"
#include "app/meta/FreePrizeController.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "foundation/vemo/SecurePrefs.h"
#include "play/ui/ImageShineEffect.h"
#include "screens/FreePrizeButton.h"
#include "screens/FreePrizePopupUIController.h"
#include "screens/FreePrizeProgressBarGiftUI.h"

namespace screens_test {
namespace {

using Sticker::FreePrizeController;
using Sticker::LevelMode;
using Sticker::PowerupType;
using Sticker::UserData;
using Sticker::UI::FreePrizeButton;
using Sticker::UI::FreePrizePopupUIController;
using Vemo::SecurePrefs;

// One starting point for a test: the sticker counter and which of the three tiers are already
// claimed. As an aggregate it lets {45, true} mean 45 stickers with the first tier claimed; flags
// left out are false.
struct Progress {
    int counter;
    bool claimed1 = false, claimed2 = false, claimed3 = false;
};

// Scene fixture shared by the tests below. SetUp prepares what must exist before a level loads; a
// test then calls Start once with its progress, and only after that do prize, Button() and Popup()
// have something to refer to.
class FreePrize : public ScreensRun {
protected:
    void SetUp() override {
        ScreensRun::SetUp();
        engine::UiSystem::Install(std::nullopt);  // taps reach the buttons
        Sticker::GameTime::RegisterTypes();
        engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
    }
    // The stored progress, the free prize's rules as the boot scene leaves them, then the level.
    Sticker::GameController& Start(Progress p) {
        // Written before the controller is created and the level loaded, so both begin from this
        // progress and not from defaults.
        SecurePrefs::SetInt("sticker_counter", p.counter);
        SecurePrefs::SetBool(FreePrizeController::PrefsFreePrizeHasClaimedTier1, p.claimed1);
        SecurePrefs::SetBool(FreePrizeController::PrefsFreePrizeHasClaimedTier2, p.claimed2);
        SecurePrefs::SetBool(FreePrizeController::PrefsFreePrizeHasClaimedTier3, p.claimed3);
        prize = &engine::GameObject::Create("FreePrizeController").AddComponent<FreePrizeController>();
        Sticker::GameController& level = Play(LevelMode::Normal, 1);
        app.Seconds(0.5);  // the button's set-up and the popup's first refresh have played
        return level;
    }
    FreePrizeButton& Button() { return *Hud().FreePrizeButton(); }
    FreePrizePopupUIController& Popup() { return *FreePrizePopupUIController::Instance(); }
    // Reads x alone, which is enough where a widget is scaled evenly. The bar is hidden by scale
    // 0, so its scale tells what Shown cannot.
    static float Scale(const engine::Component& c) { return c.transform().localScale().x; }
    // Asks for activeInHierarchy, so an active object under an inactive parent counts as hidden.
    // Checks on activeSelf elsewhere look at the object's own switch only.
    static bool Shown(const engine::Component& c) { return c.gameObject().activeInHierarchy(); }
    static bool Shown(const engine::GameObject& o) { return o.activeInHierarchy(); }
    // Sums the three kinds, so a test can count a grant without knowing which kind the prize
    // turned out to be.
    static int Powerups() {
        return UserData::Powerup(PowerupType::Hint) + UserData::Powerup(PowerupType::Compass) + UserData::Powerup(PowerupType::Clock);
    }
    // A press anywhere on the screen, released a frame later.
    void TapAnywhere() {
        // Press and release each get a frame of their own, so a tap also moves the simulated clock
        // on by two frames.
        engine::Input::InjectPress({300, 300});
        app.Frames(1);
        engine::Input::InjectRelease({300, 300});
        app.Frames(1);
    }
    // Opens the popup and claims with a no-ad card standing in for the video.
    void OpenAndClaim() {
        // The 0.3 s outlasts the scale-in, so the popup already holds the level's pause when the
        // claim is made. One card is added for this one claim; a test that wants another video
        // adds another card first.
        Popup().ShowPopup();
        app.Seconds(0.3);
        UserData::AddNoAds(1, true, false);
        Popup().popUpClaimButton->onClick.Invoke();
    }
    // Needs a Canvas on the popup object itself. The order is raised while a gift result is
    // showing and drops back when the result closes.
    int PopupOrder() { return Popup().popup->GetComponent<engine::Canvas>()->sortingOrder; }

    FreePrizeController* prize = nullptr;
};

// One row of the tier table: the progress to start from, then what the HUD button must show. In
// the rows below exactly one of bar, badge and countdown is shown.
struct BarCase {
    const char* name;
    Progress progress;
    float max, value;
    bool barShown, badgeShown, countdownShown;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class FreePrizeBar : public FreePrize, public testing::WithParamInterface<BarCase> {};

TEST_P(FreePrizeBar, TheBarFollowsTheTierTableWithItsHeadStart) {
    const BarCase& c = GetParam();
    Start(c.progress);
    FreePrizeButton& button = Button();
    engine::Slider& bar = *button.progressBar;
    EXPECT_EQ(bar.minValue, 0);
    // With every tier claimed there is no next tier to measure, so the range and value of that row
    // are not compared.
    if (!c.countdownShown) {
        EXPECT_EQ(bar.maxValue, c.max);
        EXPECT_EQ(bar.value(), c.value);
    }
    // The bar disappears by scaling to 0, while the badge and the countdown are switched through
    // their active state.
    EXPECT_EQ(Scale(bar), c.barShown ? 1 : 0);
    EXPECT_EQ(Shown(*button.rectClaimButton), c.badgeShown);
    EXPECT_EQ(button.claimNotification->activeSelf(), c.badgeShown);
    EXPECT_EQ(button.isShowingClaimNotification, c.badgeShown);
    EXPECT_EQ(Shown(*button.rectCountdown), c.countdownShown);
    EXPECT_EQ(button.isShowingTimer, c.countdownShown);
    if (c.countdownShown) EXPECT_EQ(button.countdownTimeButtonText->text, "24:00:00");
}

// The bar counts from the last claimed tier plus a head start of 5. Counter 0 gives 5 of 35;
// counter 45 with the first tier (30) claimed gives 45 - 30 + 5 = 20. The names become test name
// suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Tiers, FreePrizeBar,
                         testing::Values(BarCase{"Counter0", {0}, 35, 5, true, false, false},
                                         BarCase{"Counter45FirstClaimed", {45, true}, 35, 20, true, false, false},
                                         // Value 50, held at the top.
                                         BarCase{"Counter45FirstToClaim", {45}, 35, 35, false, true, false},
                                         BarCase{"Counter100ThirdToClaim", {100, true, true}, 45, 45, false, true, false},
                                         BarCase{"AllClaimed", {100, true, true, true}, 0, 0, false, false, true}),
                         [](const testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

// Starts three stickers short of the first tier: 27 + 5 = 32 on the bar. Two placements aim it at
// 33 and then 34, and the third brings the counter to 30 and the bar to its maximum of 35.
TEST_F(FreePrize, APlacementMovesTheBarOverAQuarterSecondAndASecondOneRestartsTowardsTheNewerCount) {
    Start({27});
    FreePrizeButton& button = Button();
    engine::Slider& bar = *button.progressBar;
    ASSERT_EQ(bar.value(), 32);
    UserData::AddStickerCount(1);
    app.Seconds(0.1);
    EXPECT_GT(bar.value(), 32);
    EXPECT_LT(bar.value(), 33);
    EXPECT_TRUE(button.IsBarMoving());
    UserData::AddStickerCount(1);
    // By now 0.3 s have passed since the first placement but only 0.2 s since the second, so a bar
    // still moving proves the restart.
    app.Seconds(0.2);
    EXPECT_TRUE(button.IsBarMoving());  // started again: 0.25 s from the second placement
    app.Seconds(0.1);
    EXPECT_FALSE(button.IsBarMoving());
    EXPECT_EQ(bar.value(), 34);
    EXPECT_FALSE(button.isShowingClaimNotification);
    // The tier reached: once the bar has moved, it goes and the badge comes.
    UserData::AddStickerCount(1);
    // The rule turns true with the counter itself, while the button shows it only after the bar's
    // move and the swap to the badge.
    EXPECT_TRUE(prize->CanClaimFreePrize());
    app.Seconds(0.8);
    EXPECT_EQ(Scale(bar), 0);
    EXPECT_TRUE(button.isShowingClaimNotification);
    EXPECT_TRUE(Shown(*button.rectClaimButton));
}

TEST_F(FreePrize, ALandingStarPulsesTheIconOnceAndACallDuringThePulseStartsNoOther) {
    Start({0});
    engine::RectTransform& icon = *Button().rectIcon;
    Hud().PulsateFreePrizeButton();
    app.Seconds(0.25);
    EXPECT_NEAR(Scale(icon), 1.5f, 0.05f);
    Hud().PulsateFreePrizeButton();  // ignored: the pulse still runs
    // 0.55 s after the first call the icon is at rest. Had the second call restarted the pulse at
    // 0.25 s, it would now be only 0.3 s in, close to its peak.
    app.Seconds(0.3);
    EXPECT_EQ(Scale(icon), 1);
    EXPECT_FALSE(Button().pulsateSequence.IsActive());
    // A finished pulse must not block the next one.
    Hud().PulsateFreePrizeButton();
    app.Seconds(0.1);
    EXPECT_GT(Scale(icon), 1);
}

TEST_F(FreePrize, ThePopupShowsTheTiersReachedAndClaimedAndTheBarOverAHundredStickers) {
    Start({45});
    FreePrizePopupUIController& popup = Popup();
    Hud().buttonFreePrize->onClick.Invoke();
    EXPECT_TRUE(popup.IsShowing());
    app.Seconds(0.3);
    // 45 stickers pass only the first checkpoint at 30, so the first shows the check and the
    // others keep the star. Nothing is claimed yet, so all three gifts are still closed, and only
    // the first one shines.
    EXPECT_EQ(popup.checkpointImages[0]->sprite, popup.checkCheckpointSprite);
    EXPECT_EQ(popup.checkpointImages[1]->sprite, popup.starCheckpointSprite);
    EXPECT_EQ(popup.checkpointImages[2]->sprite, popup.starCheckpointSprite);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Sticker::UI::FreePrizeProgressBarGiftUI& gift = *popup.giftsProgressBarGiftUI[k];
        EXPECT_EQ(gift.giftImage->sprite, gift.closedGiftSprite);
        EXPECT_TRUE(gift.topGiftImage->gameObject().activeSelf());
        EXPECT_EQ(gift.notificationImage->gameObject().activeSelf(), k == 0);
        EXPECT_EQ(gift.shiningParticle->activeSelf(), k == 0);
    }
    EXPECT_FLOAT_EQ(popup.progressBarFiller->fillAmount, 0.45f);
    EXPECT_TRUE(popup.popUpClaimButton->interactable());
    EXPECT_TRUE(popup.popUpClaimRVImage->gameObject().activeSelf());
    // The label is looked up as the button's second child, so reordering the button's children in
    // the scene breaks this check.
    EXPECT_EQ(popup.popUpClaimButton->transform().GetChild(1).gameObject().GetComponent<engine::Text>()->text, "Claim");
    EXPECT_EQ(popup.countdownTimePopupText->text, prize->CountdownTimeFormatted());
    EXPECT_FALSE(popup.popupStarMultiplierButton->gameObject().activeSelf());  // never offered
}

TEST_F(FreePrize, TheGiftOpensOnATapAfterItsPopInAndOnlyTheOpeningGrantsThenTheTripleAddsTwo) {
    Sticker::GameController& level = Start({45});
    FreePrizePopupUIController& popup = Popup();
    int finished = 0;
    popup.onFinishOpeningGift.Add([&] { ++finished; });
    const int before = Powerups();
    OpenAndClaim();
    // The card grants the video at once, so the gift is up within the click itself, before another
    // frame runs.
    EXPECT_TRUE(Shown(*popup.giftResultUI));
    EXPECT_EQ(PopupOrder(), FreePrizePopupUIController::kResultSortingOrder);
    EXPECT_NEAR(popup.overlayUI->color.a, 0.97f, 1e-6);
    app.Seconds(0.4);
    TapAnywhere();  // during the pop-in: nothing
    EXPECT_FALSE(popup.openGiftSequence.IsPlaying());
    app.Seconds(0.5);
    EXPECT_TRUE(popup.isGiftReadyToOpen);
    TapAnywhere();
    EXPECT_FALSE(popup.isGiftReadyToOpen);
    EXPECT_EQ(popup.giftResultUI->transform().localRotation().EulerZ(), 0);
    // The two waits bracket the grant: nothing 1 s after the tap, everything by 1.3 s. Prize,
    // claimed flag and finish event must all arrive together, not at the claim click.
    app.Seconds(1);
    EXPECT_EQ(Powerups(), before);  // the lid is still rising or resting
    EXPECT_EQ(finished, 0);
    app.Seconds(0.3);
    EXPECT_EQ(Powerups(), before + 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(SecurePrefs::GetBool(FreePrizeController::PrefsFreePrizeHasClaimedTier1));
    EXPECT_FALSE(prize->CanClaimFreePrize());
    EXPECT_TRUE(Shown(*popup.prizeResultUI));
    EXPECT_FALSE(Shown(*popup.giftResultUI));
    EXPECT_EQ(popup.prizeResultImage->sprite, popup.PrizeSprite(prize->lastClaimedPrize));
    EXPECT_EQ(popup.quantityText->text, "x1");
    EXPECT_FALSE(popup.continueButton->interactable());  // the decline comes after noThanksDelay
    app.Seconds(0.3);
    EXPECT_TRUE(popup.doubleClaimButton->interactable());
    // The triple: two more of the same, the buttons go, the result closes 1.5 s later.
    const PowerupType type = prize->lastClaimedPrize;
    // Counted per kind, since the triple must add to the same kind that was won: 1 from the gift
    // and 2 more make the "x3".
    const int ofType = UserData::Powerup(type);
    UserData::AddNoAds(1, true, false);
    popup.doubleClaimButton->onClick.Invoke();
    EXPECT_EQ(UserData::Powerup(type), ofType + 2);
    EXPECT_EQ(popup.quantityText->text, "x3");
    EXPECT_FALSE(popup.continueButton->interactable());
    app.Seconds(1.4);
    EXPECT_TRUE(Shown(*popup.prizeResultUI));
    app.Seconds(0.2);
    EXPECT_FALSE(Shown(*popup.prizeResultUI));
    EXPECT_EQ(PopupOrder(), FreePrizePopupUIController::kSortingOrder);
    EXPECT_TRUE(popup.IsShowing());
    EXPECT_TRUE(level.IsGamePaused());  // the videos ended no pause of the popup's
    // The triple adds powerups without raising the finish event again.
    EXPECT_EQ(finished, 1);
    // The button follows the claim: the next tier's bar.
    app.Seconds(0.5);
    // The first tier is now claimed, so the bar counts from 30: 45 - 30 + 5 = 20.
    EXPECT_EQ(Button().progressBar->value(), 20);
    EXPECT_EQ(Scale(*Button().progressBar), 1);
    EXPECT_FALSE(Button().isShowingClaimNotification);
}

TEST_F(FreePrize, ClaimingTheThirdTierTurnsTheButtonGreyAndClaimedAndTheHudButtonToTheCountdown) {
    Start({100, true, true});
    FreePrizePopupUIController& popup = Popup();
    OpenAndClaim();
    // Long enough for the pop-in to end. An earlier tap would be ignored, the gift would stay
    // closed and the third tier unclaimed.
    app.Seconds(0.8);
    TapAnywhere();
    app.Seconds(1.5);
    ASSERT_TRUE(prize->HasClaimedTier3());
    engine::Button& claim = *popup.popUpClaimButton;
    EXPECT_FALSE(claim.interactable());
    EXPECT_EQ(claim.gameObject().GetComponent<engine::Image>()->material, popup.greyscaleMaterial);
    EXPECT_FALSE(popup.popUpClaimRVImage->gameObject().activeSelf());
    EXPECT_EQ(claim.transform().GetChild(1).gameObject().GetComponent<engine::Text>()->text, "Claimed");
    EXPECT_EQ(popup.giftsProgressBarGiftUI[2]->giftImage->sprite, popup.giftsProgressBarGiftUI[2]->openedGiftSprite);
    EXPECT_FALSE(popup.giftsProgressBarGiftUI[2]->topGiftImage->gameObject().activeSelf());
    app.Seconds(1);
    EXPECT_TRUE(Button().isShowingTimer);
    EXPECT_TRUE(Shown(*Button().rectCountdown));
    // No claim left: the claim button does nothing.
    const int before = Powerups();
    // A card is at hand, so a missing video cannot be the reason that nothing is granted.
    UserData::AddNoAds(1, true, false);
    claim.onClick.Invoke();
    EXPECT_EQ(Powerups(), before);
}

TEST_F(FreePrize, TheLevelPausesOnlyOnceThePopupHasScaledInAndResumesWhenItHasScaledOut) {
    Sticker::GameController& level = Start({10});
    auto* countdown = Sticker::GameTime::Instance();
    ASSERT_NE(countdown, nullptr);
    // Loading the level left the countdown to the page turn: the popup's start ended no pause.
    EXPECT_FALSE(countdown->IsRunning());
    EXPECT_FALSE(level.IsGamePaused());
    Sticker::Events::STARTGAMETIME().Invoke(true);
    Popup().ShowPopup();
    // The checks at 0.2 s and 0.3 s bracket the end of the scale-in, the moment the pause is
    // taken. Closing is bracketed in the same way below.
    app.Seconds(0.2);
    EXPECT_FALSE(level.IsGamePaused());
    EXPECT_TRUE(countdown->IsRunning());
    app.Seconds(0.1);
    EXPECT_TRUE(level.IsGamePaused());
    EXPECT_FALSE(countdown->IsRunning());
    Popup().ShowPopup();  // open already: nothing
    Popup().popUpCloseButton->onClick.Invoke();
    // IsShowing turns false as soon as closing starts, although the level stays paused until the
    // scale-out has ended.
    EXPECT_FALSE(Popup().IsShowing());
    app.Seconds(0.2);
    EXPECT_TRUE(level.IsGamePaused());
    app.Seconds(0.1);
    EXPECT_FALSE(level.IsGamePaused());
    EXPECT_TRUE(countdown->IsRunning());
    EXPECT_FALSE(Popup().popup->activeSelf());
}

TEST_F(FreePrize, APopupClosedBeforeItTookThePauseLeavesAnotherHoldersPause) {
    Sticker::GameController& level = Start({10});
    level.PauseInVideo();  // another popup's video
    Popup().ShowPopup();
    // Too short for the scale-in to end, so the popup is hidden without having taken the pause and
    // must not end one on its way out.
    app.Seconds(0.1);
    Popup().HidePopup(true);
    app.Seconds(0.5);
    EXPECT_TRUE(level.IsGamePaused());
    EXPECT_FALSE(Popup().HoldsVideoPause());
}

TEST_F(FreePrize, ThePopupDoesNotOpenOverAnOpenNestedBook) {
    Sticker::GameController& level = Start({10});
    // The level's own book serves as the nested one; here it only matters that the reference is
    // set.
    level.currentNestedBook = engine::Ref<Sticker::Items::Book>(level.Book());
    Popup().ShowPopup();
    EXPECT_FALSE(Popup().IsShowing());
    EXPECT_FALSE(Popup().popup->activeSelf());
    // With the reference cleared the same call opens the popup, so the refusal left no state
    // behind that blocks it.
    level.currentNestedBook = {};
    Popup().ShowPopup();
    EXPECT_TRUE(Popup().IsShowing());
}

}  // namespace
}  // namespace screens_test
