#pragma once
// One power-up button of the HUD (compass, hint or clock): shows how many the player owns and,
// with one in stock, asks the level to use it; with none it offers its empty action instead (a
// rewarded advertisement for more, the shop, or an audio advertisement). It greys out while the
// level forbids power-ups, pulses for attention, and keeps its old number while a grant flies in.
#include <functional>
#include <memory>
#include <string>

#include "app/PowerupType.h"
#include "app/meta/RewardSO.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Sticker::UI {

class PowerupUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.PowerupUI";
    static constexpr float kIconSeconds = 0.25f, kBadgeInSeconds = 0.75f, kBadgeOutSeconds = 0.15f;
    static constexpr float kPulseInterval = 1.6f, kPulseHalf = 0.8f, kPulseScale = 1.2f, kPulseStopSeconds = 0.25f;
    static constexpr int kMultiplier = 3;
    static constexpr const char* kPlacementPrefix = "power_up_";

    enum class OnEmptyAction { WatchAds = 0, Buy = 1, ListenAds = 2, None = 3 };

    // Scene values.
    PowerupType powerupType = PowerupType::None;
    OnEmptyAction onEmptyAction = OnEmptyAction::WatchAds;
    std::shared_ptr<const RewardPowerUpSO> reward;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> iconPowerup, iconBackgroundAmount, iconAds, iconBuy;
    engine::SpritePtr iconAudioAds;
    engine::Ref<engine::Text> textAmount, textFakeAmount;
    engine::MaterialPtr materialGreyscale;

    int amount = 0;
    bool isPauseUIUpdate = false;
    bool isShowingAmount = true;
    bool isForcedDisable = false;
    bool isPlayingAnimation = false;
    float animationInterval = 0;
    bool shouldDoOnEmptyAction = false;
    // Raised when the button is used with power-ups in stock.
    engine::Event<> onPowerupClicked;

    // "power_up_" + the type in lower case.
    std::string Placement() const;

    void OnClick();
    void ForceDisable();
    void RevokeForceDisable();
    void PlayAnimation() { isPlayingAnimation = true; }
    void StopAnimation();
    void PauseUpdateUI() { isPauseUIUpdate = true; }
    void ResumeUpdateUI() { isPauseUIUpdate = false; }
    // The fake-amount label (the panel counting up as icons land) in place of the real one, and back.
    void ShowCurrencyAmount();
    void HideCurrencyAmount();
    void Enable();
    void Disable();
    void ShowAmount();
    void HideAmount();
    void AdsMode();
    void BuyMode();
    void ListenMode();
    void DisabledListenMode();
    void EnableRVIcon();
    void DisableRVIcon();

    void ReadFields(engine::FieldReader& fields) override;
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnRemoved() override;

private:
    void Refresh();
    void ShowRewardedAd(bool offerShown);
    void OnHideComplete(bool isClaimMultiply);
    void SetGrey(engine::Image* image, bool grey) const;
    void ShowEmptyIcon(engine::Image* icon);
    engine::Image* EmptyIcon() const;
    engine::Sequence pulse_;
};

}  // namespace Sticker::UI
