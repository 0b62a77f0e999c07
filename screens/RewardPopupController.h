#pragma once
// The level's prize popup: shows the prizes a reward path has just granted and offers to multiply
// them for a rewarded advertisement. The path grants the base prize itself; the popup grants only
// the extra part (power-ups and keys), and tells the path on close whether it was multiplied.
// While it is open the level is paused as for a video.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/DataUpLoading.h"
#include "app/LevelSession.h"
#include "app/meta/RewardSO.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {
class ImageShineEffect;
}

namespace Sticker::UI {

// Runs the multiplier advertisement of one reward path; one per path, on the popup's object.
class IRewardPopupMultiplyClaim {
public:
    virtual ~IRewardPopupMultiplyClaim() = default;
    virtual void ButtonMultiplier_OnClick() = 0;
};

// One prize cell of the reward and chest popups.
class PopupPrizeUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.PopupPrizeUI";
    static constexpr float kScaleInSeconds = 0.25f;

    engine::Ref<engine::Text> quantityText;
    engine::Ref<engine::Image> prizeImage;

    // A quantity of 0 hides the label.
    void Show(const engine::SpritePtr& prizeSprite, int quantity);
    // The label shows the new quantity and scales in.
    void UpdateQuantity(int quantity);
    void Hide();

    void ReadFields(engine::FieldReader& fields) override;
};

class RewardPopupController : public Vemo::SceneSingleton<RewardPopupController> {
public:
    static constexpr const char* kTypeName = "Sticker.RewardPopupController";
    static constexpr int kDefaultMultiplier = 3;
    static constexpr float kScaleInSeconds = 0.25f, kScaleOutSeconds = 0.25f, kHideDelay = 1.5f;
    static constexpr float kOverlayAlpha = 0.95f;

    using HideCallback = std::function<void(bool multiplied)>;
    using Rewards = std::vector<std::shared_ptr<const RewardSO>>;

    // Scene values.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::RectTransform> rewardListParent;
    engine::Ref<PopupPrizeUI> popupPrizeItem;
    engine::Ref<engine::Button> doubleClaimButton, noThanksButton;
    engine::Ref<engine::Text> claimButtonText;
    engine::Ref<engine::Image> overlayUI;

    HideCallback OnHideComplete;
    bool IsClaimWithMultiplier() const { return isClaimWithMultiplier; }
    void SetIsClaimWithMultiplier(bool value) { isClaimWithMultiplier = value; }
    const std::string& Placement() const { return placement; }
    int RewardMultiplier() const { return rewardMultiplier; }
    const Rewards& ShownRewards() const { return rewards; }
    // Open, closing included.
    bool IsShowing() const { return showing_; }
    // A prize amount times the multiplier, kept within range (amounts come from reward data).
    static int Multiplied(int amount, int multiplier);
    // The picture a prize shows in the popup (its Chinese one for a Chinese system), or null.
    static engine::SpritePtr PopupIcon(const RewardSO& reward);

    // Opens the popup over prizes already granted; the claim runs the multiply button.
    void ShowWithAskMultiplier(std::string_view placement, int multiplier, IRewardPopupMultiplyClaim* claim,
                               std::function<void()> onBeforeShow, HideCallback onHideComplete, Rewards prizeItems);
    // Shows the prizes already multiplied, without buttons, and closes by itself.
    void ShowAutoDouble(std::string_view placement, std::function<void()> onBeforeShow, HideCallback onHideComplete,
                        Rewards prizeItems);
    // The decline button.
    void Hide();
    // A claim's multiplier advertisement has rewarded.
    void OnCompleteShowRewardedAd();
    void SetCanvasSortOrder(int order);
    void ResetCanvasSettings();

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void InitializePrizeItems(Rewards items);
    void DestroyAllPrizeItemsUI();
    void UpdatePrizeItemsQuantityOnMultiplierClaim(int multiplier);
    void ShowOverlay();
    void FinishHide();
    engine::Routine ShowNothanksRVTextScaleIn();
    engine::Routine Hide_Delay();

    Rewards rewards;
    bool isClaimWithMultiplier = false;
    std::string placement;
    IRewardPopupMultiplyClaim* rewardPopupDoubleClaim = nullptr;
    int initialCanvasSortingOrder = 0;
    int rewardMultiplier = kDefaultMultiplier;
    engine::Ref<Sticker::ImageShineEffect> imageShineEffect;
    engine::RoutineHandle noThanksRoutine, hideRoutine;
    // The cells made for the prizes on show, index-aligned with `rewards`.
    std::vector<engine::Ref<PopupPrizeUI>> cells_;
    bool showing_ = false, closing_ = false;
    // The level's pause this popup took (a video one for the multiplier offer).
    LevelPause levelPause_;
};

// The claims of the four reward paths; they differ only in the analytics source of the extra
// prize. Each lives on the popup's own object.
namespace detail {
// Asks for the multiplier advertisement of the popup's placement; its reward multiplies the popup.
void RunMultiplierClaim(RewardPopupController* popup, DataUpLoading::ConsumeOutputSource source);
}  // namespace detail

template <typename Self>
class RewardPopupClaim : public Vemo::SceneSingleton<Self>, public IRewardPopupMultiplyClaim {
public:
    void ButtonMultiplier_OnClick() override { detail::RunMultiplierClaim(rewardPopupController.Get(), Self::kSource); }
    RewardPopupController* Popup() const { return rewardPopupController.Get(); }

protected:
    void OnStarted() override {
        rewardPopupController = this->gameObject().template GetComponent<RewardPopupController>();
    }

    engine::Ref<RewardPopupController> rewardPopupController;
};

class PowerupRewardPopupController : public RewardPopupClaim<PowerupRewardPopupController> {
public:
    static constexpr const char* kTypeName = "Sticker.PowerupRewardPopupController";
    static constexpr auto kSource = DataUpLoading::ConsumeOutputSource::game_panel;
};
class BlimpRewardPopupController : public RewardPopupClaim<BlimpRewardPopupController> {
public:
    static constexpr const char* kTypeName = "Sticker.BlimpRewardPopupController";
    static constexpr auto kSource = DataUpLoading::ConsumeOutputSource::game_giftblimp;
};
class ResultRewardPopupController : public RewardPopupClaim<ResultRewardPopupController> {
public:
    static constexpr const char* kTypeName = "Sticker.ResultRewardPopupController";
    static constexpr auto kSource = DataUpLoading::ConsumeOutputSource::gameover;
};
class SecretGiftRewardPopupController : public RewardPopupClaim<SecretGiftRewardPopupController> {
public:
    static constexpr const char* kTypeName = "Sticker.SecretGiftRewardPopupController";
    static constexpr auto kSource = DataUpLoading::ConsumeOutputSource::game_giftbox;
};

}  // namespace Sticker::UI
