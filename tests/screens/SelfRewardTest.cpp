// Rewards already granted and shown in their own popup: the shop's month card once a day, the self
// reward popup's layouts, claim and fly-in over a running level, and the no-ad card bar that takes
// the cards' fly-in.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/meta/RewardSO.h"
#include "engine/ui/Text.h"
#include "foundation/kvt/CurrencyEffectController.h"
#include "screens/KeyCurrencyUIController.h"
#include "screens/NoAdCardCurrencyUIController.h"
#include "screens/RewardPopupUIForSelfController.h"
#include "screens/ShopMonthCardUIController.h"
#include "screens/ShopUIController.h"

namespace screens_test {
namespace {

using Sticker::Events;
using Sticker::Glimmerfold_UserProfile;
using Sticker::LevelMode;
using Sticker::RewardSO;
using Sticker::UserData;
using namespace Sticker::UI;

// Every test here starts a level with Play, then works on its screens and moves the simulated
// clock with app.Seconds or app.Frames. The fixture keeps the two things the tests share: the app
// controller, for its delay and its hide flag, and the record of STARTGAMETIME.
class SelfReward : public ScreensRun {
protected:
    void SetUp() override {
        ScreensRun::SetUp();
        // Registered before any test shows rewards, since claiming them starts the fly-in.
        Kvt::CurrencyEffectController::RegisterTypes();  // the fly-in's icons
        appController = &engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
        Events::STARTGAMETIME().Add([this](bool on) { countdown.push_back(on); }, this);
    }
    void TearDown() override {
        // The listener captures this fixture and the event is reached through a static accessor,
        // so it is taken off while the fixture still exists.
        Events::STARTGAMETIME().RemoveAll(this);
        ScreensRun::TearDown();
    }
    // Null while no popup is up. Tests ask again after a claim instead of using the pointer they
    // held, because the popup is gone by then.
    static RewardPopupUIForSelfController* Popup() { return RewardPopupUIForSelfController::Instance(); }
    // Rewards of kinds and amounts: 'k' keys, 'n' no-ad cards, 'h' a hint.
    static Kvt::RewardList Rewards(const std::string& kinds, int amount = 3) {
        // One reward for each letter, in order, all with the same amount: "knh" with 4 gives four
        // keys, four no-ad cards and four hints. Any letter but 'k' and 'n' becomes a power-up.
        Kvt::RewardList list;
        for (char k : kinds) {
            const char* kind = k == 'k' ? "RewardKeySO" : k == 'n' ? "RewardNoAdSO" : "RewardPowerUpSO";
            list.push_back(RewardSO::FromJson({{"kind", kind}, {"amount", amount}, {"type", "Hint"}}));
        }
        return list;
    }
    // Only asks for the popup. No balance is changed here, so tests can tell showing a reward from
    // granting it.
    void ShowRewards(const Kvt::RewardList& list) { kvt->ShowRewardUIController(list, {}, {}); }
    ShopMonthCardUIController& MonthCard() {
        engine::Transform* t = ShopUIController::Instance()->shopWindowUI->transform().Find("Viewport/Content/MonthCard");
        EXPECT_NE(t, nullptr);
        return *t->gameObject().GetComponent<ShopMonthCardUIController>();
    }
    static NoAdCardCurrencyUIController& Bar() {
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot be
        // used in a function that returns one.
        auto* bar = NoAdCardCurrencyUIController::Instance();
        EXPECT_NE(bar, nullptr);
        return *bar;
    }

