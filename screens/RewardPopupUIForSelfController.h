#pragma once
// The reward-received popup for rewards the caller has already granted ("UI/RewardPopupUIForSelf",
// made by the game base): the month card's daily claim, the invite and welfare rewards. It lists up
// to five rewards in the layout for their count, offers its claim button after the app's no-thanks
// delay, and once claimed flies the keys and no-ad cards to their counters and destroys itself.
// While it shows over a level it holds a video pause. More than five rewards: the first five show,
// the rest are logged (all of them still fly in, for the counters follow the stored balances).
#include <functional>
#include <memory>
#include <vector>

#include "app/LevelSession.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/kvt/KvtPopups.h"
#include "play/ui/ImageShineEffect.h"
#include "screens/RewardPopupController.h"

namespace Sticker::UI {

class RewardPopupUIForSelfController : public Kvt::RewardPopup {
public:
    static constexpr const char* kTypeName = "Sticker.UI.RewardPopupUIForSelfController";
    static constexpr int kMaxShown = 5;
    static constexpr float kScaleSeconds = 0.25f, kOverlayAlpha = 0.95f, kHideDelay = 1.5f;
    using Rewards = std::vector<std::shared_ptr<const RewardSO>>;

    static RewardPopupUIForSelfController* Instance() {
        return dynamic_cast<RewardPopupUIForSelfController*>(Kvt::RewardPopup::Instance());
    }

    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Image> overlayUI;
    engine::Ref<engine::Button> ClaimButton;
    // The cells of the layouts for up to 3, exactly 4 and exactly 5 rewards, and the layouts.
    std::vector<engine::Ref<PopupPrizeUI>> lessThreePrizeUI, fourPrizeUI, fivePrizeUI;
    engine::Ref<engine::GameObject> lessThreeLayout, fourLayout, fiveLayout;
    Rewards monthCardRewards;
    std::function<void()> OnHideComplete;

    const Rewards& ShownRewards() const { return rewards; }

    void Init(const Kvt::RewardPack& product) override;
    void InitReward(const Kvt::RewardList& list, Kvt::PopupAction show, Kvt::PopupAction hide) override;
    // The second argument is not used.
    void ShowWithAskMultiplier(std::function<void()> onBeforeShow = {}, std::function<void()> onHideComplete = {});
    void Hide();
    void Hide_Delay();

    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void Layout();
    void FlyIn() const;
    engine::Routine ShowClaimButton();
    engine::Routine HideAfter(float seconds);

    Rewards rewards;
    Kvt::PopupAction _showCallBack, _hideCallBack;
    engine::Ref<ImageShineEffect> imageShineEffect;
    bool hiding_ = false;
    LevelPause pause_;  // a video hold while it shows over a level
};

}  // namespace Sticker::UI
