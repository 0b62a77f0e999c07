#pragma once
// The level-complete screen over the board of the "Game" scene. The win routine fills it and calls
// Show once; Show clears the level's saved countdown, asks for an interstitial, reports the win and
// plays the reveal on unscaled time: board, confetti, thumbnail, completed mark, download button,
// collectibles, labels, the bonus button and last one way out. The screen never offers the next
// level (the app always sends the player back to the menu).
#include <functional>
#include <memory>
#include <vector>

#include "app/LevelScreens.h"
#include "app/meta/RewardSO.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/RewardGroupUI.h"

namespace Sticker::UI {

// One collectible cell of the result screen: the sticker image (its first child) waits hidden
// for its turn; the ray behind it is scaled to the cell's width.
class ResultUICollectibleSticker : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.ResultUICollectibleSticker";
    static constexpr float kFullRayWidth = 293, kFullRayScale = 0.85f;

    engine::Ref<engine::GameObject> rayParticle;
    float width = 0;

    void AutoScaleParticle();
    void ReadFields(engine::FieldReader& fields) override;
};

class ResultUIController : public Sticker::ResultUIController {
public:
    static constexpr const char* kTypeName = "Sticker.ResultUIController";
    // Reveal timeline (seconds after Show).
    static constexpr float kBoardAt = 0.25f, kConfettiAt = 0.5f, kConfettiAtWithoutBoard = 0.25f;
    static constexpr float kThumbAfter = 0.375f, kCompleteAfter = 0.75f, kDownloadAfter = 1.125f, kCaptionAfter = 1.5f;
    static constexpr float kFirstCollectibleAfter = 2.0f, kCollectibleStep = 0.35f, kStep = 0.25f;
    static constexpr float kPopSeconds = 0.75f, kPopAmplitude = 0.25f, kConfettiInSeconds = 0.5f;
    static constexpr float kCaptionFromX = -200, kButtonInSeconds = 0.25f, kOverlaySeconds = 0.25f;
    // The confetti stays this long (real time) after the reveal, then grows out in kStep.
    static constexpr float kConfettiStaySeconds = 2, kConfettiOutScale = 2;
    // The advertisement icon's nudge: a punch, then rest.
    static constexpr float kNudgeDegrees = 7.5f, kNudgeSeconds = 0.5f, kNudgeRestSeconds = 2;
    static constexpr float kDownloadOutSeconds = 0.25f, kSavedLabelDelay = 0.5f;
    static constexpr int kHardModeLabelLevel = 10, kPremiumLabelLevel = 3;
    static constexpr const char* kDownloadPlacement = "download_image_rv";

    static ResultUIController* Instance() { return dynamic_cast<ResultUIController*>(Sticker::ResultUIController::Instance()); }

    bool hasRewards = false;
    bool isShowRewards = false;
    engine::Sequence sequenceShow, sequenceButtonReward;
    std::shared_ptr<const RewardSO> rewardHint, rewardCompass, rewardClock;
    engine::Ref<engine::Canvas> canvas;
    // What the screen shows, inactive in the scene until Show: nothing of it draws or takes a
    // touch before (its captions and poppers included).
    engine::Ref<engine::GameObject> screen;
    engine::Ref<engine::Text> textCompleted, textDailyChallengeCompleted, textBookTitle, textNewBookInfo, textBonusReward;
    engine::Ref<engine::Image> imageOverlay, imageBookThumbnail, iconThumb, iconComplete;
    engine::Ref<engine::Button> buttonBonusReward, buttonNext, buttonRate, buttonMenu, buttonHardMode, buttonDownload;
    engine::Ref<engine::RectTransform> rectBoard, rectComingSoon, rectComingSoonParent, rectComingSoonOnlyParent,
        rectComingSoonOnly, rectDownloadIconGroup, rectDownloadSuccessGroup;
    engine::Ref<engine::GameObject> goHardModeUnlockedParent, goLabelHardModeUnlocked, goLabelHardModeSuggestion,
        goPremiumUnlockedParent, goLabelPremiumUnlocked, goRewards, goRewardsLayout;
    engine::Ref<engine::ParticleSystem> particleConfetti;
    engine::Ref<engine::GameObject> popperL, popperR;
    engine::Ref<RewardGroupUI> rewardGroup;
    engine::Ref<engine::RectTransform> iconRV;
    engine::Ref<engine::RectTransform> collectibleStickersLayout;
    engine::Ref<engine::GameObject> collectibleStickerTemplate;
    engine::Ref<engine::RectTransform> collectibleStickerText;
    std::vector<engine::Ref<engine::GameObject>> collectiblesMargin;
    bool isDisableUnlockNextBookText = false;
    bool isReplay = false;
    std::vector<engine::Ref<engine::GameObject>> collectibleList;
    std::shared_ptr<const RewardSO> reward;

    bool IsShowing() const { return isShowing_; }
    bool HasCollectibleStickers() const;

    void Show(std::function<void()> onComplete) override;
    void SetBookTitle(const std::string& newTitle) override;
    void SetBookThumbnail(const engine::SpritePtr& newThumbnail) override;
    void SetReward(std::shared_ptr<const RewardSO> newReward) override;
    void ChangeTextCompletedToDaily() override;

    void ButtonNext_OnClick();
    void ButtonMenu_OnClick();
    void ButtonHardMode_OnClick();
    void ButtonRate_OnClick() { onButtonRateClicked.Invoke(); }
    void ButtonBonusReward_OnClick();
    void ButtonDownload_OnClick();
    void HideConfetti();

    // Button and label choices for the selected mode and level.
    static bool CanShowButtonViewHardMode();
    bool CanShowButtonNext() const;
    static bool CanShowLabelHardModeUnlocked();
    static bool CanShowLabelPremiumUnlocked();
    static bool IsDisableUnlockNextBookText();

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void DeactivateElements();
    void DisableAllNavigationButtons();
    void ShowButton(engine::Button* button);
    void ShowConfetti();
    void ShowCollectibleCaption(int count);
    // The button choice and the labels after the reveal's steps, from t on.
    void ChooseNavigation(float t);
    void OnCaptureCompleted(bool success);
    // The drawn power-up, offered to triple in the level's reward popup.
    void OpenRewardPopup(const std::string& placement);
    engine::Routine HideConfettiRoutine();
    engine::Routine ShowSavedLabel();

    bool isShowing_ = false;
    bool captureSucceeded_ = false;
};

}  // namespace Sticker::UI
