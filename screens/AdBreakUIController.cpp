/*
 * Runs the ad break as a chain of timed steps. TryShowAdBreak either shows the screen at once or
 * fills a two-step queue with the screen and the remove-ads offer. ShowAdBreakUI arms a timeout
 * and starts the routine that asks for the interstitial; the ad's display disarms the timeout, and
 * its close hides the screen a second later. OnFrame drives the queue, the countdown and the
 * timeout, so all three stand still once the level is finished.
 */
#include "screens/AdBreakUIController.h"

#include "app/UserData.h"
#include "engine/Resources.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/kvt/AdManager.h"
#include "foundation/kvt/KvtController.h"
#include "play/GameController.h"
#include "screens/WelcomeGiftUI.h"

namespace Sticker::UI {

namespace {
bool HasRemoveAds() {
    const Kvt::KvtController* kvt = Kvt::KvtController::Instance();
    return kvt && kvt->HasRemoveAds();
}
bool IsOfferShowing() {
    const Sticker::RemoveAdsUIController* offer = Sticker::RemoveAdsUIController::Instance();
    return offer && offer->IsShowing();
}
void ShowOffer() {
    if (Sticker::RemoveAdsUIController* offer = Sticker::RemoveAdsUIController::Instance()) offer->Show();
}
}  // namespace

void AdBreakUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("overlayUI", overlayUI);
    fields.ReadRef("content", content);
    fields.ReadRef("rewardContent", rewardContent);
    fields.ReadRef("textKeyAmount", textKeyAmount);
}

void AdBreakUIController::OnCreated() { SceneSingleton::OnCreated(); }

void AdBreakUIController::OnStarted() {
    if (textKeyAmount) textKeyAmount->text = "+" + std::to_string(keyRewardAmount);
    // Only a countdown at exactly 0 is reset here; one already under way carries on.
    if (ShowAdBreakTimer() == 0) Reset();
    if (content) content->transform().SetLocalPosition({0, -270, 0});
    if (rewardContent) rewardContent->SetActive(false);
}

void AdBreakUIController::OnRemoved() {
    // The queued steps capture a raw this, so they are dropped here together with the level hold
    // the first step may have taken.
    actionOfferRemoveAds_.Clear();
    levelPause_.Release();
    SceneSingleton::OnRemoved();
}

bool AdBreakUIController::IsPlayHeld() {
    // Inside a level its own answer decides alone; the three popups are asked only when there is
    // no level.
    if (const GameController* level = GameController::Instance()) return level->IsShowingInGameUI();
    const AdBreakUIController* adBreak = Instance();
    const WelcomeGiftUI* gift = WelcomeGiftUI::Instance();
    return (adBreak && adBreak->IsShowing()) || IsOfferShowing() || (gift && gift->IsShowing());
}

void AdBreakUIController::TryShowAdBreak() {
    isShowing_ = true;
    // Straight to the ad break once the flag is set and either the counter is above 0 or ad
    // removal is owned. HandleOfferRemoveAds sets both flag and counter, so a second call after it
    // skips the queue.
    if ((HasRemoveAds() || UserData::OfferRemoveAdsCounter() > 0) && HasShowRemoveAds()) {
        ShowAdBreakUI();
        return;
    }
    HandleOfferRemoveAds();
}

