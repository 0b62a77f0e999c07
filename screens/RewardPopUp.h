#pragma once
// The daily reward's overlay: shows a claimed reward for a moment and flies its keys to the key
// counter, or, for a missed day, offers to double it (triple a power-up) for an advertisement.
#include <functional>
#include <memory>

#include "app/RewardPopUpView.h"
#include "app/meta/RewardSO.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/ui/ImageShineEffect.h"
#include "screens/RewardPopUpItem.h"

namespace Sticker::UI {

class RewardPopUp : public engine::Behaviour, public RewardPopUpView {
public:
    static constexpr const char* kTypeName = "Sticker.UI.RewardPopUp";
    static constexpr const char* kMultiplierPlacement = "daily_reward_missed_multiplier";
    static constexpr float kOverlayInSeconds = 0.15f, kGroupInSeconds = 0.25f, kOutSeconds = 0.25f, kBounceScale = 1.25f;

    float overlayAlpha = 0;
    std::shared_ptr<const RewardSO> reward;
    float showDurationInSecond = 1.5f;
    engine::Ref<RewardPopUpItem> rewardItemTemplate;
    engine::Ref<engine::RectTransform> rectRewardGroup;
    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::Button> buttonDouble, buttonDecline;
    engine::Ref<ImageShineEffect> imageShineEffect;
    engine::Ref<engine::Text> buttonClaimText;
    // Called once the popup has finished; the caller sets it right after AnimateShow.
    std::function<void()> onHide;

    void AnimateShow(std::shared_ptr<const RewardSO> newReward, bool showDouble) override;
    void SetOnHide(std::function<void()> hide) override { onHide = std::move(hide); }
    void Double_OnClick();
    void Decline_OnClick() { SpawnReward(1); }

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine ShowRoutine(bool showDouble);
    engine::Routine FinishAfter(float seconds, int multiplier);
    void SetupReward(const RewardSO& shown, bool bounce);
    void SpawnReward(int multiplier);
    void HideButtons();
};

}  // namespace Sticker::UI
