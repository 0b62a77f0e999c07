// The level's shop over the "Game" scene on the simulated clock: it opens and closes once per
// request, holds the level only once it has scaled in, and its free items grant what they say once:
// the daily chest until the day changes, five videos a day, free keys for each paid advertisement.
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "engine/ui/RectTransform.h"
#include "screens/DailyKeyChestPopupUIController.h"
#include "screens/FreeKeysPanel.h"
#include "screens/KeyCurrencyUIController.h"
#include "screens/ShopDailyChestUI.h"
#include "screens/ShopUIController.h"
#include "screens/ShopVideoUI.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"

namespace screens_test {
namespace {

using Sticker::Events;
using Sticker::Glimmerfold_UserProfile;
using Sticker::LevelMode;
using Sticker::UserData;
using namespace Sticker::UI;

// Path from the shop window to its items. Item() puts the item's name behind it.
constexpr const char* kContent = "Viewport/Content/";

// Tests reach the window through Window() and its items through Item(), and settle an
// advertisement themselves with AdResult(). The clock moves only when a test moves it, so states
// in the middle of an animation can be checked.
class Shop : public ScreensRun {
protected:
    void SetUp() override {
        ScreensRun::SetUp();
        engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
        // Needed before AdResult(), which goes through TQ::SDK().
        TiravoSDK::TQ::Init();
        Events::STARTGAMETIME().Add([this](bool on) { countdown.push_back(on); }, this);
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it must be gone before the fixture is.
        Events::STARTGAMETIME().RemoveAll(this);
        ScreensRun::TearDown();
    }
    ShopUIController& Window() {
        auto* shop = ShopUIController::Instance();
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
    template <typename T>
    T& Item(const std::string& name) {
        // Looked up anew on each call by the item's object name. A wrong name shows up in the
        // failure message.
        engine::Transform* t = Window().shopWindowUI->transform().Find(kContent + name);
        EXPECT_NE(t, nullptr) << name;
        return *t->gameObject().GetComponent<T>();
    }
    static void NewDay() {
        // The profile changes first and the event follows, because the items redraw on the event
        // and read the profile then.
        Glimmerfold_UserProfile::GetInstance().NewDay();
        Events::NEWDAY().Invoke();
    }
    // The board's items are made when the shop first opens.
    void OpenShop() {
        Window().Show();
        app.Seconds(0.5);
    }
    // Ends the pending advertisement at once, paid or not. A test has to ask for one first, and
    // the grant, if any, is there when this returns.
    static void AdResult(bool paid) { TiravoSDK::TQ::SDK()->FinishReward(paid); }

    std::vector<bool> countdown;  // STARTGAMETIME as raised
};

TEST_F(Shop, OpensAndClosesTwiceAndHoldsTheLevelOnlyOnceScaledIn) {
    Sticker::GameController& level = Play(LevelMode::Normal, 1);
    ShopUIController& shop = Window();
    EXPECT_FALSE(shop.IsShowing());
    EXPECT_FALSE(shop.rectBoard->gameObject().activeSelf());
    // The second round repeats the same checks, so anything the first close left behind, such as a
    // flag or a hold, would fail it.
    for (int round = 0; round < 2; ++round) {
        countdown.clear();
        Hud().buttonShop->onClick.Invoke();  // the display's shop button
        // IsShowing() turns true with the request itself, while the hold on the level waits for
        // the end of the scale-in.
        EXPECT_TRUE(shop.IsShowing());
        EXPECT_TRUE(shop.overlayCanvas->gameObject().activeSelf());
        EXPECT_FALSE(level.IsGamePaused());  // still scaling in
        EXPECT_TRUE(countdown.empty());
        app.Frames(1);  // the scale-in has started
        // The close button stays hidden while the board scales in, so the player cannot start
        // closing a half-open shop.
        EXPECT_FALSE(shop.buttonClose->gameObject().activeSelf());
        EXPECT_FALSE(level.IsGamePaused());
        app.Seconds(ShopUIController::kInSeconds + 0.05);
        EXPECT_TRUE(level.IsGamePaused());
        EXPECT_EQ(countdown, std::vector<bool>{false});
        EXPECT_TRUE(shop.buttonClose->IsInteractable());
        // A repeated Show must not take a second hold: the countdown still has one false after
        // another half second.
        shop.Show();  // open already
        app.Seconds(0.5);
        EXPECT_EQ(countdown, std::vector<bool>{false});

        int closed = 0;
        shop.buttonClose->onClick.Invoke();
        EXPECT_FALSE(shop.IsShowing());
        // Only the call that starts the closing counts. This one comes during the scale-out, so
        // its callback is dropped and closed is still 0 at the end of the round.
        shop.Hide([&closed] { ++closed; });  // closing already: never runs
        EXPECT_TRUE(level.IsGamePaused());  // until the board has scaled out
        app.Seconds(ShopUIController::kOutSeconds + 0.05);
        EXPECT_FALSE(level.IsGamePaused());
        EXPECT_EQ(countdown, (std::vector<bool>{false, true}));
        EXPECT_FALSE(shop.rectBoard->gameObject().activeSelf());
        EXPECT_EQ(closed, 0);
    }
    int closed = 0;
    shop.Show();
    app.Seconds(0.5);
    // The same call from the open state, for contrast: its callback runs exactly once, after the
    // board has gone.
    shop.Hide([&closed] { ++closed; });
    app.Seconds(0.5);
    EXPECT_EQ(closed, 1);
}

TEST_F(Shop, DrawsOverTheBoardAndShowsTheAdsOnlySet) {
    Play(LevelMode::Normal, 1);
    ShopUIController& shop = Window();
    EXPECT_EQ(shop.canvas->sortingLayerName, "NestedBook");
    EXPECT_EQ(shop.canvas->sortingOrder, 9996 + 1001);
    // One below the shop's own canvas, 10996 against 10997 on the same scale, so the dark overlay
    // lies behind the window.
    EXPECT_EQ(shop.overlayCanvas->sortingOrder, 9996 + 1000);
    EXPECT_EQ(shop.canvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
    EXPECT_FALSE(shop.overlayCanvas->gameObject().activeSelf());
    EXPECT_NE(shop.scrollRect, nullptr);
    EXPECT_TRUE(Item<ShopVideoUI>("VideoKeys").gameObject().activeSelf());
}

TEST_F(Shop, SectionPositionsAndTheRetryBelowFourTenths) {
    // Top-left heights of the first and last child, a target corner: where it lies between them.
    struct Case {
        float first, last, target;
        bool flipped;
        float expected;
    } cases[] = {
        {1000, 0, 750, false, 0.25f}, {1000, 0, 750, true, 0.75f}, {1000, 0, -100, true, 0},
        {1000, 0, 1100, true, 1},     {500, 500, 300, true, 1},
    };
    // The share is (target - last) / (first - last): 750 between 1000 and 0 gives 0.75 flipped and
    // 1 - 0.75 = 0.25 unflipped. Targets of -100 and 1100 are clamped to 0 and 1. With equal
    // heights there is nothing to divide by, and the flipped result is 1.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ShopUIController::NormalizedPositionY(c.first, c.last, c.target, c.flipped), c.expected)
            << c.first << " " << c.last << " " << c.target << " " << c.flipped;

    // A list of eleven 100-high rows; a 100-high section at row r.
    auto& content = engine::GameObject::Create("List").AddComponent<engine::RectTransform>();
    content.SetSizeDelta({100, 1100});
    auto row = [&](float y, engine::Transform* parent) -> engine::RectTransform& {
        auto& r = engine::GameObject::Create("Row", parent).AddComponent<engine::RectTransform>();
        r.SetSizeDelta({100, 100});
        r.SetAnchoredPosition({0, y});
        return r;
    };
    // Row centres run from 500 down to -500, so the top edges of the first and last row are 550
    // and -450, a span of 1000.
    for (int i = 0; i < 11; ++i) row(500.0f - 100 * i, &content.transform());
    // Both sections are made outside the list, so its first and last child stay the ones measured
    // above. This one's top edge is 350, and (350 + 450) / 1000 = 0.8, which is not below 0.4 and
    // is kept.
    engine::RectTransform& high = row(300, nullptr);  // top edge 0.8 of the way up
    engine::RectTransform& low = row(-400, nullptr);  // top edge 0.1: the bottom edge's 0
    EXPECT_NEAR(ShopUIController::SectionScrollPosition(&content, &high), 0.8f, 1e-4);
    // The top edge is -350, and (-350 + 450) / 1000 = 0.1. That is below 0.4, so
    // SectionScrollPosition measures again with the bottom edge, -450, which gives the 0 expected
    // next.
    EXPECT_NEAR(ShopUIController::GetNormalizedPositionY(&content, &low, true, ShopUIController::TopLeft), 0.1f, 1e-4);
    EXPECT_NEAR(ShopUIController::SectionScrollPosition(&content, &low), 0.0f, 1e-4);
}

TEST_F(Shop, TheDailyChestGivesItsKeysOnceUntilTheDayChanges) {
    Play(LevelMode::Normal, 1);
    OpenShop();
    auto& chest = Item<ShopDailyChestUI>("DailyChest");
    EXPECT_EQ(chest._rewardNum->text, "10");
    EXPECT_TRUE(chest.claimableLook->activeSelf());
    // Taken before the press, so the checks do not depend on how many keys a new player has.
    const auto keys = UserData::Keys();
    chest.Button_GetClick();
    EXPECT_EQ(UserData::Keys(), keys + 10);
    // The claim is stored, not only drawn, so it is still spent when the flag is read again later.
    EXPECT_EQ(Stored("Glimmerfold_shopDailyKeyCanGetName"), "False");
    EXPECT_TRUE(chest.claimedLook->activeSelf());
    EXPECT_FALSE(chest.claimableLook->activeSelf());
    ASSERT_NE(DailyKeyChestPopupUIController::Instance(), nullptr);
    // Two ways to a second chest: the press, which must find the day's keys taken, and the direct
    // call, which skips the press and must find the popup already up. Neither adds keys or a
    // second log line.
    chest.Button_GetClick();
    chest.ShowDailyKeyChest();  // one popup at a time
    EXPECT_EQ(UserData::Keys(), keys + 10);
    EXPECT_EQ(app.log().Count(ShopDailyChestUI::kShowLog), 1);
    NewDay();
    // The chest's look returns through the event alone, without closing or reopening the shop.
    EXPECT_TRUE(chest.claimableLook->activeSelf());
    EXPECT_EQ(Stored("Glimmerfold_shopDailyKeyCanGetName"), "True");
}

TEST_F(Shop, TheChestPopupShowsTheKeysThenFliesThemInAndGoes) {
    Play(LevelMode::Normal, 1);
    OpenShop();
    KeyCurrencyUIController* counter = KeyCurrencyUIController::Instance();
    ASSERT_NE(counter, nullptr);
    // The counter's shown number, not the player's balance. The two differ from the claim until
    // the popup flies the keys in.
    const int shown = counter->KeyCount;
    Item<ShopDailyChestUI>("DailyChest").Button_GetClick();
    DailyKeyChestPopupUIController* popup = DailyKeyChestPopupUIController::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->cancelButton->gameObject().activeSelf());
    // Looks on both sides of the prize panel's moment: 2.5 s is too early, 2.9 s is past it.
    app.Seconds(2.5);
    EXPECT_FALSE(popup->IsPrizeShown());
    app.Seconds(0.4);  // 2.75 s in: the prize panel
    ASSERT_TRUE(popup->IsPrizeShown());
    EXPECT_TRUE(popup->resultPrize->gameObject().activeSelf());
    EXPECT_FALSE(popup->chest->activeSelf());
    EXPECT_EQ(popup->popupPrizeUIs[0]->quantityText->text, "x10");
    // The chest gives a single reward, so the second cell stays hidden.
    EXPECT_FALSE(popup->popupPrizeUIs[1]->gameObject().activeSelf());
    // The delay runs from the prize panel, not from the opening. The button is still hidden at 2.9
    // s but out 1.6 s later, so a delay counted from the opening would already have passed here.
    EXPECT_FALSE(popup->cancelButton->gameObject().activeSelf());
    app.Seconds(1.6);  // the app's no-thanks delay
    ASSERT_TRUE(popup->cancelButton->gameObject().activeSelf());
    EXPECT_EQ(counter->KeyCount, shown);  // granted silently, not yet flown
    popup->cancelButton->onClick.Invoke();  // destroys the popup
    // The counter has all ten keys as soon as the press returns, with no frame in between.
    EXPECT_EQ(counter->KeyCount, shown + 10);
    app.Frames(1);
    EXPECT_EQ(DailyKeyChestPopupUIController::Instance(), nullptr);
}

TEST_F(Shop, FiveVideosADayThenTheNextDayStartsAgain) {
    Play(LevelMode::Normal, 1);
    OpenShop();
    auto& video = Item<ShopVideoUI>("VideoKeys");
    EXPECT_EQ(video.videoCount->text, "0/5");
    EXPECT_EQ(video.rewardText->text, "20");
    const auto keys = UserData::Keys();
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(video.videoButton->IsInteractable());
        // Each round asks and settles before the next, so every paid result belongs to its own
        // request. Five rounds of 20 keys give the 100 checked below.
        video.OnVideo_Clicked();
        AdResult(true);
        EXPECT_EQ(video.videoCount->text, std::to_string(i) + "/5");
    }
    EXPECT_EQ(UserData::Keys(), keys + 100);
    EXPECT_EQ(Stored("Glimmerfold_nowVideoKeyCountName"), "5");
    // At 5/5 the button is locked as well as redrawn, so a sixth video cannot be asked for.
    EXPECT_FALSE(video.videoButton->IsInteractable());
    EXPECT_TRUE(video.watchedOutLook->activeSelf());
    EXPECT_FALSE(video.watchLook->activeSelf());
    // Clears the day's count and unlocks the button.
    NewDay();
    EXPECT_EQ(video.videoCount->text, "0/5");
    EXPECT_TRUE(video.videoButton->IsInteractable());
    EXPECT_TRUE(video.watchLook->activeSelf());
}

TEST_F(Shop, AnAdvertisementGrantsOnlyWhenPaidAndOnlyOnce) {
    Play(LevelMode::Normal, 1);
    OpenShop();
    struct Case {
        const char* item;
        // The item is looked up when the call is made, not when the table is built, so it is found
        // in the shop the test has opened.
        std::function<void()> ask;
        int keys;
    } cases[] = {
        {"FreeKeys", [this] { Item<FreeKeysPanel>("FreeKeys").OnClick(); }, FreeKeysPanel::kKeys},
        {"VideoKeys", [this] { Item<ShopVideoUI>("VideoKeys").OnVideo_Clicked(); }, 20},
    };
    for (const Case& c : cases) {
        const auto keys = UserData::Keys();
        c.ask();
        // A failed result grants nothing and also ends the request, so the same item can be asked
        // again straight away.
        AdResult(false);
        EXPECT_EQ(UserData::Keys(), keys) << c.item << ": a failed advertisement";
        c.ask();
        AdResult(true);
        // The first result has used up the request, so this one finds nothing to pay. Otherwise
        // free keys would be granted twice.
        AdResult(true);  // a second result for the same request
        EXPECT_EQ(UserData::Keys(), keys + c.keys) << c.item;
    }
    // Two videos were asked for and one was paid, so a failed one does not use up the day's five.
    // The free keys item does not touch this count.
    EXPECT_EQ(Stored("Glimmerfold_nowVideoKeyCountName"), "1");
}

TEST_F(Shop, FreeKeysNameTheirPlacementByWhetherALevelRuns) {
    // Checked before Play, since nothing in the test ends the level once it runs.
    EXPECT_EQ(FreeKeysPanel::Placement(), "free_keys_shop");
    Play(LevelMode::Normal, 1);
    EXPECT_EQ(FreeKeysPanel::Placement(), "free_keys_ingame");
}

}  // namespace
}  // namespace screens_test
