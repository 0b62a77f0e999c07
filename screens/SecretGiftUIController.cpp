/*
 * Runs a gift box on the level and the window it opens. The level's hooks, set in OnStarted, show
 * the box, check its age against the count of placed stickers and hide it on the win. A tap on the
 * box opens the window through a timed sequence and holds ad breaks and the blimp; closing it
 * releases them. A claim draws a power-up, asks for the rewarded ad, grants the reward in the ad's
 * callback, closes the window and hands over to the reward popup, whose end starts the icons'
 * flight. Box and window keep separate state: isSecretGiftShown for the one, windowOpen_ for the
 * other.
 */
#include "screens/SecretGiftUIController.h"

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/LevelScreens.h"
#include "app/UserData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/behaviours/ClickableSprite.h"
#include "foundation/framework/Utility.h"
#include "foundation/helpers/CameraUtils.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/helpers/TweenSequences.h"
#include "play/GameController.h"
#include "screens/BlimpController.h"
#include "screens/InGameUIController.h"
#include "screens/RewardPopupController.h"
#include "screens/SetActive.h"

namespace Sticker::UI {

namespace {

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

// A shake of the turn about the screen's normal (degrees), back where it was at the end.
engine::Tween ShakeTurn(engine::Transform& transform, float duration, float strength, int vibrato, float randomness) {
    engine::Transform* t = &transform;
    // Only the z angle is read, shaken and written back. The strength sits in z alone, so with
    // kShakeStrength the vector is {0, 0, 9} and x and y add nothing.
    return engine::detail::Own(
        engine::TweenSystem::Current().Shake([t] { return engine::Vector3(0, 0, t->localRotation().EulerZ()); },
                                             [t](engine::Vector3 e) { t->SetLocalEulerZ(e.z); }, duration,
                                             {0, 0, strength}, vibrato, randomness, false),
        engine::Ref<engine::Transform>(transform));
}

}  // namespace

void SecretGiftUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("secretGiftBox", secretGiftBox);
    fields.ReadRef("particleRay", particleRay);
    fields.ReadRef("secretGiftUICanvas", secretGiftUICanvas);
    fields.ReadRef("overlay", overlay);
    fields.ReadRef("rectBoard", rectBoard);
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("buttonClaim", buttonClaim);
    fields.ReadRef("buttonNoThanks", buttonNoThanks);
    fields.ReadRef("imageShineEffect", imageShineEffect);
    // An empty path leaves the field as it was. A reward that stays null is caught in Claimed,
    // which then grants nothing.
    auto reward = [&](const char* key, std::shared_ptr<const RewardSO>& field) {
        if (std::string path; (fields.Read(key, path), !path.empty())) field = RewardSO::Load(path);
    };
    reward("rewardCompass", rewardCompass);
    reward("rewardHint", rewardHint);
    reward("rewardClock", rewardClock);
}

void SecretGiftUIController::OnCreated() {
    SceneSingleton::OnCreated();
    // An instance that is not the current one stops here, without listeners; OnStarted and
    // OnRemoved make the same test.
    if (Instance() != this) return;
    isSecretGiftShown = false;
    SetActive(particleRay, false);
    SetActive(secretGiftBox, false);
    DeactivateUIElements();
    if (buttonClose) buttonClose->onClick.AddListener([this] { ButtonClose_OnClick(); }, this);
    // Declining and closing are the same step, so both buttons share one handler.
    if (buttonNoThanks) buttonNoThanks->onClick.AddListener([this] { ButtonClose_OnClick(); }, this);
    if (buttonClaim) buttonClaim->onClick.AddListener([this] { ButtonClaim_OnClick(); }, this);
    // Taps on the box come from the ClickableSprite on its object; without that component the
    // window cannot be opened by a tap.
    if (secretGiftBox)
        if (auto* clickable = secretGiftBox->GetComponent<ClickableSprite>())
            clickable->onClick.AddListener([this] { SecretGiftBox_OnClick(); }, this);
}