// First ad break ever (the counter becomes 1): the offer, then the ad break. First of a later run:
// the ad break, then the offer. The level is paused while the first screen shows.
void AdBreakUIController::HandleOfferRemoveAds() {
    // Counted before the steps are queued, because first() reads the counter when a step runs: 0
    // becomes 1 and selects the offer-first order, 1 becomes 2 and selects the ad break first.
    UserData::IncrementOfferRemoveAdsCounter();
    SetHasShowRemoveAds(true);
    queueShowedScreen_ = false;
    auto first = [] { return UserData::OfferRemoveAdsCounter() == 1; };
    actionOfferRemoveAds_.Enqueue({
        [this, first] {
            Pause();
            levelPause_.Take(false);
            if (first()) {
                ShowOffer();
                queueShowedScreen_ = queueShowedScreen_ || IsOfferShowing();
            } else {
                ShowAdBreakUI();
            }
        },
        nullptr,
        [this, first] { return first() ? !IsOfferShowing() : !isShowing_; },
    });
    actionOfferRemoveAds_.Enqueue({
        [this, first] {
            // With ad removal owned, this step asks for the offer even on the first ad break, so
            // no interstitial is requested.
            if (!first() || HasRemoveAds()) {
                ShowOffer();
                queueShowedScreen_ = queueShowedScreen_ || IsOfferShowing();
            } else {
                ShowAdBreakUI();
            }
        },
        nullptr,
        [this, first] {
            Unpause();
            levelPause_.Release();  // once: the hold is gone after the first ask
            const bool done = first() || !IsOfferShowing();
            // Nothing came up (ad removal owned at the first ad break ever): nothing will close.
            if (done && !queueShowedScreen_) isShowing_ = false;
            // On the first ad break the step is done at once, and the ad break closes itself later
            // through its timeout or the ad's close. In later runs it stays until the offer is
            // gone.
            return done;
        },
    });
}

void AdBreakUIController::ShowAdBreakUI() {
    queueShowedScreen_ = true;
    StartTimeout();
    if (overlayUI) {
        overlayUI->gameObject().SetActive(true);
        overlayUI->color.a = kOverlayAlpha;
    }
    if (content) {
        content->SetActive(true);
        TweenPresets::ScaleIn(content->transform(), kScaleIn, 0);
    }
    Kvt::AdManager::OverrideIsWatchingAd(true);
    StartRoutine(RequestInterstitial());
}

engine::Routine AdBreakUIController::RequestInterstitial() {
    // The request goes out 0.25 + 1.5 = 1.75 s after the screen opens. The 3 s timeout is already
    // running by then, so the ad has about 1.25 s to appear before the screen is closed without
    // it.
    co_await engine::WaitForSeconds{kScaleIn + ShowInterstitialAdDelay};
    Kvt::KvtController* kvt = Kvt::KvtController::Instance();
    if (!kvt) co_return;
    const GameController* level = GameController::Instance();
    engine::Ref<AdBreakUIController> self(this);
    kvt->ShowInterstitialAd(
        level ? static_cast<int>(level->CurrentLevel) : 0, kPlacement,
        [self] {
            if (AdBreakUIController* adBreak = self.Get()) adBreak->HandleAdDisplayed();
        },
        [self] {
            if (AdBreakUIController* adBreak = self.Get()) adBreak->HandleAdClosed();
        });
}

void AdBreakUIController::HideAdBreakUI() {
    isShowing_ = false;
    if (overlayUI) overlayUI->gameObject().SetActive(false);
    if (content) content->SetActive(false);
}

void AdBreakUIController::StartTimeout() {
    startTimer_ = true;
    adsTimeout_ = engine::Time::time();
}

void AdBreakUIController::OnFinishedWatchingAd() {
    UserData::IncrementInterstitialCount();
    StartRoutine(HideAfterClose());
}

engine::Routine AdBreakUIController::HideAfterClose() {
    co_await engine::WaitForSeconds{kHideAfterClose};
    HideAdBreakUI();
    Reset();
}

void AdBreakUIController::OnFrame() {
    if (const GameController* level = GameController::Instance(); level && level->IsFinished) return;
    actionOfferRemoveAds_.Update();
    if (!IsPlayHeld() && !IsPaused()) SetShowAdBreakTimer(ShowAdBreakTimer() - engine::Time::deltaTime());
    if (startTimer_ && engine::Time::time() - adsTimeout_ >= kTimeout) {
        // Reached when no ad reported its display in time, including when there was no
        // KvtController to ask. Disarming keeps this from running again on the next frame.
        HideAdBreakUI();
        StopTimeout();
        Reset();
    }
}

void AdBreakUIController::OnAppPause(bool paused) {
    // Going to the background lifts a nearly spent countdown to 1 s: 0.4 becomes 1, while 5 stays
    // 5.
    if (paused && ShowAdBreakTimer() < kAppPauseFloor) SetShowAdBreakTimer(kAppPauseFloor);
}

}  // namespace Sticker::UI