    Sticker::AppController* appController = nullptr;
    // false comes when a window takes hold of the level and true when the level is let go, so
    // {false, true} is one complete hold and release.
    std::vector<bool> countdown;  // STARTGAMETIME as raised
};

// One to three rewards share a layout, four and five have their own, and the seven of the last
// case are cut to five.
TEST_F(SelfReward, EachCountHasItsLayoutAndMoreThanFiveAreLogged) {
    Play(LevelMode::Normal, 1);
    struct Case {
        std::string kinds;
        const char* layout;
        int shown;
    } cases[] = {{"k", "LessThree", 1}, {"kn", "LessThree", 2}, {"knh", "LessThree", 3}, {"knhk", "Four", 4},
                 {"knhkn", "Five", 5}, {"knhknkk", "Five", 5}};
    for (const Case& c : cases) {
        ShowRewards(Rewards(c.kinds));
        RewardPopupUIForSelfController* popup = Popup();
        ASSERT_NE(popup, nullptr) << c.kinds;
        // Checks all three layouts for each case, so one left active from the case before would
        // fail too.
        for (auto* layout : {popup->lessThreeLayout.Get(), popup->fourLayout.Get(), popup->fiveLayout.Get()})
            EXPECT_EQ(layout->activeSelf(), layout->name() == c.layout) << c.kinds << " " << layout->name();
        const auto& cells = c.shown == 5 ? popup->fivePrizeUI : c.shown == 4 ? popup->fourPrizeUI : popup->lessThreePrizeUI;
        // Runs over all the layout's cells, not only the filled ones: for "kn" cells 0 and 1 must
        // show "x3", and those from 2 on must be hidden with an empty label.
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            // Cells past the count stay as the template has them (hidden).
            EXPECT_EQ(cells[i]->gameObject().activeSelf(), i < c.shown) << c.kinds << " cell " << i;
            EXPECT_EQ(cells[i]->quantityText->text, i < c.shown ? "x3" : "") << c.kinds << " cell " << i;
        }
        // Long enough for the claim button to come out. The half second after the press lets the
        // popup close, which the next case needs, since a request made while one is up is dropped.
        app.Seconds(2);
        popup->ClaimButton->onClick.Invoke();
        app.Seconds(0.5);
        EXPECT_EQ(Popup(), nullptr) << c.kinds;
    }
    // One log line for each reward left out: the last case has seven, five are shown, two are
    // logged. The other cases add none.
    EXPECT_EQ(app.log().Count("not shown"), 2);
}

TEST_F(SelfReward, AnAmountOfNothingShowsNoLabelAndASecondRequestIsDropped) {
    Play(LevelMode::Normal, 1);
    ShowRewards(Rewards("kn", 0));
    RewardPopupUIForSelfController* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // For an amount of 0 the label's own object is switched off, rather than showing "x0".
    EXPECT_FALSE(popup->lessThreePrizeUI[0]->quantityText->gameObject().activeSelf());
    // Four rewards would need another layout, so had this request been taken, the popup would no
    // longer hold its two rewards.
    ShowRewards(Rewards("kkkk"));
    EXPECT_EQ(Popup(), popup);
    EXPECT_EQ(popup->ShownRewards().size(), 2u);
    // Instance() can only name one popup, so a second copy would go unnoticed. Counting the
    // canvas's direct children finds it.
    engine::Transform& canvas = engine::GameObject::Find("UICanvas")->transform();
    int copies = 0;
    for (int i = 0; i < canvas.childCount(); ++i)
        copies += canvas.GetChild(i).gameObject().GetComponent<RewardPopupUIForSelfController>() != nullptr;
    EXPECT_EQ(copies, 1);
}

TEST_F(SelfReward, OverALevelItHoldsAVideoPauseUntilClaimedThenFliesKeysAndCards) {
    Sticker::GameController& level = Play(LevelMode::Normal, 1);
    KeyCurrencyUIController* keys = KeyCurrencyUIController::Instance();
    ASSERT_NE(keys, nullptr);
    PanelNoAdCard* cards = Bar().GetPanelNoAdCard();
    ASSERT_NE(cards, nullptr);
    const int shownKeys = keys->KeyCount;
    // Drops whatever starting the level raised, so the list below holds the popup's events alone.
    countdown.clear();
    ShowRewards(Rewards("knh", 4));
    RewardPopupUIForSelfController* popup = Popup();
    ASSERT_NE(popup, nullptr);
    app.Frames(1);  // it shows itself when it starts
    EXPECT_TRUE(level.IsGamePaused());
    EXPECT_EQ(countdown, std::vector<bool>{false});
    EXPECT_TRUE(popup->overlayUI->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(popup->overlayUI->color.a, 0.95f);
    // Checks just before and just after the delay: the button is still hidden 0.1 s short of it
    // and out 0.1 s past it. The delay is read from the app controller, so a new setting does not
    // break the test.
    app.Seconds(appController->NoThanksDelay() - 0.1);
    EXPECT_FALSE(popup->ClaimButton->gameObject().activeSelf());
    app.Seconds(0.2);
    ASSERT_TRUE(popup->ClaimButton->gameObject().activeSelf());
    EXPECT_TRUE(popup->ClaimButton->IsInteractable());

    popup->ClaimButton->onClick.Invoke();
    // A second close on top of the claim must change nothing: the countdown below still has a
    // single true, and the keys rise by 4, not 8.
    popup->Hide();  // claimed already
    EXPECT_TRUE(level.IsGamePaused());  // until the body has scaled out
    app.Seconds(RewardPopupUIForSelfController::kScaleSeconds + 0.05);
    EXPECT_FALSE(level.IsGamePaused());
    EXPECT_EQ(countdown, (std::vector<bool>{false, true}));
    // The two counters take the fly-in differently. At this moment KeyCount already has the full
    // 4, while the cards' 4 still wait in valueToBeAdded.
    EXPECT_EQ(keys->KeyCount, shownKeys + 4);  // the keys fly; nothing is granted here
    EXPECT_EQ(cards->valueToBeAdded, 4);
    EXPECT_EQ(UserData::NoAds(), 0);
    // The popup's object goes a frame after it has let go of the level, so Instance() is asked
    // only now.
    app.Frames(1);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(SelfReward, ClosingOverTheLevelsShopLeavesTheLevelHeldUntilTheShopCloses) {
    Sticker::GameController& level = Play(LevelMode::Normal, 1);
    ShopUIController& shop = *ShopUIController::Instance();
    shop.Show();
    // The shop holds the level only after scaling in, so the wait must come before the popup is
    // asked for. Otherwise the popup would be the first to hold it.
    app.Seconds(0.5);
    ASSERT_TRUE(level.IsGamePaused());
    ShowRewards(Rewards("k"));
    app.Seconds(2);
    Popup()->ClaimButton->onClick.Invoke();
    app.Seconds(0.5);
    ASSERT_EQ(Popup(), nullptr);
    EXPECT_TRUE(level.IsGamePaused()) << "the shop still holds the level";
    // The popup's closing must not raise true, or the countdown would run on behind the open shop.
    // Only the last value is checked, as both windows may have raised false.
    EXPECT_EQ(countdown.back(), false);
    shop.Hide();
    app.Seconds(0.5);
    EXPECT_FALSE(level.IsGamePaused());
    EXPECT_EQ(countdown.back(), true);
}

TEST_F(SelfReward, TheMonthCardClaimsOnceADayAndShowsItsOwnRewards) {
    Play(LevelMode::Normal, 1);
    ShopUIController::Instance()->Show();
    app.Seconds(0.5);
    ShopMonthCardUIController& card = MonthCard();
    EXPECT_TRUE(card.offerButton->gameObject().activeSelf());
    EXPECT_FALSE(card.claimButton->gameObject().activeSelf());
    // Calls the handler directly, as the claim button is hidden. Without a card it must neither
    // claim nor open the popup.
    card.Button_Click();  // no card held: the offer's press
    EXPECT_EQ(Popup(), nullptr);

    Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
    profile.SetMonthCardState(true);
    // Counted from the profile's own clock, the one the card's dates are kept by, and not from the
    // system's.
    profile.SetMonthCardBuyTime(Glimmerfold_UserProfile::DateText(profile.NowTimeDateTime() + std::chrono::days{30}));
    // Raised after the profile is set, because the card redraws on this event and would otherwise
    // read the old state.
    Events::BUYMONTHCARD().Invoke(true);
    EXPECT_FALSE(card.offerButton->gameObject().activeSelf());
    EXPECT_TRUE(card.claimButton->gameObject().activeSelf());
    EXPECT_FALSE(card.claimedMark->activeSelf());
    const auto keys = UserData::Keys();
    card.claimButton->onClick.Invoke();
    // The claimed bundle is five no-ad cards and ten keys. Cards are compared with a plain 5, so
    // the player must start with none, while keys are compared with the count taken before.
    EXPECT_EQ(UserData::NoAds(), 5);
    EXPECT_EQ(UserData::Keys(), keys + 10);
    // Both flags are stored as text. The first says the day's claim is spent, the second that the
    // day's no-ad cards were handed out, which the next day has to undo.
    EXPECT_EQ(Stored("Glimmerfold_monthCardDailyRewardStateName"), "False");
    EXPECT_EQ(Stored("Glimmerfold_noAdCardGetStateName"), "True");
    EXPECT_TRUE(card.claimedMark->activeSelf());
    EXPECT_FALSE(card.claimButton->gameObject().activeSelf());
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->ShownRewards(), Popup()->monthCardRewards);  // not the bundle it claimed
    // The claim button is hidden now, so the handler is called directly. The balance stays at 5
    // and the single log line shows that only one press claimed.
    card.Button_Click();
    EXPECT_EQ(UserData::NoAds(), 5);
    EXPECT_EQ(app.log().Count(ShopMonthCardUIController::kClaimLog), 1);

    // The next day the day's no-ad cards go back and the claim returns.
    profile.NewDay();
    // Follows the profile's own change of day, so that listeners find the new day's state when
    // they redraw.
    Events::NEWDAY().Invoke();
    EXPECT_EQ(UserData::NoAds(), 0);
    EXPECT_EQ(Stored("Glimmerfold_noAdCardGetStateName"), "False");
    EXPECT_TRUE(card.claimButton->gameObject().activeSelf());
    EXPECT_FALSE(card.claimedMark->activeSelf());
}

TEST_F(SelfReward, TheNoAdBarHidesItselfYetTakesTheFlyInAndRestartsItsBubble) {
    // Given before the level starts, so the bar's first count is already 2.
    UserData::AddNoAds(2, true, false);
    Play(LevelMode::Normal, 1);
    NoAdCardCurrencyUIController& bar = Bar();
    EXPECT_FALSE(bar.gameObject().activeSelf());
    PanelNoAdCard& panel = *bar.GetPanelNoAdCard();
    EXPECT_EQ(panel.Id(), "NoAdCard");
    EXPECT_EQ(bar.NoAdCardCount(), 2);

    bar.gameObject().SetActive(true);  // as the scene may
    // The second request, at 2 s, restarts the bubble's time. At 4.5 s it is still up and at 5.3 s
    // gone. Timed from the first request it would have closed by 3.3 s, since it stays up no
    // longer than that after a request.
    bar.ShowBubblePopup();
    app.Seconds(2);
    bar.ShowBubblePopup();
    app.Seconds(2.5);
    EXPECT_TRUE(bar.rectBubble->gameObject().activeSelf());
    app.Seconds(0.8);
    EXPECT_FALSE(bar.rectBubble->gameObject().activeSelf());

    // The balance goes to 7 first, and the fly-in then moves only the shown number, which is why
    // the label still reads "2" a frame later.
    UserData::AddNoAds(5, true, false);
    bar.AddNoAdCardWithCurrencyEffect(5, {0, 0});
    app.Frames(1);
    EXPECT_EQ(panel.valueText->text, "2");
    std::vector<std::string> seen;
    for (int f = 0; f < 300; ++f) {
        app.Frames(1);
        // Keeps a text only when it differs from the one before, so more than two entries mean at
        // least one value between the first and the final "7", not a single jump.
        if (seen.empty() || seen.back() != panel.valueText->text) seen.push_back(panel.valueText->text);
    }
    EXPECT_GT(seen.size(), 2u);  // it rises as the icons land
    EXPECT_EQ(seen.back(), "7");

    // With this flag set the bar takes no fly-in at all, so nothing is left waiting to be added.
    appController->hidePanelKeys = true;
    bar.AddNoAdCardWithCurrencyEffect(5, {0, 0});
    EXPECT_EQ(panel.valueToBeAdded, 0);
}

TEST_F(SelfReward, TheNoAdBarLeadsToTheShopsMonthCardSection) {
    Sticker::GameController& level = Play(LevelMode::Normal, 1);
    ShopUIController& shop = *ShopUIController::Instance();
    Bar().noAdCardButton->onClick.Invoke();
    EXPECT_TRUE(shop.IsShowing());
    app.Seconds(0.5);
    EXPECT_TRUE(level.IsGamePaused());
    // The scroll target comes from the shop's own helper, so the test follows the prefab's layout
    // instead of fixing a number.
    const float expected = ShopUIController::SectionScrollPosition(shop.scrollRect->content.Get(), shop.shopWindowUI->sectionNoAdCardPacks.Get());
    EXPECT_NEAR(shop.scrollRect->verticalNormalizedPosition(), expected, 1e-4);
    // 1 is the top of the list. A target below it means the check above cannot pass with an
    // unscrolled shop.
    EXPECT_LT(expected, 1);
}

}  // namespace
}  // namespace screens_test