void SecretGiftUIController::OnStarted() {
    if (Instance() != this) return;
    // The placement and the win reach the box through the level's hooks.
    GameController* level = GameController::Instance();
    if (!level) return;
    // The hooks are stored in the level, which may outlive this controller, so each one holds a
    // Ref and does nothing once the controller is gone.
    engine::Ref<SecretGiftUIController> self(this);
    level->giftHooks.showSecretGift = [self](engine::Vector3 at, engine::Vector2 size, int count) {
        if (self) self->ShowSecretGift(at, size, count);
    };
    level->giftHooks.checkSecretGift = [self](int count) {
        if (self) self->CheckSecretGift(count);
    };
    // Set only when the hook is still empty, so a handler that is already there stays in place.
    if (!level->endHooks.hideSecretGift)
        level->endHooks.hideSecretGift = [self] {
            if (self) self->HideSecretGift(true);
        };
}

void SecretGiftUIController::OnRemoved() {
    if (Instance() == this) {
        // Hidden without animation, so that no new scale-out is started on a box that is being
        // taken down. The tween and the three sequences are stopped next, before the listeners go.
        HideSecretGift(false);
        if (secretGiftBox) engine::DOKill(secretGiftBox->transform());
        TweenSequences::Clear(sequence);
        TweenSequences::Clear(shakeSequence);
        TweenSequences::Clear(uiSequence);
        for (auto* button : {&buttonClose, &buttonNoThanks, &buttonClaim})
            if (*button) (*button)->onClick.RemoveAll(this);
        if (secretGiftBox)
            if (auto* clickable = secretGiftBox->GetComponent<ClickableSprite>()) clickable->onClick.RemoveAll(this);
    }
    SceneSingleton::OnRemoved();
}

// ---- the box

void SecretGiftUIController::ShowSecretGift(engine::Vector3 stickerPosition, engine::Vector2, int placedStickersCount) {
    // The win hides the box before the last placement's sequence comes here.
    if (const GameController* level = GameController::Instance(); level && level->HasSimulationCompleted) return;
    if (!secretGiftBox) return;
    isSecretGiftShown = true;
    // The base for CheckSecretGift: a box that comes at count 7 stays through count 16 and goes at
    // 17.
    lastPlacedStickersCount = placedStickersCount;
    engine::Transform& box = secretGiftBox->transform();
    // Ends tweens still running on the box, such as the scale-out of an animated hide, before
    // position, turn and scale are set afresh.
    engine::DOKill(box);
    const engine::Vector3 at{stickerPosition.x, stickerPosition.y, 0};
    box.SetPosition(at);
    box.SetLocalRotation({});
    // Starts at half size, 0.375, and the sequence below grows it to 0.75 while it jumps.
    box.SetLocalScale(engine::Vector3::One() * (kBoxScale / 2));
    secretGiftBox->SetActive(true);

    engine::Ref<engine::ParticleSystem> rays = particleRay;
    TweenSequences::Initialize(sequence)
        .InsertCallback(0, [rays] { SetActive(rays, true); })
        .Insert(0, engine::DOJump(box, at, kJumpPower, 1, kJumpSeconds).SetEase(engine::Ease::Linear))
        .Insert(0, engine::DOScale(box, kBoxScale, kJumpSeconds).SetEase(engine::Ease::Linear));
    engine::Ref<engine::Transform> boxRef(box);
    TweenSequences::Loop(shakeSequence)
        .Insert(kShakeAt, ShakeTurn(box, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness))
        .InsertCallback(kWiggleCycle, [boxRef] {
            if (boxRef) engine::DOKill(*boxRef, true);
        });
}

void SecretGiftUIController::CheckSecretGift(int placedStickersCount) {
    // The flag is tested first because a hide resets the count to 0, and without the flag any
    // count from 10 up would match.
    if (isSecretGiftShown && placedStickersCount >= lastPlacedStickersCount + placedStickersCountInterval) HideSecretGift(false);
}

void SecretGiftUIController::HideSecretGift(bool withAnim) {
    // The state is reset before the animation, so a tap during the scale-out is ignored by
    // SecretGiftBox_OnClick and CheckSecretGift does not hide the box again.
    lastPlacedStickersCount = 0;
    isSecretGiftShown = false;
    if (!secretGiftBox) return;
    if (!withAnim) {
        secretGiftBox->SetActive(false);
        return;
    }
    engine::Ref<engine::GameObject> box = secretGiftBox;
    TweenPresets::ScaleOut(secretGiftBox->transform(), kBoxOutSeconds).OnComplete([box] {
        if (box) box->SetActive(false);
    });
}

void SecretGiftUIController::SecretGiftBox_OnClick() {
    const GameController* level = GameController::Instance();
    // No window after the win or while a nested book is open. A missing level does not block the
    // tap.
    if (!isSecretGiftShown || (level && (level->HasSimulationCompleted || level->CurrentNestedBook()))) return;
    ShowSecretGiftUI();
}

