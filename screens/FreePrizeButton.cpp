/*
 * Shows the state of the free prize controller as one of three views: a progress bar towards the
 * next tier, a claim badge, or a countdown once tier 3 has been claimed. A change in the sticker
 * count restarts MoveBar, which glides the bar and then calls SetupProgressBar to choose the view.
 * A finished gift opening lays the bar out first and then takes the same path. The views swap
 * through scale tweens, so earlier tweens on a part are killed before new ones start.
 */
#include "screens/FreePrizeButton.h"

#include <algorithm>

#include "app/UserData.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/TweenSequences.h"
#include "screens/FreePrizePopupUIController.h"
#include "screens/SetActive.h"

namespace Sticker::UI {

namespace {
constexpr float kCountdownRefresh = 1;
}  // namespace

// The bar covers only the stretch between two tiers. If Tier1 were 10 and Tier2 25, tier 1 would
// start at 10 with a maximum of 15 + minValue, and 18 stickers would give 8 + minValue. The same
// minValue is added to the value and to the maximum, so the bar is full exactly at the next tier.
// Any tier other than 1 or 2 gets the first stretch.
FreePrizeButton::TierBar FreePrizeButton::TierBarOf(int tier) {
    switch (tier) {
        case 1: return {0, FreePrizeController::Tier2 - FreePrizeController::Tier1 + minValue, FreePrizeController::Tier1};
        case 2: return {0, FreePrizeController::Tier3 - FreePrizeController::Tier2 + minValue, FreePrizeController::Tier2};
        default: return {0, FreePrizeController::Tier1 + minValue, 0};
    }
}

void FreePrizeButton::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("countdownTimeButtonText", countdownTimeButtonText);
    fields.ReadRef("claimNotification", claimNotification);
    fields.ReadRef("rectIcon", rectIcon);
    fields.ReadRef("rectCountdown", rectCountdown);
    fields.ReadRef("rectClaimButton", rectClaimButton);
    fields.ReadRef("progressBar", progressBar);
}

void FreePrizeButton::OnStarted() {
    triggerPopupButton = engine::Ref<engine::Button>(gameObject().GetComponent<engine::Button>());
    if (triggerPopupButton) triggerPopupButton->onClick.AddListener([this] { ShowPopUp(); }, this);
    freePrizeController = engine::Ref<FreePrizeController>(FreePrizeController::Instance());
    // The tiers reached so far count before the bar is laid out, whichever of the button and the
    // popup starts first.
    if (freePrizeController) freePrizeController->CheckFreePrizeTier();
    stickerCount = UserData::GetStickerCount();
    // Stored before SetupProgressBar runs, so the first layout does not count as a change of tier
    // and the bar does not play its grow-in.
    currentTier = freePrizeController ? freePrizeController->GetClaimTier() : 0;
    TweenSequences::Clear(pulsateSequence);
    SetActive(rectCountdown, false);
    SetActive(rectClaimButton, false);
    SetupProgressBar();
    StartRoutine(RepeatCountdownText());
    UserData::onChangeStickerCount().Add([this] { UpdateProgressBar(); }, this);
    if (FreePrizePopupUIController* popup = FreePrizePopupUIController::Instance())
        popup->onFinishOpeningGift.Add([this] { UpdateAfterClaim(); }, this);
    listening_ = true;
    UpdateClaimButtonNotification();
}

void FreePrizeButton::OnRemoved() {
    TweenSequences::Clear(pulsateSequence);
    // Set at the end of OnStarted; a button removed before it started has no listeners to take
    // off.
    if (!listening_) return;
    UserData::onChangeStickerCount().RemoveAll(this);
    if (FreePrizePopupUIController* popup = FreePrizePopupUIController::Instance()) popup->onFinishOpeningGift.RemoveAll(this);
    if (triggerPopupButton) triggerPopupButton->onClick.RemoveAll(this);
}

void FreePrizeButton::ShowPopUp() {
    if (FreePrizePopupUIController* popup = FreePrizePopupUIController::Instance()) popup->ShowPopup();
}

