/*
 * Runs a prize popup from opening to close, with two ways in: one offers a multiplier for an
 * advertisement, the other multiplies straight away and closes on a timer. Both build the cells
 * from the prize list, and both end in Hide, which scales the content out before FinishHide resets
 * the state and reports to the caller. The showing_ and closing_ flags decide whether a late
 * advertisement reward or a second close still counts. The multiply button reaches the popup
 * through a claim object, which calls RunMultiplierClaim.
 */
#include "screens/RewardPopupController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/AppController.h"
#include "app/GeneralManager.h"
#include "app/UserData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/helpers/TweenPresets.h"
#include "play/GameController.h"
#include "play/ui/ImageShineEffect.h"

namespace Sticker::UI {

namespace {

void SetActive(const auto& ref, bool active) {
    if (ref) ref->gameObject().SetActive(active);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

// Brings a 64-bit result back into int range: 1500000000 times 3 is 4500000000, which becomes
// 2147483647 rather than wrapping.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string Times(int quantity) { return "x" + std::to_string(quantity); }

}  // namespace

// ---- the prize cell

void PopupPrizeUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("quantityText", quantityText);
    fields.ReadRef("prizeImage", prizeImage);
}

void PopupPrizeUI::Show(const engine::SpritePtr& prizeSprite, int quantity) {
    gameObject().SetActive(true);
    if (prizeImage) {
        prizeImage->sprite = prizeSprite;
        // Without a sprite the image keeps its present size, as there is no native size to take.
        if (prizeSprite) prizeImage->SetNativeSize();
    }
    if (!quantityText) return;
    quantityText->gameObject().SetActive(quantity != 0);
    quantityText->text = Times(quantity);
}

// Does not switch the label back on if Show hid it for a quantity of 0; a multiplied 0 is still 0,
// so the label rightly stays hidden.
void PopupPrizeUI::UpdateQuantity(int quantity) {
    if (!quantityText) return;
    quantityText->text = Times(quantity);
    TweenPresets::ScaleIn(quantityText->transform(), kScaleInSeconds, 0);
}

void PopupPrizeUI::Hide() { gameObject().SetActive(false); }

// ---- the popup

void RewardPopupController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("canvas", canvas);
    fields.ReadRef("content", content);
    fields.ReadRef("rewardListParent", rewardListParent);
    fields.ReadRef("popupPrizeItem", popupPrizeItem);
    fields.ReadRef("doubleClaimButton", doubleClaimButton);
    fields.ReadRef("noThanksButton", noThanksButton);
    fields.ReadRef("claimButtonText", claimButtonText);
    fields.ReadRef("overlayUI", overlayUI);
}

void RewardPopupController::OnCreated() {
    SceneSingleton::OnCreated();
    // An instance that is not the registered singleton stops here, with no listeners added and no
    // scene objects changed.
    if (Instance() != this) return;
    // Done at creation rather than on the first frame, so an opening in the same frame keeps its set-up.
    if (doubleClaimButton) imageShineEffect = doubleClaimButton->gameObject().GetComponent<Sticker::ImageShineEffect>();
    if (noThanksButton) noThanksButton->onClick.AddListener([this] { Hide(); }, this);
    // Both buttons start dead to taps; the end of their scale-in enables them, so a half-grown
    // button cannot be pressed.
    SetInteractable(doubleClaimButton, false);
    SetInteractable(noThanksButton, false);
    // Taken before SetCanvasSortOrder changes it, as this is the value ResetCanvasSettings goes
    // back to.
    if (canvas) initialCanvasSortingOrder = canvas->sortingOrder;
    SetActive(overlayUI, false);
}

void RewardPopupController::OnRemoved() {
    if (noThanksButton) noThanksButton->onClick.RemoveAll(this);
    // The claim's listener was added with the claim as its owner, so it has to be removed by that
    // pointer and not by this.
    if (doubleClaimButton && rewardPopupDoubleClaim) doubleClaimButton->onClick.RemoveAll(rewardPopupDoubleClaim);
    SceneSingleton::OnRemoved();
}

int RewardPopupController::Multiplied(int amount, int multiplier) {
    return ClampToInt(static_cast<std::int64_t>(amount) * multiplier);
}

