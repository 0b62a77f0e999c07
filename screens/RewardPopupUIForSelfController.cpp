/*
 * Shows a list of rewards in a popup and closes it once claimed. Init or InitReward stores the
 * list and fills the cells through Layout; OnStarted wires the claim button and calls
 * ShowWithAskMultiplier, which takes the level pause, scales the content in and starts the routine
 * that brings up the button. The click runs Hide, which scales the content out and then runs the
 * hide callback, the fly-in and the destruction. The show callback is read during OnStarted, so
 * InitReward has to come before it for that callback to run.
 */
#include "screens/RewardPopupUIForSelfController.h"

#include <string>
#include <utility>

#include "app/AppController.h"
#include "app/LevelScreens.h"
#include "app/LevelSession.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/helpers/TweenPresets.h"
#include "play/SoundController.h"
#include "screens/NoAdCardCurrencyUIController.h"
#include "screens/ShopProduct.h"

namespace Sticker::UI {

void RewardPopupUIForSelfController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("content", content);
    fields.ReadRef("overlayUI", overlayUI);
    fields.ReadRef("ClaimButton", ClaimButton);
    fields.ReadRefs("lessThreePrizeUI", lessThreePrizeUI);
    fields.ReadRefs("fourPrizeUI", fourPrizeUI);
    fields.ReadRefs("fivePrizeUI", fivePrizeUI);
    fields.ReadRef("lessThreeLayout", lessThreeLayout);
    fields.ReadRef("fourLayout", fourLayout);
    fields.ReadRef("fiveLayout", fiveLayout);
    RewardSO::ReadList(fields, "monthCardRewards", monthCardRewards);
}

void RewardPopupUIForSelfController::Init(const Kvt::RewardPack& product) {
    // Emptied first, so a product that is no ShopProduct, or one without rewards, leaves an empty
    // list and Layout fills no cell.
    rewards.clear();
    const auto* shopProduct = dynamic_cast<const ShopProduct*>(&product);
    // The month card flag is tested before the product's own rewards: such a product shows
    // monthCardRewards even if it has rewards set.
    if (shopProduct && shopProduct->isMonthCard) {
        rewards = monthCardRewards;
    } else if (shopProduct && shopProduct->rewards) {
        // A bundle is opened into its parts, so the layout goes by their number: a bundle of four
        // fills the four layout, while a single reward fills one cell.
        if (const auto* bundle = dynamic_cast<const RewardBundleSO*>(shopProduct->rewards.get())) rewards = bundle->rewards;
        else rewards.push_back(shopProduct->rewards);
    }
    Layout();
}

void RewardPopupUIForSelfController::InitReward(const Kvt::RewardList& list, Kvt::PopupAction show, Kvt::PopupAction hide) {
    rewards.assign(list.begin(), list.end());
    _showCallBack = std::move(show);
    _hideCallBack = std::move(hide);
    Layout();
}

void RewardPopupUIForSelfController::Layout() {
    const std::size_t n = rewards.size();
    if (n > static_cast<std::size_t>(kMaxShown)) {
        // Callers give at most five; there is no layout for more.
        for (std::size_t i = kMaxShown; i < n; ++i)
            engine::Log::Warning("RewardPopupUIForSelf: reward " + std::to_string(i + 1) + " of " + std::to_string(n) +
                                 " not shown (amount " + std::to_string(rewards[i] ? rewards[i]->Amount() : 0) + ")");
    }
    // Counts 0 to 3 fall to lessThreeLayout. With 7 rewards the loop above logs numbers 6 and 7,
    // five is true, and the fill below ends with the cells of fivePrizeUI.
    const bool four = n == 4, five = n >= 5;
    if (lessThreeLayout) lessThreeLayout->SetActive(!four && !five);
    if (fourLayout) fourLayout->SetActive(four);
    if (fiveLayout) fiveLayout->SetActive(five);
    const auto& cells = five ? fivePrizeUI : four ? fourPrizeUI : lessThreePrizeUI;
    for (std::size_t i = 0; i < n && i < cells.size(); ++i) {
        PopupPrizeUI* cell = cells[i].Get();
        if (!cell) continue;
        // A null entry keeps its cell, shown with no icon and amount 0, so later rewards stay at
        // their own index.
        if (const RewardSO* reward = rewards[i].get()) cell->Show(RewardPopupController::PopupIcon(*reward), reward->Amount());
        else cell->Show(nullptr, 0);
    }
}