// ---- the window

void SecretGiftUIController::DeactivateUIElements() {
    // Covers the claim button, board and canvas only. The overlay and buttonNoThanks are switched
    // by ShowSecretGiftUI, and the overlay again by HideSecretGiftUI.
    SetInteractable(buttonClaim, false);
    SetActive(buttonClaim, false);
    SetActive(rectBoard, false);
    SetActive(secretGiftUICanvas, false);
}

void SecretGiftUIController::ShowSecretGiftUI() {
    DeactivateUIElements();
    // Marks the pauses below as held. HideSecretGiftUI does its work only while this is set, so
    // each opening is matched by one closing.
    windowOpen_ = true;
    if (AdBreakUIController* adBreak = AdBreakUIController::Instance()) adBreak->Pause();
    if (BlimpController* blimp = BlimpController::Instance()) blimp->Pause();
    SetInteractable(buttonNoThanks, false);
    SetActive(buttonNoThanks, false);
    if (overlay) overlay->SetActive(true);

    engine::Ref<SecretGiftUIController> self(this);
    engine::Sequence& ui = TweenSequences::Initialize(uiSequence);
    // The box leaves as the window opens, so closing the window without a claim does not bring it
    // back.
    ui.InsertCallback(0, [self] {
        if (self) self->HideSecretGift(false);
    });
    if (rectBoard) {
        // The objects are switched on when the tween starts, but the claim button takes clicks
        // only once the board has its full size.
        engine::Tween boardIn = TweenPresets::ScaleIn(rectBoard->transform(), kBoardInSeconds, 0)
                                    .OnStart([self] {
                                        if (!self) return;
                                        SetActive(self->secretGiftUICanvas, true);
                                        SetActive(self->rectBoard, true);
                                        SetActive(self->buttonClaim, true);
                                    })
                                    .OnComplete([self] {
                                        if (!self) return;
                                        SetInteractable(self->buttonClaim, true);
                                        if (self->imageShineEffect) self->imageShineEffect->Play();
                                    });
        ui.Insert(0, boardIn);
    }
    if (buttonNoThanks) {
        const AppController* app = AppController::Instance();
        // The delay counts from the end of the board's entry. With no app controller the decline
        // button appears at 0.25 + 1.5 = 1.75 seconds and takes clicks at 2.0, after its own
        // scale-in.
        const float at = kBoardInSeconds + (app ? app->NoThanksDelay() : 1.5f);
        engine::Tween declineIn = TweenPresets::ScaleIn(buttonNoThanks->transform(), kButtonInSeconds, 0)
                                      .OnStart([self] {
                                          if (self) SetActive(self->buttonNoThanks, true);
                                      })
                                      .OnComplete([self] {
                                          if (self) SetInteractable(self->buttonNoThanks, true);
                                      });
        ui.Insert(at, declineIn);
    }
}

void SecretGiftUIController::HideSecretGiftUI(std::function<void()> onComplete) {
    // A second call, such as another click on close during the scale-out, returns here, so the ad
    // break and the blimp are not released twice.
    if (!windowOpen_) return;
    windowOpen_ = false;
    // Stops the opening sequence, or a window closed early would still get its decline button when
    // that tween came due.
    TweenSequences::Clear(uiSequence);
    if (overlay) overlay->SetActive(false);
    engine::Ref<SecretGiftUIController> self(this);
    auto closed = [self, onComplete = std::move(onComplete)] {
        if (!self) return;
        self->DeactivateUIElements();
        if (AdBreakUIController* adBreak = AdBreakUIController::Instance()) adBreak->Unpause();
        // A popup that paused the level in the meantime keeps the blimp held until it resumes play.
        const GameController* level = GameController::Instance();
        if (BlimpController* blimp = BlimpController::Instance(); blimp && !(level && level->IsGamePaused())) blimp->Unpause();
        if (onComplete) onComplete();
    };
    // Without a board there is no tween to wait for, so the closing step runs at once.
    if (!rectBoard) {
        closed();
        return;
    }
    TweenPresets::ScaleOut(rectBoard->transform(), kBoardOutSeconds)
        .OnStart([self] {
            if (self && self->imageShineEffect) self->imageShineEffect->Stop();
        })
        .OnComplete(closed);
}