// The Chinese picture needs both a Chinese system and a name set on the reward; otherwise the
// general one is used. Show accepts the null returned for an empty name.
engine::SpritePtr RewardPopupController::PopupIcon(const RewardSO& reward) {
    const std::string& name =
        !reward.IconRewardPopUpCh().empty() && GeneralManager::CheckIsChinese() ? reward.IconRewardPopUpCh() : reward.IconRewardPopUp();
    return name.empty() ? nullptr : engine::Sprite::Load(name);
}

void RewardPopupController::ShowWithAskMultiplier(std::string_view placementName, int multiplier, IRewardPopupMultiplyClaim* claim,
                                                  std::function<void()> onBeforeShow, HideCallback onHideComplete,
                                                  Rewards prizeItems) {
    levelPause_.Take(true);
    if (imageShineEffect) imageShineEffect->Play();
    rewardMultiplier = multiplier;
    // Only this opening's claim answers the multiply button.
    if (doubleClaimButton && rewardPopupDoubleClaim) doubleClaimButton->onClick.RemoveAll(rewardPopupDoubleClaim);
    rewardPopupDoubleClaim = claim;
    placement = std::string(placementName);
    OnHideComplete = std::move(onHideComplete);
    isClaimWithMultiplier = false;
    showing_ = true;
    closing_ = false;
    // The popup does not own the claim. The listener holds its raw pointer, so the claim must live
    // until the listener is removed, by FinishHide, by OnRemoved or by the next opening.
    if (doubleClaimButton && claim) doubleClaimButton->onClick.AddListener([claim] { claim->ButtonMultiplier_OnClick(); }, claim);

    // There are captions for 3 and 2 alone; with another multiplier the button keeps the text it
    // already had.
    if (claimButtonText) {
        if (multiplier == 3) claimButtonText->text = TiravoFramework::LanguageManager::Instance().GetText("Triple3x");
        else if (multiplier == 2) claimButtonText->text = TiravoFramework::LanguageManager::Instance().GetText("Double");
    }
    // The cells exist before onBeforeShow runs, so that callback can already work with the prizes
    // on show.
    InitializePrizeItems(std::move(prizeItems));
    ShowOverlay();
    if (onBeforeShow) onBeforeShow();
    if (content) {
        content->gameObject().SetActive(true);
        TweenPresets::ScaleIn(content->transform(), kScaleInSeconds, 0);
    }
    SetActive(noThanksButton, false);
    if (doubleClaimButton) {
        doubleClaimButton->gameObject().SetActive(false);
        doubleClaimButton->gameObject().SetActive(true);
        // The tween's callback holds a Ref to the button rather than the popup, so it does nothing
        // if the button is gone by the time the tween ends.
        engine::Ref<engine::Button> button = doubleClaimButton;
        TweenPresets::ScaleIn(doubleClaimButton->transform(), kScaleInSeconds, 0).OnComplete([button] { SetInteractable(button, true); });
    }
    // Timers from an earlier opening must not run on: an old Hide_Delay would close this one
    // early.
    StopRoutine(noThanksRoutine);
    StopRoutine(hideRoutine);
    noThanksRoutine = StartRoutine(ShowNothanksRVTextScaleIn());
}

// Brings in the decline button late, after the app's delay, or after 1.5 seconds when there is no
// AppController. Hide and OnCompleteShowRewardedAd stop this routine, so the button does not turn
// up on a popup that is on its way out.
engine::Routine RewardPopupController::ShowNothanksRVTextScaleIn() {
    const AppController* app = AppController::Instance();
    co_await engine::WaitForSeconds{app ? app->NoThanksDelay() : 1.5f};
    if (!noThanksButton) co_return;
    noThanksButton->gameObject().SetActive(true);
    engine::Ref<engine::Button> button = noThanksButton;
    TweenPresets::ScaleIn(noThanksButton->transform(), kScaleInSeconds, 0).OnComplete([button] { SetInteractable(button, true); });
}

void RewardPopupController::ShowOverlay() {
    if (!overlayUI) return;
    overlayUI->gameObject().SetActive(true);
    overlayUI->color.a = kOverlayAlpha;
}

