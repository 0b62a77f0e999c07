/*
 * Shows a reward over a dimmed overlay and ends in SpawnReward, which closes the popup, sends keys
 * to the counter and calls onHide. Without the double offer, ShowRoutine gets there by itself
 * after a delay; with it, the routine stops and a button decides. Decline finishes at once with
 * one copy, while a watched video claims the extra copies first and finishes later. The stored
 * reward is never multiplied itself: the multiplier travels beside it until SpawnReward clears it.
 */
#include "screens/RewardPopUp.h"

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/LevelScreens.h"
#include "app/UserData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/helpers/TweenPresets.h"

namespace Sticker::UI {

namespace {

void SetActive(engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

}  // namespace

void RewardPopUp::ReadFields(engine::FieldReader& fields) {
    fields.Read("showDurationInSecond", showDurationInSecond);
    fields.ReadRef("rewardItemTemplate", rewardItemTemplate);
    fields.ReadRef("rectRewardGroup", rectRewardGroup);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("buttonDouble", buttonDouble);
    fields.ReadRef("buttonDecline", buttonDecline);
    fields.ReadRef("imageShineEffect", imageShineEffect);
    fields.ReadRef("buttonClaimText", buttonClaimText);
}

void RewardPopUp::OnCreated() {
    // The overlay's scene alpha is the target of later fade-ins, so it is read here, before a fade
    // can change it.
    if (imageOverlay) overlayAlpha = imageOverlay->color.a;
    SetActive(rectRewardGroup.Get(), false);
    SetActive(buttonDouble.Get(), false);
    SetActive(buttonDecline.Get(), false);
    SetActive(imageOverlay.Get(), false);
    if (buttonDouble) buttonDouble->onClick.AddListener([this] { Double_OnClick(); }, this);
    if (buttonDecline) buttonDecline->onClick.AddListener([this] { Decline_OnClick(); }, this);
}

void RewardPopUp::OnRemoved() {
    if (buttonDouble) buttonDouble->onClick.RemoveAll(this);
    if (buttonDecline) buttonDecline->onClick.RemoveAll(this);
}

// Without the offer, the end comes only after a frame and a timed wait (1.5 + 0.25 s by default),
// which leaves the caller time to set onHide after this returns.
void RewardPopUp::AnimateShow(std::shared_ptr<const RewardSO> newReward, bool showDouble) {
    reward = std::move(newReward);
    StartRoutine(ShowRoutine(showDouble));
}

engine::Routine RewardPopUp::ShowRoutine(bool showDouble) {
    if (showDouble) {
        if (imageShineEffect) imageShineEffect->Play();
        for (engine::Button* button : {buttonDouble.Get(), buttonDecline.Get()}) {
            if (!button) continue;
            // HideButtons shrinks both buttons to zero and disables them, so a later showing has
            // to restore scale and interactivity.
            button->transform().SetLocalScale({1, 1, 1});
            button->gameObject().SetActive(true);
            button->SetInteractable(true);
        }
        const bool powerUp = dynamic_cast<const RewardPowerUpSO*>(reward.get()) != nullptr;
        if (buttonClaimText) buttonClaimText->text = TiravoFramework::LanguageManager::Instance().GetText(powerUp ? "Triple3x" : "Double");
    }
    if (reward) SetupReward(*reward, true);
    co_await engine::NextFrame{};
    if (imageOverlay) {
        imageOverlay->gameObject().SetActive(true);
        TweenPresets::FadeIn(*imageOverlay, overlayAlpha, kOverlayInSeconds).SetEase(engine::Ease::OutQuint);
    }
    if (rectRewardGroup) TweenPresets::ScaleIn(rectRewardGroup->transform(), kGroupInSeconds, 0);
    // With the offer on screen there is no timeout; the popup stays until a button leads to
    // SpawnReward.
    if (showDouble) co_return;
    co_await engine::WaitForSeconds{showDurationInSecond + kGroupInSeconds};
    SpawnReward(1);
}

void RewardPopUp::SetupReward(const RewardSO& shown, bool bounce) {
    if (!rectRewardGroup || !rewardItemTemplate) return;
    const auto cells = RewardPopUpItem::FillCells(rectRewardGroup->transform(), *rewardItemTemplate, shown);
    const bool bundle = dynamic_cast<const RewardBundleSO*>(&shown) != nullptr;
    for (RewardPopUpItem* cell : cells) {
        cell->gameObject().SetActive(true);
        if (!bounce || !bundle) continue;
        engine::Transform& t = cell->transform();
        engine::Ref<engine::Transform> ref(&t);
        // Bundle cells swell to 1.25 and settle back to 1, a quarter second each way. The Ref
        // covers a cell destroyed between the two tweens.
        engine::DOScale(t, kBounceScale, 0.25f).SetEase(engine::Ease::OutBack).SetUpdate(true).OnComplete([ref] {
            if (ref) engine::DOScale(*ref, 1, 0.25f).SetEase(engine::Ease::OutBack).SetUpdate(true);
        });
    }
}

void RewardPopUp::Double_OnClick() {
    AppController* app = AppController::Instance();
    if (!app || !reward) return;
    // The popup may be removed while the video plays, so the callback holds a Ref. It also checks
    // reward again, because SpawnReward clears it once the popup has finished.
    engine::Ref<RewardPopUp> self(this);
    app->ShowRewardedAd(kMultiplierPlacement, [self] {
        if (self && self->reward) {
            RewardPopUp& popup = *self;
            if (popup.imageShineEffect) popup.imageShineEffect->Stop();
            popup.HideButtons();
            DataUpLoading& flow = DataUpLoading::GetInstance();
            // The event is set before the claims and cleared after them, so that it is in place
            // while they run.
            flow.SetEvent(DataUpLoading::ConsumeOutputSource::sign_in, DataUpLoading::ConsumeOutputAction::video_get,
                          DataUpLoading::ConsumeOutputEventType::output);
            const int multiplier = dynamic_cast<const RewardPowerUpSO*>(popup.reward.get()) ? 3 : 2;
            // Starts at 1 because the popup counts one copy as already claimed: a power-up
            // (multiplier 3) is claimed twice more, anything else once.
            for (int i = 1; i < multiplier; ++i) popup.reward->Claim();
            // Only the cells get the multiplied copy. Storing it in reward would multiply twice,
            // since SpawnReward applies the multiplier again: 5 keys doubled would fly as 20
            // instead of 10.
            popup.SetupReward(*RewardSO::Multiply(*popup.reward, multiplier), false);
            flow.ClearEvent();
            popup.StartRoutine(popup.FinishAfter(popup.showDurationInSecond, multiplier));
        }
        return UserData::GetAccumulatedRewards(kMultiplierPlacement);
    });
}

// Interactivity goes first, so the buttons take no second press while they shrink; SpawnReward
// deactivates them later.
void RewardPopUp::HideButtons() {
    for (engine::Button* button : {buttonDouble.Get(), buttonDecline.Get()}) {
        if (!button) continue;
        button->SetInteractable(false);
        engine::DOScale(button->transform(), 0, kOutSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
}

engine::Routine RewardPopUp::FinishAfter(float seconds, int multiplier) {
    co_await engine::WaitForSeconds{seconds};
    SpawnReward(multiplier);
}

void RewardPopUp::SpawnReward(int multiplier) {
    SetActive(buttonDouble.Get(), false);
    SetActive(buttonDecline.Get(), false);
    SetActive(rectRewardGroup.Get(), false);
    if (imageOverlay) {
        engine::Ref<engine::Image> overlay = imageOverlay;
        // The fade outlasts this method, so the overlay is deactivated only when it completes,
        // after onHide has already run.
        TweenPresets::FadeOut(*imageOverlay, kOutSeconds).SetEase(engine::Ease::InQuint).OnComplete([overlay] {
            if (overlay) overlay->gameObject().SetActive(false);
        });
    }
    if (reward) {
        // The multiplied copy; the reward handed in keeps its amounts.
        const std::shared_ptr<RewardSO> granted = RewardSO::Multiply(*reward, multiplier);
        // Only key members fly to the counter, each with its multiplied amount; other kinds of
        // reward get no effect here.
        if (Sticker::KeyCurrencyUIController* keys = Sticker::KeyCurrencyUIController::Instance())
            for (const RewardSO* member : RewardPopUpItem::Members(*granted))
                if (dynamic_cast<const RewardKeySO*>(member)) keys->AddKeyWithCurrencyEffect(member->Amount(), {0, 0});
    }
    // Cleared before onHide, so a reward that the callback might set by reopening the popup is not
    // wiped.
    reward.reset();
    if (onHide) onHide();
}

}  // namespace Sticker::UI
