// The ad break, the offers and the premium chest in the shipped "Game" scene on the simulated
// clock, and the level's pause holds that their popups take.
#include <memory>

#include "ScreensFixture.h"
#include "app/AppController.h"
#include "app/Events.h"
#include "app/energy/EnergyTime.h"
#include "engine/ui/Image.h"
#include "screens/AdBreakUIController.h"
#include "screens/FreePrizePopupUIController.h"
#include "screens/KeypacksOfferPopupUI.h"
#include "screens/PopupOfferBundle.h"
#include "screens/PremiumChestPopupUIController.h"
#include "screens/PremiumConfirmationUIController.h"
#include "screens/RemoveAdsUIController.h"
#include "screens/ShopUIController.h"
#include "screens/WelcomeGiftUI.h"

namespace screens_test {
namespace {

using Sticker::GameController;
using Sticker::LevelMode;
using Sticker::LevelPause;
using Sticker::PowerupType;
using Sticker::UserData;
using Sticker::UI::AdBreakUIController;
using Sticker::UI::KeypacksOfferPopupUI;
using Sticker::UI::PremiumChestPopupUIController;
using Sticker::UI::PremiumChestUI;
using Sticker::UI::PremiumConfirmationUIController;
using Sticker::UI::RemoveAdsUIController;

// The stored-settings host of the fixture, with ad removal owned.
class RemovedAdsHost final : public Kvt::KvtHost {
public:
    bool IsOverSDK() const override { return true; }
    // The one answer these tests install the host for: offers and ad breaks have to hold back.
    bool IsRemoveAd() const override { return true; }
    std::string PrefixedKey(const std::string& key) const override { return "Glimmerfold_" + key; }
    // Takes the bare key and adds the prefix itself, so a key that already carries it would get it
    // twice.
    void SetPrefixedString(const std::string& key, const std::string& value) override {
        engine::Prefs::Current().SetString(PrefixedKey(key), value);
    }
    void TransfromLocal() override { Sticker::UserData::TransfromLocal(); }
};

class Offers : public ScreensRun {
protected:
    GameController& Level() { return Play(LevelMode::Normal, 1); }
    // Looked up on each call, because several tests unload the scene and load it again.
    AdBreakUIController& AdBreak() {
        auto* adBreak = AdBreakUIController::Instance();
        EXPECT_NE(adBreak, nullptr);
        return *adBreak;
    }
    RemoveAdsUIController& RemoveAds() { return *RemoveAdsUIController::Instance(); }
    // Looks at the panel and not at IsShowing, since the offer may come first while the panel is
    // still off.
    bool AdBreakUp() { return AdBreak().content->activeSelf(); }
    // The sum over the three types, for checks that care how many were granted and not which.
    static int Powerups() {
        return UserData::Powerup(PowerupType::Hint) + UserData::Powerup(PowerupType::Compass) + UserData::Powerup(PowerupType::Clock);
    }
};

// ---- pause holds

TEST_F(Offers, EachHoldReleasesOnlyItsOwnPauseOnceAndTheCountdownWaitsForTheLastVideoHold) {
    // Two holds are taken and released out of step, then a video pause is laid over them. Play may
    // resume only when the last hold is gone.
    GameController& gc = Level();
    std::vector<bool> countdown;
    Sticker::Events::STARTGAMETIME().Add([&](bool on) { countdown.push_back(on); }, this);
    LevelPause shop, reward;
    shop.Take(true);
    reward.Take(true);
    reward.Take(true);  // already held: nothing more
    EXPECT_EQ(gc.PauseHolds(), 2);
    reward.Release();
    reward.Release();  // once
    EXPECT_TRUE(gc.IsGamePaused());
    EXPECT_EQ(gc.PauseHolds(), 1);
    // One stop for each of the two holds. The repeated Take added none, and releasing the reward's
    // hold did not start the clock again.
    EXPECT_EQ(countdown, (std::vector<bool>{false, false}));  // still stopped under the shop
    // This pause belongs to the level and is counted apart from the two LevelPause objects, so
    // releasing the shop's hold must not end it.
    gc.PauseInVideo();
    shop.Release();
    EXPECT_TRUE(gc.IsGamePaused());  // the session's own hold is still taken
    gc.UnPauseInVideo();
    EXPECT_FALSE(gc.IsGamePaused());
    EXPECT_EQ(countdown.back(), true);
    EXPECT_EQ(gc.PauseHolds(), 0);
    EXPECT_EQ(gc.VideoPauseHolds(), 0);
    Sticker::Events::STARTGAMETIME().RemoveAll(this);
}

TEST_F(Offers, ARewardPopupClosingOverAnotherHoldLeavesTheLevelPaused) {
    GameController& gc = Level();
    auto* popup = Sticker::UI::RewardPopupController::Instance();
    ASSERT_NE(popup, nullptr);
    // Stands for a shop already open under the popup. The popup may give back only the pause it
    // took itself.
    LevelPause shop;
    shop.Take(true);
    popup->ShowAutoDouble("test", nullptr, nullptr, {});
    popup->Hide();
    app.Seconds(2);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_TRUE(gc.IsGamePaused());
    shop.Release();
    EXPECT_FALSE(gc.IsGamePaused());
}

// ---- the ad break

TEST_F(Offers, TheCountdownStandsWhilePlayIsHeldPausedOrFinished) {
    struct Case {
        // Each case puts play on hold in its own way before 2 s pass. "playing" does nothing and
        // proves that the countdown moves at all.
        const char* name;
        std::function<void(GameController&, AdBreakUIController&)> hold;
        bool moves;
    } cases[] = {
        {"playing", [](GameController&, AdBreakUIController&) {}, true},
        {"held by a caller", [](GameController&, AdBreakUIController& a) { a.Pause(); }, false},
        {"welcome gift window", [](GameController&, AdBreakUIController&) { Sticker::UI::WelcomeGiftUI::Instance()->Show(); }, false},
        {"remove-ads offer", [this](GameController&, AdBreakUIController&) { RemoveAds().Show(); }, false},
        {"level finished", [](GameController& gc, AdBreakUIController&) { gc.IsFinished = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for each case, because the holds are not undone.
        GameController& gc = Level();
        AdBreakUIController& adBreak = AdBreak();
        // The countdown is static and outlives the scene, so it is set again after each load.
        AdBreakUIController::SetShowAdBreakTimer(100);
        c.hold(gc, adBreak);
        app.Seconds(2);
        // Free play brings 100 down to about 98. The held cases ask for exactly 100, so a single
        // frame of running would fail them.
        if (c.moves) EXPECT_NEAR(AdBreakUIController::ShowAdBreakTimer(), 98, 0.05);
        else EXPECT_EQ(AdBreakUIController::ShowAdBreakTimer(), 100);
        engine::SceneManager::UnloadScene("Game");
        app.Frames(2);
    }
}

// The shop and the free-prize popup count as holding play from the moment they show, before
// either has paused the level.
TEST_F(Offers, TheShopAndTheFreePrizePopupHoldPlayWhileTheyShow) {
    const struct {
        const char* name;
        std::function<void()> show;
    } cases[] = {
        {"shop window", [] { Sticker::UI::ShopUIController::Instance()->Show(); }},
        {"free-prize popup", [] { Sticker::UI::FreePrizePopupUIController::Instance()->ShowPopup(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameController& gc = Level();
        AdBreak();
        // Nothing may be holding play beforehand, or the check after the show would pass by
        // itself.
        EXPECT_FALSE(gc.IsShowingInGameUI());
        c.show();
        app.Frames(1);
        EXPECT_TRUE(gc.IsShowingInGameUI());
        engine::SceneManager::UnloadScene("Game");
        app.Frames(2);
    }
}

TEST_F(Offers, PausingTheAppLiftsAShortCountdownToOneSecond) {
    Level();
    const struct {
        // The countdown becomes at least 1: 0.4 and -2 are lifted to 1, and 5 stays as it is.
        // Coming back to the app must not change it again.
        float left, after;
    } cases[] = {{0.4f, 1}, {5, 5}, {-2, 1}};
    for (const auto& c : cases) {
        AdBreakUIController::SetShowAdBreakTimer(c.left);
        AdBreak().OnAppPause(true);
        EXPECT_EQ(AdBreakUIController::ShowAdBreakTimer(), c.after) << c.left;
        AdBreak().OnAppPause(false);
        EXPECT_EQ(AdBreakUIController::ShowAdBreakTimer(), c.after) << c.left;
    }
    // A countdown at exactly 0 restarts from the interstitial interval when the screen starts.
    AdBreakUIController::SetShowAdBreakTimer(5);
    // The reset also clears the mark that the offer was shown in this run, so the offer can come
    // up again.
    AdBreakUIController::ResetAdBreak();
    EXPECT_EQ(AdBreakUIController::ShowAdBreakTimer(), 0);
    EXPECT_FALSE(AdBreakUIController::HasShowRemoveAds());
}

// The order of the two screens depends on the stored offer counter, and whether the offer comes at
// all depends on the mark for this run. The test goes through counter 0, then counter 1 with the
// mark cleared, then the mark set.
TEST_F(Offers, TheFirstAdBreakEverShowsTheOfferFirstAndALaterRunTheAdBreakFirst) {
    GameController& gc = Level();
    AdBreakUIController& adBreak = AdBreak();
    ASSERT_EQ(UserData::OfferRemoveAdsCounter(), 0);
    adBreak.TryShowAdBreak();
    // Counted at once, before the offer is on the screen.
    EXPECT_EQ(UserData::OfferRemoveAdsCounter(), 1);
    app.Frames(1);
    EXPECT_TRUE(RemoveAds().IsShowing());
    EXPECT_FALSE(AdBreakUp());
    EXPECT_TRUE(gc.IsGamePaused());
    app.Seconds(1);
    // Closing the offer is what brings the ad break up in this order.
    RemoveAds().ButtonClose_OnClick();
    app.Seconds(0.5);
    EXPECT_FALSE(RemoveAds().IsShowing());
    EXPECT_TRUE(AdBreakUp());
    EXPECT_FALSE(gc.IsGamePaused());  // resumed on the frame after the second screen started
    EXPECT_TRUE(adBreak.IsShowing());
    app.Seconds(3);  // no interstitial answers: the time-out closes it
    EXPECT_FALSE(adBreak.IsShowing());
    EXPECT_FALSE(AdBreakUp());

    // A later run: the ad break first, then the offer.
    AdBreakUIController::SetHasShowRemoveAds(false);
    // Clearing the mark stands for a new start of the app. The counter is now 1, so the ad break
    // takes the first place.
    adBreak.TryShowAdBreak();
    EXPECT_EQ(UserData::OfferRemoveAdsCounter(), 2);
    app.Frames(1);
    EXPECT_TRUE(AdBreakUp());
    EXPECT_FALSE(RemoveAds().IsShowing());
    EXPECT_TRUE(gc.IsGamePaused());
    // Just past the 3 s time-out, which here hands over to the offer instead of ending the
    // session.
    app.Seconds(3.1);
    EXPECT_FALSE(AdBreakUp());
    EXPECT_TRUE(RemoveAds().IsShowing());
    EXPECT_FALSE(gc.IsGamePaused());
    EXPECT_EQ(gc.PauseHolds(), 0);  // released once, not once a frame
    RemoveAds().ButtonClose_OnClick();
    app.Seconds(0.5);

    // The same run: straight to the ad break, the counter unchanged.
    adBreak.TryShowAdBreak();
    EXPECT_TRUE(AdBreakUp());
    EXPECT_EQ(UserData::OfferRemoveAdsCounter(), 2);
}

TEST_F(Offers, WithAdRemovalOwnedAtTheFirstAdBreakNothingShowsAndItEnds) {
    // Installed before the level loads, so the screens start with ad removal owned.
    Kvt::KvtHost::Install(std::make_shared<RemovedAdsHost>());
    GameController& gc = Level();
    AdBreakUIController& adBreak = AdBreak();
    adBreak.TryShowAdBreak();
    // Both screens are ruled out here, so the session has to end by itself within these frames and
    // let go of its pause.
    app.Frames(4);
    EXPECT_FALSE(RemoveAds().IsShowing());
    EXPECT_FALSE(AdBreakUp());
    EXPECT_FALSE(adBreak.IsShowing());  // nothing will close it otherwise
    EXPECT_FALSE(gc.IsGamePaused());
    EXPECT_FALSE(adBreak.IsPaused());
}

// With the counter above 0 and the mark set, the session goes straight to the ad break, so the
// times below count from TryShowAdBreak.
TEST_F(Offers, AnInterstitialClosedAt20sHidesTheAdBreakASecondLaterAndIsCounted) {
    Level();
    AdBreakUIController& adBreak = AdBreak();
    UserData::IncrementOfferRemoveAdsCounter();
    AdBreakUIController::SetHasShowRemoveAds(true);
    // A value well away from 0, so that the reset after the close can be told from a countdown
    // that simply ran on.
    AdBreakUIController::SetShowAdBreakTimer(30);
    adBreak.TryShowAdBreak();
    // Inside the 3 s time-out. The display notice has to cancel it, as the panel is still expected
    // at 20 s.
    app.Seconds(1.8);
    adBreak.HandleAdDisplayed();
    app.Seconds(18.2);
    EXPECT_TRUE(AdBreakUp());  // displayed: only the close ends it
    adBreak.HandleAdClosed();
    // Counted on the close itself, not when the panel goes a second later.
    EXPECT_EQ(UserData::InterstitialCount(), 1);
    app.Seconds(0.9);
    EXPECT_TRUE(AdBreakUp());
    app.Seconds(0.2);
    EXPECT_FALSE(AdBreakUp());
    EXPECT_FALSE(adBreak.IsShowing());
    EXPECT_NEAR(AdBreakUIController::ShowAdBreakTimer(), 0, 0.25);  // reset to the interval (0), not 30

    // Without any answer it closes at 3 s and nothing is counted.
    adBreak.TryShowAdBreak();
    app.Seconds(2.9);
    EXPECT_TRUE(AdBreakUp());
    app.Seconds(0.2);
    EXPECT_FALSE(AdBreakUp());
    EXPECT_EQ(UserData::InterstitialCount(), 1);
}

// ---- the offers

TEST_F(Offers, TheKeyOfferShowsItsAdsOnlyPanelOnceAndItsCloseGivesTheConfirmationItsOverlay) {
    Level();
    auto& offer = *KeypacksOfferPopupUI::Instance();
    auto& dialog = *PremiumConfirmationUIController::Instance();
    offer.Show(7);
    // Ignored while the offer is open: MissingKeys must stay at 7.
    offer.Show(99);  // open: nothing
    EXPECT_EQ(offer.MissingKeys(), 7);
    EXPECT_TRUE(offer.adsOnlyPanel->activeSelf());
    EXPECT_FALSE(offer.otherPanel->activeSelf());
    EXPECT_FLOAT_EQ(offer.overlayUI->color.a, 0.95f);
    EXPECT_EQ(offer.adsOnlyPanel->transform().localScale().x, 1);  // no pop-in
    EXPECT_TRUE(app.log().Contains("keypack.Show:True"));
    // Turned off first, so that finding it on after the close shows that the close brought it
    // back.
    dialog.HideOverlay();
    // IsShowing falls at once, while the panel and the overlay are checked only after the 0.3 s
    // that the fade may take.
    offer.HideImmediately();
    EXPECT_FALSE(offer.IsShowing());
    app.Seconds(0.3);
    EXPECT_FALSE(offer.adsOnlyPanel->activeSelf());
    EXPECT_FALSE(offer.overlayUI->gameObject().activeSelf());
    EXPECT_TRUE(dialog.imageOverlay->gameObject().activeSelf());
    offer.Show(3);  // opens again, its close pressable again
    EXPECT_TRUE(offer.adsOnlyCloseButton->interactable());

    // Opened from the energy window's key refill: the confirmation's overlay stays off.
    engine::GameObject::Create("Energy").AddComponent<Sticker::EnergyUIController>();
    // Same steps as above. The only difference is that an EnergyUIController now exists, and that
    // alone must keep the overlay off.
    dialog.HideOverlay();
    offer.HideImmediately();
    app.Seconds(0.3);
    EXPECT_FALSE(offer.overlayUI->gameObject().activeSelf());
    EXPECT_FALSE(dialog.imageOverlay->gameObject().activeSelf());
}

TEST_F(Offers, TheRemoveAdsOfferShowsItsKeysAndNothingWhenAdRemovalIsOwned) {
    Level();
    RemoveAds().Show();
    EXPECT_TRUE(RemoveAds().IsShowing());
    EXPECT_EQ(RemoveAds().textKeysReward->text, "+0");
    RemoveAds().Hide(nullptr);
    app.Seconds(0.3);
    EXPECT_FALSE(RemoveAds().IsShowing());
    // The host is swapped while the level runs, so Show has to ask for ad removal on the call and
    // not rely on what it knew at the start.
    Kvt::KvtHost::Install(std::make_shared<RemovedAdsHost>());
    RemoveAds().Show();
    EXPECT_FALSE(RemoveAds().IsShowing());
}

TEST_F(Offers, TheBundleOfferComesAfterThreeCountedAdvertisementsAndItsCloseRunsTheAdvertisement) {
    Level();
    auto& bundle = *PopupOfferBundle::Instance();
    int advertisements = 0;
    // Acts as a caller does. If the offer does not open, the advertisement runs directly and is
    // counted. If it opens, it keeps the callback and runs it on closing.
    auto watch = [&] {
        if (!PopupOfferBundle::OpenBeforeAdvertisement([&] { ++advertisements; })) {
            ++advertisements;
            bundle.IncrementWatchRVCount();
        }
    };
    for (int i = 0; i < 3; ++i) watch();
    EXPECT_EQ(advertisements, 3);
    EXPECT_FALSE(bundle.IsShowing());
    watch();  // the fourth: the offer first
    EXPECT_TRUE(bundle.IsShowing());
    // Opening the offer sets the count back to 0, which is why three more run directly afterwards.
    EXPECT_EQ(bundle.CurrentWatchRVCount(), 0);
    EXPECT_EQ(advertisements, 3);
    app.Seconds(0.6);
    bundle.ButtonClose_OnClick();
    // The advertisement that was held back runs within the close, before a frame has passed.
    EXPECT_EQ(advertisements, 4);
    app.Seconds(0.6);
    EXPECT_FALSE(bundle.rectPopup->activeSelf());
    for (int i = 0; i < 3; ++i) watch();  // the three after it run directly again
    EXPECT_EQ(advertisements, 7);
    EXPECT_FALSE(bundle.IsShowing());
}

// ---- the premium chest

TEST(PremiumChest, TheDrawGivesOneTwoOrThreePowerups) {
    // Both limits belong to the smaller prize: 0.6 still gives one and 0.95 still gives two.
    const struct {
        double v;
        int count;
    } cases[] = {{0, 1}, {0.6, 1}, {0.61, 2}, {0.95, 2}, {0.951, 3}, {1.0, 3}};
    for (const auto& c : cases) EXPECT_EQ(PremiumChestPopupUIController::PrizeCount(c.v), c.count) << c.v;
}

class Chest : public Offers {
protected:
    // A bare shop tile at `price`.
    PremiumChestUI& Tile(int price) {
        auto& tile = engine::GameObject::Create("Tile").AddComponent<PremiumChestUI>();
        tile.chestPrice = price;
        // One frame, so that the new tile has started before it is used.
        app.Frames(1);
        return tile;
    }
    PremiumConfirmationUIController& Dialog() { return *PremiumConfirmationUIController::Instance(); }
    PremiumChestPopupUIController& Popup() { return *PremiumChestPopupUIController::Instance(); }
    // Invokes the click directly, so the checks are about the action and not about the button's
    // reach.
    void PressAction() { Dialog().actionButton->onClick.Invoke(); }
};

// The edge of the price check: 25 keys for a price of 25 must be enough and leave 0.
TEST_F(Chest, ABalanceEqualToThePriceOpensTheChestAndLeavesNoKeys) {
    Level();
    UserData::AddKeys(25, true, false);
    PremiumChestUI& tile = Tile(25);
    Popup().random = [] { return 0.1; };  // one hint-less draw: v 0.1, r 0.1 (compass)
    const int before = Powerups();
    tile.ShowConfirmation();
    app.Frames(1);
    EXPECT_TRUE(Dialog().IsShowing());
    EXPECT_TRUE(Dialog().iconConfirmationDialogPremiumChest->activeSelf());
    EXPECT_EQ(Dialog().actionLabel->text, "25 <size=93%><sprite=0/>");
    PressAction();
    EXPECT_EQ(UserData::Keys(), 0);
    EXPECT_NE(Stored("Glimmerfold_UserMainServer").find("\"currency_key\":\"0\""), std::string::npos);  // saved
    EXPECT_FALSE(Dialog().IsShowing());
    EXPECT_TRUE(Popup().IsOpen());
    // Granted before the opening animation runs, so closing the game during it loses nothing.
    EXPECT_EQ(Powerups(), before + 1);  // granted when it opens
    ASSERT_EQ(Popup().PowerUpDict().size(), 1u);
    EXPECT_EQ(Popup().PowerUpDict()[0], std::make_pair(PowerupType::Compass, 1));
    // Opened, confetti, then the prize panel with its cell.
    app.Seconds(3);
    EXPECT_TRUE(Popup().resultPrize->activeSelf());
    EXPECT_EQ(Popup().popupPrizeUIs[0]->quantityText->text, "x1");
    EXPECT_FALSE(Popup().cancelButton->gameObject().activeSelf());
    // The cancel button comes later than the prize: it is absent at 3 s and there by 4.6 s.
    app.Seconds(1.6);
    EXPECT_TRUE(Popup().cancelButton->gameObject().activeSelf());
}

TEST_F(Chest, AShortfallOffersTheExactKeysAndSpendsNothing) {
    Level();
    UserData::AddKeys(8, true, false);
    PremiumChestUI& tile = Tile(25);
    tile.ShowConfirmation();
    app.Frames(1);
    PressAction();
    EXPECT_EQ(UserData::Keys(), 8);
    EXPECT_TRUE(KeypacksOfferPopupUI::Instance()->IsShowing());
    // The offer gets the price less the balance, 25 - 8 = 17.
    EXPECT_EQ(KeypacksOfferPopupUI::Instance()->MissingKeys(), 17);
    // The confirmation stays open under the offer, so the player returns to it.
    EXPECT_TRUE(Dialog().IsShowing());
    EXPECT_FALSE(Popup().IsOpen());
}

TEST_F(Chest, OneTypeDrawnTwiceShowsX2AndDoublingShowsX4AndGrantsTwoMore) {
    Level();
    engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();  // the video gate
    UserData::AddKeys(5, true, false);
    PremiumChestUI& tile = Tile(5);
    // v 0.9: two; both r 0.5: clock.
    Popup().random = [n = 0]() mutable { return n++ == 0 ? 0.9 : 0.5; };
    tile.ShowConfirmation();
    PressAction();
    // The first number, 0.9, sets the count to two, and the later ones, 0.5, pick the clock twice.
    // Equal types are merged, giving one entry of 2 and a single visible cell.
    ASSERT_EQ(Popup().PowerUpDict().size(), 1u);
    EXPECT_EQ(Popup().PowerUpDict()[0], std::make_pair(PowerupType::Clock, 2));
    // Read after the chest has opened, so it already holds the first two clocks.
    const int clocks = UserData::Powerup(PowerupType::Clock);
    app.Seconds(3);
    EXPECT_EQ(Popup().popupPrizeUIs[0]->quantityText->text, "x2");
    EXPECT_FALSE(Popup().popupPrizeUIs[1]->gameObject().activeSelf());
    auto& doubleButton = *Popup().doublePrizeButton->doubleClaimButton;
    // No video to watch: nothing doubles and the button stays pressed.
    doubleButton.onClick.Invoke();
    app.Seconds(1.6);
    EXPECT_EQ(UserData::Powerup(PowerupType::Clock), clocks);
    EXPECT_FALSE(doubleButton.interactable());
    EXPECT_TRUE(Popup().cancelButton->gameObject().activeSelf());  // shown as usual
    // A no-ad card stands in for the video.
    UserData::AddNoAds(1, true, false);
    // The button is still not interactable here, and invoking the event goes past that. Doubling
    // adds the drawn amount again, 2 more clocks, so the cell shows 4 in total.
    doubleButton.onClick.Invoke();
    EXPECT_EQ(UserData::Powerup(PowerupType::Clock), clocks + 2);
    EXPECT_EQ(Popup().popupPrizeUIs[0]->quantityText->text, "x4");
    // Saved at once.
    EXPECT_NE(Stored("Glimmerfold_UserMainServer").find("\"powerupsClock\":\"" + std::to_string(clocks + 2) + "\""), std::string::npos)
        << Stored("Glimmerfold_UserMainServer");
    // After doubling the popup closes by itself; nobody presses cancel.
    app.Seconds(1.6);
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_FALSE(Popup().resultPrize->activeSelf());
}

TEST_F(Chest, OpeningTheDialogTwiceKeepsOneActionAndALabelOfNoneReadsYes) {
    Level();
    int pressed = 0;
    using Sticker::UI::ConfirmationButtonSettings;
    using Sticker::UI::PremiumConfirmationType;
    // Shown twice without a close between. The second Show has to replace the first action, or one
    // press would count 2.
    Dialog().Show("t", "d", PremiumConfirmationType::PremiumLevel, ConfirmationButtonSettings(std::nullopt, [&] { ++pressed; }));
    Dialog().Show("t", "d", PremiumConfirmationType::PremiumLevel, ConfirmationButtonSettings(std::nullopt, [&] { ++pressed; }));
    PressAction();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(Dialog().actionLabel->text, "Yes");
    EXPECT_TRUE(Dialog().iconConfirmationDialogPremiumLevel->activeSelf());
    EXPECT_FALSE(Dialog().iconConfirmationDialogPremiumChest->activeSelf());
    EXPECT_EQ(Dialog().titleText->text, "t");
}

}  // namespace
}  // namespace screens_test