// Makes a cell for null rewards too, blank and without a label, because cells_[i] has to match
// rewards[i] when the quantities are multiplied. Without a template or a list parent, rewards is
// still replaced but cells_ stays empty.
void RewardPopupController::InitializePrizeItems(Rewards items) {
    rewards = std::move(items);
    DestroyAllPrizeItemsUI();
    if (!popupPrizeItem || !rewardListParent) return;
    for (const auto& reward : rewards) {
        PopupPrizeUI& cell = engine::Instantiate(*popupPrizeItem, &rewardListParent->transform());
        cells_.emplace_back(cell);
        if (reward) cell.Show(PopupIcon(*reward), reward->Amount());
        else cell.Show(nullptr, 0);
    }
}

void RewardPopupController::DestroyAllPrizeItemsUI() {
    cells_.clear();
    if (!rewardListParent) return;
    engine::Transform& list = rewardListParent->transform();
    // Going from the last child down keeps the remaining indices valid, whether a destroyed child
    // leaves the list at once or later.
    for (int i = list.childCount() - 1; i >= 0; --i) engine::Destroy(list.GetChild(i).gameObject());
}

void RewardPopupController::OnCompleteShowRewardedAd() {
    // An advertisement that rewards after the popup was declined multiplies nothing.
    if (!showing_ || closing_) return;
    // FinishHide hands this flag to the hide callback, which is how the reward path learns that
    // the prize was multiplied.
    isClaimWithMultiplier = true;
    StopRoutine(noThanksRoutine);
    // Both buttons are put at full size before scaling out, since a scale-in may have been cut
    // short or, for the decline button, not yet begun. They are disabled first so that no tap
    // lands while they shrink.
    for (const auto* button : {&noThanksButton, &doubleClaimButton}) {
        if (!*button) continue;
        (*button)->gameObject().SetActive(true);
        (*button)->transform().SetLocalScale({1, 1, 1});
        (*button)->SetInteractable(false);
        TweenPresets::ScaleOutDeactivate((*button)->transform(), kScaleOutSeconds);
    }
    UpdatePrizeItemsQuantityOnMultiplierClaim(rewardMultiplier);
    // The wait leaves the new quantities on view before the popup closes.
    hideRoutine = StartRoutine(Hide_Delay());
}

// Shows the multiplied total but grants only what lies above the base amount, which the reward
// path has already given. For an amount of 2 and a multiplier of 3 the label reads x6 and 4 are
// added. Rewards that are neither power-ups nor keys change their label and grant nothing here.
void RewardPopupController::UpdatePrizeItemsQuantityOnMultiplierClaim(int multiplier) {
    for (std::size_t i = 0; i < cells_.size() && i < rewards.size(); ++i) {
        PopupPrizeUI* cell = cells_[i].Get();
        const RewardSO* reward = rewards[i].get();
        if (!cell || !reward) continue;
        // Amounts come from reward data: the product and the difference are kept within range.
        const int total = Multiplied(reward->Amount(), multiplier);
        cell->UpdateQuantity(total);
        TweenPresets::ScaleIn(cell->transform(), PopupPrizeUI::kScaleInSeconds, 0);
        const int extra = ClampToInt(static_cast<std::int64_t>(total) - reward->Amount());
        if (const auto* powerUp = dynamic_cast<const RewardPowerUpSO*>(reward)) UserData::AddPowerup(powerUp->Type(), extra);
        else if (dynamic_cast<const RewardKeySO*>(reward)) UserData::AddKeys(extra, false, true);
    }
    // RunMultiplierClaim sets the event before this runs; clearing it after the loop keeps it in
    // place for all the grants.
    DataUpLoading::GetInstance().ClearEvent();
}

engine::Routine RewardPopupController::Hide_Delay() {
    co_await engine::WaitForSeconds{kHideDelay};
    Hide();
}

void RewardPopupController::Hide() {
    if (!showing_ || closing_) return;
    // Set before the tween starts, so a second tap or the Hide_Delay timer cannot begin another
    // close while the content is still shrinking.
    closing_ = true;
    StopRoutine(noThanksRoutine);
    if (!content) {
        FinishHide();
        return;
    }
    // The popup may be destroyed during the tween; the Ref lets the callback notice that.
    engine::Ref<RewardPopupController> self(this);
    TweenPresets::ScaleOut(content->transform(), kScaleOutSeconds).OnComplete([self] {
        if (self) self->FinishHide();
    });
}

