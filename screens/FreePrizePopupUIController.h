#pragma once
// The free prize's popup: progress towards the three tiers (checkpoints, tier gifts, a bar over
// 100 stickers), the countdown to the next cycle and a claim button live while a prize can be
// claimed. A claim costs a rewarded video; then the tier's gift pops in and shakes until a tap
// anywhere opens it, and only the opening grants the drawn power-up, which a second video
// triples. The level pauses for the video once the popup has scaled in, and the popup ends only
// the pause it took.
#include <vector>
#include <string>

#include "app/LevelSession.h"
#include "app/PowerupType.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker::UI {

class FreePrizeProgressBarGiftUI;

class FreePrizePopupUIController : public Vemo::SceneSingleton<FreePrizePopupUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.UI.FreePrizePopupUIController";
    static constexpr const char* kClaimPlacement = "free_prize_rv";
    static constexpr const char* kMultiplierPlacement = "free_prize_multiplier";
    static constexpr float kOverlayAlpha = 0.8f, kResultOverlayAlpha = 0.97f, kSeconds = 0.25f;
    static constexpr int kResultSortingOrder = 3, kSortingOrder = 5;
    static constexpr float kPopInSeconds = 0.75f, kElasticAmplitude = 0.25f, kShakeDelay = 0.75f;
    static constexpr float kShakeSeconds = 1.25f, kShakeDegrees = 9, kShakeRandomness = 120, kShakeRest = 1.2f;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kLidRise = 135, kLidSeconds = 0.5f, kOpenRest = 0.75f, kTripledHideDelay = 1.5f;

    engine::Event<> onFinishOpeningGift;

    // Scene values.
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> countdownTimePopupText, quantityText;
    engine::Ref<engine::Button> continueButton, popUpClaimButton;
    engine::Ref<engine::Image> popUpClaimRVImage;
    engine::Ref<engine::Button> doubleClaimButton, popUpCloseButton, popupStarMultiplierButton;
    engine::Ref<engine::Image> progressBarFiller;
    engine::Ref<engine::Image> popupStarMultiplierRVIcon, popupStarMultiplierIcon;
    std::vector<engine::Ref<engine::Image>> checkpointImages;  // one per tier
    engine::SpritePtr starCheckpointSprite, checkCheckpointSprite;
    std::vector<engine::Ref<FreePrizeProgressBarGiftUI>> giftsProgressBarGiftUI;  // one per tier
    engine::MaterialPtr greyscaleMaterial;
    engine::Ref<engine::Image> overlayUI;
    engine::Ref<engine::GameObject> giftResultUI, giftTop, prizeResultUI;
    engine::Ref<engine::Image> prizeResultImage;
    engine::Ref<engine::GameObject> particleConfetti;
    engine::SpritePtr hintPowerupSprite, compassPowerupSprite, clockPowerupSprite;
    engine::Ref<engine::Text> noThanksRVText;

    engine::Sequence popInGiftSequence, shakeGiftSequence, openGiftSequence, popInPrizeResultSequence;
    bool isGiftReadyToOpen = false;
    engine::Vector3 giftTopInitPos{};

    // The popup is open; the level counts it among the windows that hold play.
    bool IsShowing() const { return isShowing_; }
    void SetIsShowing(bool showing) { isShowing_ = showing; }
    // The popup holds the level's video pause it took when it scaled in.
    bool HoldsVideoPause() const { return videoPause_.IsHeld(); }

    void ShowPopup();
    void HidePopup(bool withAnim);
    // One frame later: checkpoints, tier gifts, countdown, claim button and bar from the rules.
    void UpdatePopupUI();
    void ExecuteClaimProcedure();
    void ShowResultPrizeUI(int tier);
    void OpenGift();
    void ButtontTriple_OnClick();
    void HideResultPrizeUI();
    void EnablePopupStarMultiplierButton();
    void DisablePopupStarMultiplierButton();
    void ExecuteStarMultiplierProcedure();
    void SetCountdownTimeText();
    engine::SpritePtr PrizeSprite(PowerupType type) const;

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void InitializePrizeResultSequences();
    void RefreshPopupUI();
    void UpdatePopupClaimButton();
    void RevealPrize();
    void SetOverlayAlpha(float alpha);
    void SetSortingOrder(int order);
    void EndVideoPause();
    engine::Routine Delay_NextFrame();
    engine::Routine RepeatCountdownText();
    engine::Routine ShowNothanksRVTextScaleIn();
    engine::Routine HideResultAfterTriple();

    bool isShowing_ = false;
    LevelPause videoPause_;
    bool listening_ = false;
    engine::RoutineHandle noThanksRoutine_;
};

}  // namespace Sticker::UI
