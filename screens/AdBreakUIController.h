#pragma once
// The ad break: a full-screen pause over a running level that announces an interstitial, asks for
// it and closes again, with a countdown that runs only while the player is really playing. On the
// first ad break of each app run a small queue puts the remove-ads offer before it (the first ad
// break ever) or after it (every later run). Nothing starts an ad break yet; the countdown runs.
#include "app/LevelScreens.h"
#include "app/LevelSession.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/vemo/ActionQueue.h"

namespace Sticker::UI {

class AdBreakUIController : public Sticker::AdBreakUIController {
public:
    static constexpr const char* kTypeName = "Sticker.UI.AdBreakUIController";
    static constexpr int keyRewardAmount = 0;
    static constexpr float ShowInterstitialAdDelay = 1.5f;
    static constexpr float kOverlayAlpha = 0.99f, kScaleIn = 0.25f, kTimeout = 3, kHideAfterClose = 1;
    static constexpr float kAppPauseFloor = 1;
    static constexpr const char* kPlacement = "game";
    static AdBreakUIController* Instance() {
        return dynamic_cast<AdBreakUIController*>(Sticker::AdBreakUIController::Instance());
    }

    engine::Ref<engine::Image> overlayUI;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> rewardContent;
    engine::Ref<engine::Text> textKeyAmount;

    bool IsShowing() const override { return isShowing_; }
    void Pause() override { isPaused_ = true; }
    void Unpause() override { isPaused_ = false; }
    bool IsPaused() const { return isPaused_; }
    void TryShowAdBreak();
    void ShowAdBreakUI();
    void HideAdBreakUI();
    void StartTimeout();
    void StopTimeout() { startTimer_ = false; }
    bool IsTimeoutArmed() const { return startTimer_; }
    void HandleAdDisplayed() { StopTimeout(); }
    void HandleAdClosed() { OnFinishedWatchingAd(); }
    void OnFinishedWatchingAd();
    void GiveKey() {}

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void HandleOfferRemoveAds();
    engine::Routine RequestInterstitial();
    engine::Routine HideAfterClose();
    // The countdown stands while a popup holds play.
    static bool IsPlayHeld();

    bool isShowing_ = false;
    bool isPaused_ = false;
    bool startTimer_ = false;
    float adsTimeout_ = 0;
    // Something of the queue was shown (an ad break or the offer).
    bool queueShowedScreen_ = false;
    Vemo::ActionQueue actionOfferRemoveAds_;
    LevelPause levelPause_;
};

}  // namespace Sticker::UI
