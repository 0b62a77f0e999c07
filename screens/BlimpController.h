#pragma once
// The gift blimp: every few minutes of play a blimp carrying a power-up flies onto the board,
// hovers from place to place for half a minute and flies off. A tap offers the power-up for a
// rewarded video, and the reward popup then offers to triple it. It lives with the level screens
// because its prize goes through their reward popup and power-up counters.
#include <functional>
#include <memory>
#include <vector>

#include "app/meta/RewardSO.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "foundation/behaviours/ClickableSprite.h"
#include "foundation/behaviours/Curve.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class Camera;
}

namespace Sticker {

enum class BlimpState { OffStage = 0, InStage = 1 };

class BlimpController : public Vemo::SceneSingleton<BlimpController> {
public:
    static constexpr const char* kTypeName = "Sticker.BlimpController";
    static constexpr const char* kPlacement = "power_up_hint_floating";
    static constexpr float kScaleSeconds = 0.25f, kFaceSeconds = 0.5f, kFaceOvershoot = 2;
    static constexpr float kDefaultExitMargin = 4;

    bool isPaused = false;
    bool isMoving = false;
    bool isCountIdle = false;
    bool isEnabled = false;
    float durationIdleCount = 0, durationOffStageCount = 0, durationInStageCount = 0;
    float speed = 0;
    engine::Vector3 originalScale{1, 1, 1};
    BlimpState state = BlimpState::OffStage;

    // Scene values.
    float speedOffScreen = 2.5f;
    float speedInScreen = 1.25f;
    int durationIdleMin = 3, durationIdleMax = 5;
    int durationOffStage = 180;
    int durationInStage = 30;
    float blimpPadding = 100;
    float yMovementMultiplier = 0.25f, xMovementMultiplier = 0.1f;
    float movementModifier = 5;
    float scaleMagnitude = 0.05f, scaleSpeed = 1;
    float startAtLevel = 2;
    engine::Ref<engine::Transform> blimp, scaler, blimpX;
    engine::Ref<engine::SpriteRenderer> iconReward, iconBlimp;
    engine::Ref<ClickableSprite> clickableBlimp;
    engine::Ref<Curve> curve;
    engine::Ref<engine::Text> textRewardAmount;
    std::shared_ptr<const RewardSO> reward;
    engine::Vector3 iconRewardOriginalScale{1, 1, 1}, blimpXOriginalPosition{}, rewardAmountOriginalPos{};

    // The size of the blimp sprite's bounds (world units).
    engine::Vector2 BlimpSize() const;
    // Hard, Premium and Vip levels, Normal ones from startAtLevel; never when the app hides it.
    bool IsEnabled() const;
    bool Interactable() const { return clickableBlimp && clickableBlimp->interactable; }
    void SetInteractable(bool value) {
        if (clickableBlimp) clickableBlimp->interactable = value;
    }
    void Rescale(float referenceMin, float referenceMax, float referenceValue);
    void SetState(BlimpState newState) { state = newState; }

    void Blimp_OnClick();
    void Blimp_OnVisible() { speed = speedInScreen; }
    void Blimp_OnInvisible() { speed = speedOffScreen; }
    void Pause();
    void Unpause();
    // Goes at once, wherever it is (the state stays).
    void ForceHide();
    // Off stage, the next visit a full wait away.
    void Restart();
    void SpawnHintCurrencyEffect(int amount, engine::Vector2 position);

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Vector3 GetTargetPosition(const engine::Camera& camera) const;
    engine::Vector3 GetOffScreenPosition(const engine::Camera& camera) const;
    engine::Vector3 GetOffStagePosition(const engine::Camera& camera) const;
    void Visit();
    void MoveOn();
    void Leave();
    void Move(engine::Vector3 from, engine::Vector3 to, std::function<void()> onComplete);
    void FaceTo(engine::Vector3 target);
    void ResetBlimpSettings();
    void BobAndBreathe();
    int RandomIdle() const;
    // The root's tweens, which the pause holds.
    engine::Tween Keep(engine::Tween tween);

    std::vector<engine::Tween> rootTweens_;
};

}  // namespace Sticker