// Puts the popup back to its closed state. The rewards list is left as it was, so ShownRewards
// still returns the last prizes after closing.
void RewardPopupController::FinishHide() {
    SetActive(content, false);
    SetInteractable(doubleClaimButton, false);
    SetInteractable(noThanksButton, false);
    SetActive(overlayUI, false);
    DestroyAllPrizeItemsUI();
    // The callback and the flag are copied out first, because the reset below wipes both before
    // the callback is called. The member is then set to nullptr explicitly, as a moved-from
    // std::function is not guaranteed to be empty.
    HideCallback callback = std::move(OnHideComplete);
    const bool multiplied = isClaimWithMultiplier;
    OnHideComplete = nullptr;
    isClaimWithMultiplier = false;
    placement.clear();
    if (imageShineEffect) imageShineEffect->Stop();
    if (doubleClaimButton && rewardPopupDoubleClaim) doubleClaimButton->onClick.RemoveAll(rewardPopupDoubleClaim);
    rewardPopupDoubleClaim = nullptr;
    showing_ = false;
    closing_ = false;
    // Released before the callback, so that a popup reopened from there takes a pause of its own.
    levelPause_.Release();
    rewardMultiplier = kDefaultMultiplier;
    // Last, so that a path may open the popup again from its callback.
    if (callback) callback(multiplied);
}

// Takes no multiplier: the stored rewardMultiplier applies, which is kDefaultMultiplier after each
// finished close, so an amount of 2 shows as x6. The extra part is granted before onBeforeShow
// runs and before the content appears.
void RewardPopupController::ShowAutoDouble(std::string_view placementName, std::function<void()> onBeforeShow,
                                           HideCallback onHideComplete, Rewards prizeItems) {
    levelPause_.Take(false);
    placement = std::string(placementName);
    OnHideComplete = std::move(onHideComplete);
    isClaimWithMultiplier = false;
    showing_ = true;
    closing_ = false;
    InitializePrizeItems(std::move(prizeItems));
    ShowOverlay();
    UpdatePrizeItemsQuantityOnMultiplierClaim(rewardMultiplier);
    if (onBeforeShow) onBeforeShow();
    if (content) {
        content->gameObject().SetActive(true);
        TweenPresets::ScaleIn(content->transform(), kScaleInSeconds, 0);
    }
    SetActive(doubleClaimButton, false);
    SetActive(noThanksButton, false);
    // Restarts the closing timer, so this opening gets its full kHideDelay.
    StopRoutine(hideRoutine);
    hideRoutine = StartRoutine(Hide_Delay());
}

void RewardPopupController::SetCanvasSortOrder(int order) {
    if (canvas) canvas->sortingOrder = order;
}

void RewardPopupController::ResetCanvasSettings() { SetCanvasSortOrder(initialCanvasSortingOrder); }

// ---- the claims

namespace detail {

// Does nothing without a popup or an AppController.
void RunMultiplierClaim(RewardPopupController* popup, DataUpLoading::ConsumeOutputSource source) {
    AppController* app = AppController::Instance();
    if (!popup || !app) return;
    // Built before the advertisement starts and captured by value, because FinishHide clears the
    // popup's placement. A placement of "giftbox" asks for "giftbox_multiplier".
    const std::string adPlacement = popup->Placement() + "_multiplier";
    engine::Ref<RewardPopupController> ref(popup);
    app->ShowRewardedAd(adPlacement, [ref, source, adPlacement] {
        // The event has to be set before the popup is told, since OnCompleteShowRewardedAd grants
        // the extra prizes within that call. If the popup is gone by then, that step is skipped
        // and the accumulated rewards are still returned.
        DataUpLoading::GetInstance().SetEvent(source, DataUpLoading::ConsumeOutputAction::video_get,
                                              DataUpLoading::ConsumeOutputEventType::output);
        if (ref) ref->OnCompleteShowRewardedAd();
        return UserData::GetAccumulatedRewards(adPlacement);
    });
}

}  // namespace detail

}  // namespace Sticker::UI
