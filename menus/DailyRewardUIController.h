#pragma once
// The daily reward page: the strip of login rewards, one item per day, with today's claim, the
// doubled claim for an advertisement and a missed day's claim for an advertisement. The rules and
// the stored claims are DailyRewardController's; the claimed reward is shown by the reward overlay
// (RewardPopUpView) found on `rewardPopUp`. The page's buttons are bound in the scene data.
#include <functional>
#include <memory>
#include <vector>

#include "app/meta/RewardSO.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Sticker {

class DailyRewardUIController;
class RewardPopUpView;

class DailyRewardItem : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.DailyRewardItem";
    enum class State { Idle = 0, Deselected = 1, Selected = 2, Missed = 3 };
    static constexpr const char* kMissedPlacement = "daily_reward_missed";

    State currentState = State::Idle;
    int day = 0;
    engine::Color colorStatusIdle, colorStatusSelected, colorStatusDeselected, colorStatusMissed;
    engine::SpritePtr bgIdle, bgSelected, bgDelesected, bgMissed;
    engine::Ref<engine::Image> imageBackground, imageAmountBackground, imageIcon;
    engine::Ref<engine::GameObject> panelClaim, panelClaimShine;
    engine::Ref<engine::Button> buttonClaim;  // the claim panel's button, bound to OnClaim_Clicked
    engine::Ref<engine::Text> textAmount, textStatus;
    engine::Ref<engine::GameObject> particle;
    engine::MaterialPtr materialGreyscale;

    void Initialize();
    void SetIcon(const engine::SpritePtr& sprite);
    void SetAmount(int amount);
    void SetDay(int value) { day = value; }
    // Nothing when already in that state; Deselected without the claim panel's animation.
    void SwitchState(State state);
    void SetIdle();
    void Select();
    void Deselect(bool animateClaimButton);
    void Missed();
    void OnClaim_Clicked();

    void OnCreated() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void SetStatus(const char* key, const engine::Color& colour, const engine::SpritePtr& background);
    void SetGrey(bool grey);
    void HideClaimPanel();
};

class DailyRewardUIController : public Vemo::SceneSingleton<DailyRewardUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.DailyRewardUIController";
    static void RegisterTypes();
    static constexpr const char* kDoublePlacement = "daily_reward_multiplier";
    static constexpr float kOverlayAlpha = 0.95f;
    static constexpr float kSeconds = 0.25f;
    static constexpr float kBodyDelay = 0.125f;

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> rectPopUp, rectButtonClaimSpacer;
    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::Button> buttonClaim, buttonDouble, buttonOpen, buttonClose;
    engine::Ref<engine::Image> backgroundButtonDouble;
    engine::Ref<engine::Text> textButtonClaim;
    engine::MaterialPtr materialGrayscale;
    engine::Ref<engine::GameObject> imageShineEffect;  // the claim buttons' shine, on while they can be pressed
    engine::Ref<engine::GameObject> rewardPopUp;       // carries the RewardPopUpView
    std::vector<engine::Ref<DailyRewardItem>> rewardItems;
    std::function<void()> onHide;

    int SortOrder() const;

    void AnimateShow();
    void Hide();
    void Claim();
    void ClaimDouble();
    void ClaimMissed(int index);
    void SetupRewardItems();
    void UpdateRewardItemsState();
    void ShowButtonClaim();
    void HideButtonClaim();
    void ShowButtonClaimDouble();
    void HideButtonClaimDouble();
    void EnableButtonClaims();
    void DisableButtonClaims();

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    DailyRewardItem* Item(int index) const;
    RewardPopUpView* PopUp() const;
    void ShowReward(std::shared_ptr<const RewardSO> reward, bool showDouble, bool hidePageAfter);
    // Each claim button with the spacer between them.
    void SetButtonShown(const engine::Ref<engine::Button>& button, bool shown);
    void UpdateSpacer();

    engine::Sequence sequence;
};

}  // namespace Sticker