void FreePrizeButton::SetCountdownTimeText() {
    if (countdownTimeButtonText && freePrizeController)
        countdownTimeButtonText->text = freePrizeController->CountdownTimeFormatted();
}

engine::Routine FreePrizeButton::RepeatCountdownText() {
    for (;;) {
        SetCountdownTimeText();
        co_await engine::WaitForSeconds{kCountdownRefresh};
    }
}

void FreePrizeButton::ScaleBar(float to) {
    if (!progressBar) return;
    engine::Transform& bar = progressBar->transform();
    engine::DOKill(bar);
    engine::DOScale(bar, to, kSeconds).SetEase(engine::Ease::OutBack);
}

void FreePrizeButton::SetupProgressBar() {
    FreePrizeController* prize = freePrizeController.Get();
    if (!prize) return;
    if (prize->HasClaimedTier3()) {
        // The flag is set only when the shrink completes, and from then on later calls leave the
        // countdown alone.
        if (isShowingTimer || !progressBar) return;
        engine::Ref<FreePrizeButton> self(this);
        engine::DOKill(progressBar->transform());
        engine::DOScale(progressBar->transform(), 0, kSeconds).SetEase(engine::Ease::OutBack).OnComplete([self] {
            FreePrizeButton* button = self.Get();
            if (!button) return;
            button->isShowingTimer = true;
            if (!button->rectCountdown) return;
            SetActive(button->rectCountdown, true);
            button->rectCountdown->transform().SetLocalScale(engine::Vector3(0, 0, 0));
            engine::DOScale(button->rectCountdown->transform(), 1, kSeconds).SetEase(engine::Ease::OutBack);
        });
        return;
    }
    const int tier = prize->GetClaimTier();
    const TierBar bar = TierBarOf(tier);
    tierStartValue = bar.tierStartValue;
    if (progressBar) {
        progressBar->minValue = bar.minValue;
        progressBar->maxValue = bar.maxValue;
    }
    // While a prize waits to be claimed, currentTier keeps its old value. The bar therefore grows
    // in for the new tier only after the claim, when this test first passes.
    if (!prize->CanClaimFreePrize() && tier != currentTier) {
        currentTier = tier;
        if (progressBar) {
            progressBar->transform().SetLocalScale(engine::Vector3(0, 0, 0));
            ScaleBar(1);
        }
        isShowingTimer = false;
        SetActive(rectCountdown, false);
    }
    // The bar shrinks away before the badge is asked for. If the badge is already up by then,
    // ShowClaimNotification returns without doing anything.
    if (prize->CanClaimFreePrize() && !isShowingClaimNotification && progressBar) {
        engine::Ref<FreePrizeButton> self(this);
        engine::DOKill(progressBar->transform());
        engine::DOScale(progressBar->transform(), 0, kSeconds).SetEase(engine::Ease::OutBack).OnComplete([self] {
            if (FreePrizeButton* button = self.Get()) button->ShowClaimNotification(true);
        });
    }
    if (progressBar) progressBar->SetValue(static_cast<float>(stickerCount - tierStartValue) + minValue);
}

void FreePrizeButton::UpdateProgressBar() {
    if (!gameObject().activeInHierarchy()) return;
    // Only one glide runs at a time; a second change in quick succession replaces the first, and
    // MoveBar reads the count afresh.
    StopRoutine(barRoutine_);
    barRoutine_ = StartRoutine(MoveBar());
}

engine::Routine FreePrizeButton::MoveBar() {
    stickerCount = UserData::GetStickerCount();
    // tierStartValue is still that of the last layout, so the bar first fills within the old
    // tier's range; SetupProgressBar switches the range after the glide.
    const float target = static_cast<float>(stickerCount - tierStartValue) + minValue;
    float t = 0;
    while (t < kSeconds) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
        if (progressBar) {
            const float value = progressBar->value();
            // Each step starts from the bar's current value, not from where the glide began, and
            // the share grows to 1. From 2 towards 10, shares of 0.25, 0.5, 0.75 and 1 give 4, 7,
            // 9.25 and 10. The clamp keeps a long last frame from overshooting.
            progressBar->SetValue(value + (target - value) * std::clamp(t / kSeconds, 0.0f, 1.0f));
        }
    }
    // This has to precede the notification update: the bar shrinks for a claim only while the
    // notification flag is clear, and the update below may set that flag one frame later.
    SetupProgressBar();
    UpdateClaimButtonNotification();
}

