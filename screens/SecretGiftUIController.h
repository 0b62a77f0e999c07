#pragma once
// The secret gift: placing the sticker of a flagged slot makes a gift box jump up at the slot and
// wiggle. Tapped before ten more stickers are placed, it opens a window that offers a random
// power-up for a rewarded video; the reward popup then offers to triple it, and the power-up flies
// from the box to its HUD counter. Ten more placements first, and the box goes unclaimed.
#include <functional>
#include <memory>

#include "app/PowerupType.h"
#include "app/meta/RewardSO.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/vemo/SceneSingleton.h"
#include "play/ui/ImageShineEffect.h"

namespace Sticker::UI {

class SecretGiftUIController : public Vemo::SceneSingleton<SecretGiftUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.UI.SecretGiftUIController";
    static constexpr const char* kPlacement = "giftbox";
    static constexpr int placedStickersCountInterval = 10;
    static constexpr float kBoxScale = 0.75f, kJumpPower = 2, kJumpSeconds = 0.5f;
    static constexpr float kShakeAt = 0.5f, kShakeSeconds = 0.5f, kShakeStrength = 9, kShakeRandomness = 120;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kWiggleCycle = 1, kBoxOutSeconds = 0.5f;
    static constexpr float kBoardInSeconds = 0.25f, kBoardOutSeconds = 0.15f, kButtonInSeconds = 0.25f;

    // Scene values.
    engine::Ref<engine::GameObject> secretGiftBox;
    engine::Ref<engine::ParticleSystem> particleRay;
    engine::Ref<engine::Canvas> secretGiftUICanvas;
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::RectTransform> rectBoard;
    engine::Ref<engine::Button> buttonClose, buttonClaim, buttonNoThanks;
    engine::Ref<ImageShineEffect> imageShineEffect;
    std::shared_ptr<const RewardSO> rewardCompass, rewardHint, rewardClock;

    bool IsSecretGiftShown() const { return isSecretGiftShown; }
    int LastPlacedStickersCount() const { return lastPlacedStickersCount; }
    bool IsWindowOpen() const { return windowOpen_; }

    // The box at the slot (its size is not used); nothing once the level is won.
    void ShowSecretGift(engine::Vector3 stickerPosition, engine::Vector2 stickerSize, int placedStickersCount);
    // After every placement: ten more than when the box came, and it goes.
    void CheckSecretGift(int placedStickersCount);
    void HideSecretGift(bool withAnim);

    void SecretGiftBox_OnClick();
    void ButtonClaim_OnClick();
    void ButtonClose_OnClick() { HideSecretGiftUI(nullptr); }

    // The draw of the claim: r below 0.33 the compass, below 0.66 the clock, else the hint.
    static PowerupType GetRandomPowerupType(double r);
    std::shared_ptr<const RewardSO> GetRewardBasedOnPowerupType(PowerupType type) const;
    // Flies amount icons of the type from the box to its HUD counter (the position is not used).
    void SpawnCurrencyEffect(PowerupType type, int amount, engine::Vector2 position);
    void SpawnHintCurrencyEffect(int amount, engine::Vector2 position) { SpawnCurrencyEffect(PowerupType::Hint, amount, position); }
    void SpawnCompassCurrencyEffect(int amount, engine::Vector2 position) { SpawnCurrencyEffect(PowerupType::Compass, amount, position); }
    void SpawnClockCurrencyEffect(int amount, engine::Vector2 position) { SpawnCurrencyEffect(PowerupType::Clock, amount, position); }

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void ShowSecretGiftUI();
    void HideSecretGiftUI(std::function<void()> onComplete);
    void DeactivateUIElements();
    void Claimed(PowerupType type, std::shared_ptr<const RewardSO> reward);

    engine::Sequence sequence, shakeSequence, uiSequence;
    bool isSecretGiftShown = false;
    int lastPlacedStickersCount = 0;
    bool windowOpen_ = false;
};

}  // namespace Sticker::UI
