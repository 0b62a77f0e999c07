#pragma once
// The premium chest: the shop tile asks the confirmation to spend its price in keys, the popup
// draws one to three power-ups (granted at once, kept in the order first drawn), shakes the chest
// open and shows the prize, and offers to double it for a rewarded video.
#include <functional>
#include <utility>
#include <vector>

#include "app/PowerupType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/vemo/SceneSingleton.h"
#include "play/ui/ImageShineEffect.h"
#include "screens/RewardPopupController.h"

namespace Sticker::UI {


// The shop's chest tile.
class PremiumChestUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.PremiumChestUI";
    int chestPrice = 0;
    engine::Ref<engine::Button> chestButton;
    engine::Ref<engine::Text> keyAmountText;
    engine::Ref<ImageShineEffect> shineEffect;

    bool IsInsufficientKeys() const;
    void ShowConfirmation();
    void TryPurchasePremiumChest();
    void UpdateUI();
    void PlayShineEffect();
    void StopShineEffect();

    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

// The chest popup's double button: one rewarded video, then onFinishedWatchingAd.
class DoublePrizeUIButton : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.DoublePrizeUIButton";
    static constexpr const char* kPlacement = "premium_chest_multiplier";
    static constexpr float kScaleOut = 0.25f;
    engine::Ref<engine::Button> doubleClaimButton;
    engine::Ref<ImageShineEffect> shineEffect;
    engine::Event<> onFinishedWatchingAd;

    ImageShineEffect* ShineEffect() const { return shineEffect.Get(); }
    void ButtonDouble_OnClick();

    void OnActivated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

class PremiumChestPopupUIController : public Vemo::SceneSingleton<PremiumChestPopupUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.UI.PremiumChestPopupUIController";
    static constexpr float kFade = 0.25f, kChestIn = 0.65f, kShake = 1, kOpenAt = 0.75f, kScale = 0.25f;
    // The largest draw of Utility::Random::GetRandom().
    static constexpr int kRandomMax = 2147483646;
    static constexpr float kSoundToConfetti = 0.35f, kConfettiToPrize = 0.5f, kPrizeAt = 0.25f, kHideAfterDouble = 1.5f;

    engine::SpritePtr openChestSprite, closedChestSprite, hintSprite, compassSprite, clockSprite;
    engine::Ref<engine::Image> imageOverlay, chestImage;
    engine::Ref<engine::GameObject> chest, chestOpenedAddons, resultPrize, confettiParticle;
    engine::Ref<engine::Button> cancelButton;
    std::vector<engine::Ref<PopupPrizeUI>> popupPrizeUIs;
    engine::Ref<DoublePrizeUIButton> doublePrizeButton;
    // The draws: v (how many) and each prize's r, uniform in 0..1; a test may set its own.
    std::function<double()> random;

    // The last draw, in the order the types were first drawn.
    const std::vector<std::pair<PowerupType, int>>& PowerUpDict() const { return powerUpDict_; }
    // v at most 0.6 gives one power-up, at most 0.95 two, else three.
    static int PrizeCount(double v);
    void Show();
    void Hide();
    bool IsOpen() const { return isOpen_; }

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void DrawPrize();
    void OpenChest();
    engine::Routine Confetti();
    void ShowPrize();
    engine::Routine ShowCancelButton();
    void OnDoublePrize();
    engine::Routine HideAfterDouble();
    engine::SpritePtr SpriteOf(PowerupType type) const;

    std::vector<std::pair<PowerupType, int>> powerUpDict_;
    float overlayAlpha_ = 0.95f;
    bool isOpen_ = false;
    engine::Sequence popIn_;
    engine::Tween shake_;
    engine::RoutineHandle cancelRoutine_, confettiRoutine_;
};

}  // namespace Sticker::UI