// The layout goes first so that MoveBar measures its target from the new tier's start.
void FreePrizeButton::UpdateAfterClaim() {
    SetupProgressBar();
    UpdateProgressBar();
}

engine::Routine FreePrizeButton::Delay_NextFrame(std::function<void()> callbackAction) {
    co_await engine::NextFrame{};
    if (callbackAction) callbackAction();
}

// Whether a prize can be claimed is read one frame after the call, so changes made later in the
// same frame still count.
void FreePrizeButton::UpdateClaimButtonNotification() {
    if (!gameObject().activeInHierarchy()) return;
    StartRoutine(Delay_NextFrame([this] {
        if (freePrizeController && freePrizeController->CanClaimFreePrize()) ShowClaimNotification(true);
        else HideClaimButtonNotification(true);
    }));
}

void FreePrizeButton::ShowClaimNotification(bool withAnim) {
    if (isShowingClaimNotification) return;
    isShowingClaimNotification = true;
    for (engine::GameObject* part : {claimNotification.Get(), rectClaimButton ? &rectClaimButton->gameObject() : nullptr}) {
        if (!part) continue;
        part->SetActive(true);
        if (!withAnim) continue;
        // A shrink begun by HideClaimButtonNotification may still be running and would deactivate
        // the part on completion, so it is killed before the part grows.
        engine::DOKill(part->transform());
        part->transform().SetLocalScale(engine::Vector3(0, 0, 0));
        engine::DOScale(part->transform(), 1, kSeconds).SetEase(engine::Ease::OutBack);
    }
}

void FreePrizeButton::HideClaimButtonNotification(bool withAnim) {
    if (!withAnim) {
        SetActive(claimNotification, false);
        isShowingClaimNotification = false;
        return;
    }
    engine::Ref<FreePrizeButton> self(this);
    if (claimNotification) {
        engine::DOKill(claimNotification->transform());
        engine::DOScale(claimNotification->transform(), 0, kSeconds).SetEase(engine::Ease::InBack).OnComplete([self] {
            if (FreePrizeButton* button = self.Get()) {
                SetActive(button->claimNotification, false);
                button->isShowingClaimNotification = false;
            }
        });
    } else {
        // With no notification object there is no shrink to wait for, so the flag is cleared at
        // once.
        isShowingClaimNotification = false;
    }
    if (rectClaimButton) {
        engine::Transform& badge = rectClaimButton->transform();
        engine::DOKill(badge);
        badge.SetLocalScale(engine::Vector3(0, 0, 0));
        // The callback holds a Ref to the badge's object, which may be destroyed before the tween
        // completes.
        engine::Ref<engine::GameObject> object(&rectClaimButton->gameObject());
        engine::DOScale(badge, 0, kSeconds).OnComplete([object] {
            if (engine::GameObject* o = object.Get()) o->SetActive(false);
        });
    }
}

// A call during a running pulse is ignored, so pulses do not stack; each one ends with the icon
// back at scale 1.
void FreePrizeButton::Pulsate() {
    if (pulsateSequence.IsActive() || !rectIcon) return;
    engine::Transform& icon = rectIcon->transform();
    engine::Sequence& pulse = TweenSequences::Initialize(pulsateSequence);
    pulse.Append(engine::DOScale(icon, kPulseScale, kSeconds).SetEase(engine::Ease::OutBack))
        .Append(engine::DOScale(icon, 1, kSeconds).SetEase(engine::Ease::OutBack));
}

}  // namespace Sticker::UI