void RewardPopupUIForSelfController::OnStarted() {
    // A popup that is not the current instance neither opens nor gets a listener.
    if (Instance() != this) return;
    if (ClaimButton) {
        imageShineEffect = engine::Ref<ImageShineEffect>(ClaimButton->gameObject().GetComponent<ImageShineEffect>());
        ClaimButton->onClick.AddListener([this] { Hide(); }, this);
        // Held off until ShowClaimButton turns it on after the delay.
        ClaimButton->SetInteractable(false);
    }
    if (overlayUI) overlayUI->gameObject().SetActive(false);
    ShowWithAskMultiplier();
}

void RewardPopupUIForSelfController::OnRemoved() {
    if (ClaimButton) ClaimButton->onClick.RemoveAll(this);
    // Destroyed some other way before its claim: the level it paused goes on all the same.
    pause_.Release();
    RewardPopup::OnRemoved();
}

void RewardPopupUIForSelfController::ShowWithAskMultiplier(std::function<void()> onBeforeShow, std::function<void()>) {
    if (_showCallBack) _showCallBack();
    pause_.Take(true);  // nothing without a level
    if (imageShineEffect) imageShineEffect->Play();
    // Set on every show, so a function put into OnHideComplete earlier is replaced by the fly-in.
    OnHideComplete = [this] { FlyIn(); };
    if (overlayUI) {
        overlayUI->color.a = kOverlayAlpha;
        overlayUI->gameObject().SetActive(true);
    }
    if (onBeforeShow) onBeforeShow();
    if (content) {
        content->gameObject().SetActive(true);
        TweenPresets::ScaleIn(content->transform(), kScaleSeconds, 0);
    }
    if (SoundController* sounds = SoundController::Instance()) sounds->PlayResultConfettiSFX();
    StartRoutine(ShowClaimButton());
}

engine::Routine RewardPopupUIForSelfController::ShowClaimButton() {
    const AppController* app = AppController::Instance();
    co_await engine::WaitForSeconds{app ? app->NoThanksDelay() : 1.5f};
    // Fetched after the wait, since the button can be gone by then. Its object has to start
    // inactive: an active one counts as already shown and ends the routine, which leaves it not
    // interactable, as OnStarted set it.
    engine::Button* button = ClaimButton.Get();
    if (!button || button->gameObject().activeSelf()) co_return;
    button->SetInteractable(true);
    button->gameObject().SetActive(true);
    TweenPresets::ScaleIn(button->transform(), kScaleSeconds, 0);
}

void RewardPopupUIForSelfController::Hide() {
    if (hiding_) return;  // one claim destroys the popup once
    hiding_ = true;
    // The popup can be removed while the scale-out runs, so the closing step holds a Ref and does
    // nothing if the popup is gone.
    engine::Ref<RewardPopupUIForSelfController> self(this);
    auto closed = [self] {
        RewardPopupUIForSelfController* popup = self.Get();
        if (!popup) return;
        if (popup->_hideCallBack) popup->_hideCallBack();
        if (popup->content) popup->content->gameObject().SetActive(false);
        if (popup->ClaimButton) popup->ClaimButton->SetInteractable(false);
        if (popup->overlayUI) popup->overlayUI->gameObject().SetActive(false);
        // Taken out of the member before it runs, so one assignment runs once. It comes before
        // Destroy because FlyIn reads the popup's rewards.
        if (std::function<void()> done = std::exchange(popup->OnHideComplete, {})) done();
        if (popup->imageShineEffect) popup->imageShineEffect->Stop();
        engine::Destroy(popup->gameObject());
        popup->pause_.Release();
    };
    if (content) TweenPresets::ScaleOut(content->transform(), kScaleSeconds).OnComplete(closed);
    else closed();
}

void RewardPopupUIForSelfController::Hide_Delay() { StartRoutine(HideAfter(kHideDelay)); }

engine::Routine RewardPopupUIForSelfController::HideAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Hide();
}

void RewardPopupUIForSelfController::FlyIn() const {
    const engine::Vector2 origin{0, 0};
    for (const auto& reward : rewards) {
        // The cast of a null entry gives null, so such entries are skipped, as are rewards of
        // other types, which have no flight here. A missing counter skips just its own rewards.
        if (dynamic_cast<const RewardKeySO*>(reward.get())) {
            if (auto* keys = Sticker::KeyCurrencyUIController::Instance()) keys->AddKeyWithCurrencyEffect(reward->Amount(), origin);
        } else if (dynamic_cast<const RewardNoAdSO*>(reward.get())) {
            if (auto* cards = NoAdCardCurrencyUIController::Instance()) cards->AddNoAdCardWithCurrencyEffect(reward->Amount(), origin);
        }
    }
}

}  // namespace Sticker::UI