// ---- the claim

PowerupType SecretGiftUIController::GetRandomPowerupType(double r) {
    // The bounds are exclusive: 0.33 itself gives the clock and 0.66 the hint. For r from 0 up to
    // 1 the hint's range is 0.34 wide, the other two 0.33 each.
    if (r < 0.33) return PowerupType::Compass;
    if (r < 0.66) return PowerupType::Clock;
    return PowerupType::Hint;
}

std::shared_ptr<const RewardSO> SecretGiftUIController::GetRewardBasedOnPowerupType(PowerupType type) const {
    switch (type) {
    case PowerupType::Compass: return rewardCompass;
    // The default returns the hint's reward for Hint and for every type not named here.
    case PowerupType::Clock: return rewardClock;
    default: return rewardHint;
    }
}

void SecretGiftUIController::ButtonClaim_OnClick() {
    AppController* app = AppController::Instance();
    if (!app) return;
    // Drawn before the ad is asked for, so the callback carries a fixed type and reward. The
    // window is not closed here: that is left to Claimed, and if the callback does not run it
    // stays open for another try or a decline.
    const PowerupType type = GetRandomPowerupType(TiravoFramework::Utility::Random::GetRandomDouble());
    std::shared_ptr<const RewardSO> reward = GetRewardBasedOnPowerupType(type);
    engine::Ref<SecretGiftUIController> self(this);
    app->ShowRewardedAd(kPlacement, [self, type, reward] {
        if (self) self->Claimed(type, reward);
        // Read after Claimed, so the grant made there comes before this value is fetched.
        return UserData::GetAccumulatedRewards(kPlacement);
    });
}

void SecretGiftUIController::Claimed(PowerupType type, std::shared_ptr<const RewardSO> reward) {
    if (!reward) {
        engine::Log::Warning("SecretGiftUIController: no reward for the drawn power-up; nothing granted");
        HideSecretGiftUI(nullptr);
        return;
    }
    DataUpLoading& flow = DataUpLoading::GetInstance();
    // The event is set just around Claim and cleared right after it, so that later changes are not
    // reported under the gift box.
    flow.SetEvent(DataUpLoading::ConsumeOutputSource::game_giftbox, DataUpLoading::ConsumeOutputAction::video_get,
                  DataUpLoading::ConsumeOutputEventType::output);
    reward->Claim();
    flow.ClearEvent();
    if (AdBreakUIController* adBreak = AdBreakUIController::Instance()) adBreak->Reset();
    HideSecretGiftUI(nullptr);
    RewardPopupController* popup = RewardPopupController::Instance();
    if (!popup) {
        // With no popup there is no offer to multiply, so the base amount flies at once.
        SpawnCurrencyEffect(type, reward->Amount(), {});
        return;
    }
    engine::Ref<SecretGiftUIController> self(this);
    // The base amount is granted by now; the popup's last callback only picks how many icons fly.
    // Without the multiplier the factor is 1 and the amount goes through Multiplied with that.
    const int amount = reward->Amount();
    popup->ShowWithAskMultiplier(kPlacement, RewardPopupController::kDefaultMultiplier, SecretGiftRewardPopupController::Instance(),
                                 nullptr,
                                 [self, type, amount](bool multiplied) {
                                     if (self) self->SpawnCurrencyEffect(type, RewardPopupController::Multiplied(amount, multiplied ? RewardPopupController::kDefaultMultiplier : 1), {});
                                 },
                                 {reward});
}

void SecretGiftUIController::SpawnCurrencyEffect(PowerupType type, int amount, engine::Vector2) {
    // Only these three types have a flight from the box.
    if (type != PowerupType::Compass && type != PowerupType::Hint && type != PowerupType::Clock) return;
    InGameUIController* hud = InGameUIController::Instance();
    const engine::Camera* camera = engine::Camera::main();
    // Each of these is needed for the flight. Leaving here costs only the animation, since Claimed
    // has granted the reward before.
    if (!hud || !hud->powerupFlyIn || !camera || !secretGiftBox) return;
    // The box is hidden by this time, but its transform still holds the slot's position, which is
    // converted for the HUD's canvas.
    const engine::Vector2 from = CameraUtils::ConvertToScreenPoint(*camera, secretGiftBox->transform().position(), hud->Canvas());
    hud->powerupFlyIn(type, from, amount, {});
}

}  // namespace Sticker::UI
