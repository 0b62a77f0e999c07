/*
 * Shows the daily rewards as a strip of items in a pop-up and pays out the current day, the same
 * day doubled after an advertisement, or a missed day after one. OnStarted fills the strip from
 * the controller's reward list, and AnimateShow sets the buttons and item states before it plays
 * the opening. A claim finds the reward by its index, books it with DailyRewardController, shows
 * it in the reward overlay and marks the item as Deselected. Items count days from 1, while the
 * controller and the page use indexes from 0.
 */
#include "menus/DailyRewardUIController.h"

#include <string>
#include <utility>

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/GeneralManager.h"
#include "app/RewardPopUpView.h"
#include "app/UserData.h"
#include "app/meta/DailyRewardController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/helpers/TweenSequences.h"
#include "menus/SceneFields.h"

namespace Sticker {

namespace {
using SceneFields::ReadMaterial;
using SceneFields::ReadSprite;
std::string Text(std::string_view key) { return TiravoFramework::LanguageManager::Instance().GetText(key); }
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
// Asked for at each use and not kept, so callers have to handle null; the error is already logged
// here.
DailyRewardController* Rules() {
    DailyRewardController* rules = DailyRewardController::Instance();
    if (!rules) engine::Log::Error("DailyRewardUIController: no DailyRewardController");
    return rules;
}
// The reward of a day, or null (logged) when the list is shorter.
std::shared_ptr<const RewardSO> RewardOf(const DailyRewardController& rules, int index) {
    const auto& rewards = rules.Rewards();
    // An empty slot in the list counts as no reward, just like an index below 0 or past the end.
    if (index < 0 || index >= static_cast<int>(rewards.size()) || !rewards[index]) {
        engine::Log::Error("DailyRewardUIController: no reward for day index " + std::to_string(index));
        return nullptr;
    }
    return rewards[index];
}
}  // namespace

// ---- strip item

void DailyRewardItem::ReadFields(engine::FieldReader& fields) {
    // The day read here is only a starting value: SetupRewardItems replaces it for items that have
    // a reward.
    fields.Read("day", day);
    fields.Read("colorStatusIdle", colorStatusIdle);
    fields.Read("colorStatusSelected", colorStatusSelected);
    fields.Read("colorStatusDeselected", colorStatusDeselected);
    fields.Read("colorStatusMissed", colorStatusMissed);
    ReadSprite(fields, "bgIdle", bgIdle);
    ReadSprite(fields, "bgSelected", bgSelected);
    ReadSprite(fields, "bgDelesected", bgDelesected);
    ReadSprite(fields, "bgMissed", bgMissed);
    fields.ReadRef("imageBackground", imageBackground);
    fields.ReadRef("imageAmountBackground", imageAmountBackground);
    fields.ReadRef("imageIcon", imageIcon);
    fields.ReadRef("panelClaim", panelClaim);
    fields.ReadRef("panelClaimShine", panelClaimShine);
    fields.ReadRef("buttonClaim", buttonClaim);
    fields.ReadRef("textAmount", textAmount);
    fields.ReadRef("textStatus", textStatus);
    fields.ReadRef("particle", particle);
    ReadMaterial(fields, "materialGreyscale", materialGreyscale);
}

void DailyRewardItem::OnCreated() {
    if (buttonClaim) buttonClaim->onClick.AddListener([this] { OnClaim_Clicked(); }, this);
}

// Sets the state directly, because SwitchState(Idle) does nothing on an item that is already Idle
// and would leave the look from the scene in place.
void DailyRewardItem::Initialize() {
    currentState = State::Idle;
    SetIdle();
}

// A missing sprite leaves the old icon. A new one also resizes the image, since icons may differ
// in size.
void DailyRewardItem::SetIcon(const engine::SpritePtr& sprite) {
    if (!imageIcon || !sprite) return;
    imageIcon->sprite = sprite;
    imageIcon->SetNativeSize();
}

void DailyRewardItem::SetAmount(int amount) {
    if (textAmount) textAmount->text = std::to_string(amount);
}

// Asking for the current state does nothing, so refreshing the strip does not replay the highlight
// animation of a selected item.
void DailyRewardItem::SwitchState(State state) {
    if (state == currentState) return;
    currentState = state;
    switch (state) {
        case State::Idle: SetIdle(); break;
        case State::Selected: Select(); break;
        case State::Deselected: Deselect(false); break;
        case State::Missed: Missed(); break;
    }
}

void DailyRewardItem::SetStatus(const char* key, const engine::Color& colour, const engine::SpritePtr& background) {
    if (engine::Text* status = textStatus.Get()) {
        status->gameObject().SetActive(false);
        std::string text = Text(key);
        // Puts the day into the first {0} of the translated text: on the item of day 3, "Day {0}"
        // becomes "Day 3". Texts without the mark stay as they are. The day has to be set before
        // the state is painted.
        if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(day));
        status->text = text;
        status->color = colour;
    }
    // Without a sprite for this state the previous background stays.
    if (background && imageBackground) imageBackground->sprite = background;
}

// Turning grey needs the material, and without it the images stay as they are. Turning back always
// works, since it only removes the material.
void DailyRewardItem::SetGrey(bool grey) {
    if (grey && !materialGreyscale) return;
    for (engine::Image* image : {imageIcon.Get(), imageAmountBackground.Get()})
        if (image) image->material = grey ? materialGreyscale : nullptr;
}

void DailyRewardItem::HideClaimPanel() {
    SetShown(panelClaimShine, false);
    SetShown(panelClaim, false);
}

void DailyRewardItem::SetIdle() {
    SetShown(particle, false);
    HideClaimPanel();
    SetGrey(false);
    SetStatus("DailyRewardDay", colorStatusIdle, bgIdle);
}

// The current day is claimed with the page's own buttons, so the item's claim panel stays hidden
// and only the highlight marks it.
void DailyRewardItem::Select() {
    if (engine::GameObject* highlight = particle.Get()) TweenPresets::ScaleIn(highlight->transform(), 0.25f, 0);
    HideClaimPanel();
    SetGrey(false);
    SetStatus("Claim", colorStatusSelected, bgSelected);
}

// SwitchState passes false, which hides the claim panel at once. With true the panel shrinks to
// nothing in 0.15 seconds.
void DailyRewardItem::Deselect(bool animateClaimButton) {
    SetShown(particle, false);
    SetShown(panelClaimShine, false);
    if (engine::GameObject* panel = panelClaim.Get(); panel && animateClaimButton)
        engine::DOScale(panel->transform(), 0.0f, 0.15f).SetEase(engine::Ease::OutBack);
    else SetShown(panelClaim, false);
    SetGrey(true);
    SetStatus("Claimed", colorStatusDeselected, bgDelesected);
}

// The one state that shows the item's own claim panel, through which a missed day is claimed after
// an advertisement.
void DailyRewardItem::Missed() {
    SetShown(particle, false);
    SetShown(panelClaim, true);
    SetShown(panelClaimShine, true);
    SetGrey(false);
    SetStatus("DailyRewardButton", colorStatusMissed, bgMissed);
}

// Plays a short bounce on the panel and asks for the advertisement straight away, without waiting
// for the bounce to end.
void DailyRewardItem::OnClaim_Clicked() {
    if (engine::GameObject* panel = panelClaim.Get()) {
        engine::Transform& t = panel->transform();
        // Grows to 1.25 and back to 1 in two steps of 0.15 seconds. The second step starts from a
        // callback, by which time the panel may be gone, hence the Ref.
        engine::DOScale(t, 1.25f, 0.15f).SetEase(engine::Ease::OutBack).OnComplete([ref = engine::Ref<engine::GameObject>(panel)] {
            if (ref) engine::DOScale(ref->transform(), 1.0f, 0.15f).SetEase(engine::Ease::OutBack);
        });
    }
    AppController* app = AppController::Instance();
    if (!app) return;
    // From a day counted from 1 to an index counted from 0: day 3 claims index 2. The index is
    // captured by value, so the callback does not need this item to exist.
    const int index = day - 1;
    app->ShowRewardedAd(kMissedPlacement, [index] {
        // The page is looked up again when the advertisement ends. If it has gone, no reward is
        // claimed here, but the accumulated rewards are still returned.
        if (DailyRewardUIController* page = DailyRewardUIController::Instance()) page->ClaimMissed(index);
        return UserData::GetAccumulatedRewards(kMissedPlacement);
    });
}

// ---- page

void DailyRewardUIController::RegisterTypes() {
    engine::TypeRegistry::Register<DailyRewardUIController>(kTypeName);
    engine::TypeRegistry::Register<DailyRewardItem>(DailyRewardItem::kTypeName);
}

void DailyRewardUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("canvas", canvas);
    fields.ReadRef("rectPopUp", rectPopUp);
    fields.ReadRef("rectButtonClaimSpacer", rectButtonClaimSpacer);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("buttonClaim", buttonClaim);
    fields.ReadRef("buttonDouble", buttonDouble);
    fields.ReadRef("buttonOpen", buttonOpen);
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("backgroundButtonDouble", backgroundButtonDouble);
    fields.ReadRef("textButtonClaim", textButtonClaim);
    ReadMaterial(fields, "materialGrayscale", materialGrayscale);
    fields.ReadRef("imageShineEffect", imageShineEffect);
    fields.ReadRef("rewardPopUp", rewardPopUp);
    // The order of this list is the order of the days: the first item becomes day 1.
    fields.ReadRefs("rewardItems", rewardItems);
}

// The base class runs first because it decides which page is the instance. A page that is not the
// instance leaves its buttons unbound, and OnStarted does not fill its strip.
void DailyRewardUIController::OnCreated() {
    SceneSingleton::OnCreated();
    if (Instance() != this) return;
    // Only the body and the overlay are switched off, not the page's own object. AnimateShow
    // brings both back.
    if (rectPopUp) rectPopUp->gameObject().SetActive(false);
    if (imageOverlay) imageOverlay->gameObject().SetActive(false);
    // Ties a button to a member function with this as the listener's owner; buttons missing from
    // the scene are skipped.
    auto bind = [this](const engine::Ref<engine::Button>& button, void (DailyRewardUIController::*handler)()) {
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); }, this);
    };
    bind(buttonOpen, &DailyRewardUIController::AnimateShow);
    bind(buttonClose, &DailyRewardUIController::Hide);
    bind(buttonClaim, &DailyRewardUIController::Claim);
    bind(buttonDouble, &DailyRewardUIController::ClaimDouble);
}

void DailyRewardUIController::OnStarted() {
    if (Instance() == this) SetupRewardItems();
}

void DailyRewardUIController::OnRemoved() {
    // The sequence started by Hide holds a plain pointer to this page, so it has to be cleared
    // before the page goes.
    TweenSequences::Clear(sequence);
    SceneSingleton::OnRemoved();
}

int DailyRewardUIController::SortOrder() const { return canvas ? canvas->sortingOrder : 0; }

// Null for an index outside the strip as well as for an item that no longer exists, so callers
// need one check for both.
DailyRewardItem* DailyRewardUIController::Item(int index) const {
    if (index < 0 || index >= static_cast<int>(rewardItems.size())) return nullptr;
    return rewardItems[index].Get();
}

// The scene refers to the overlay's object, and its view is looked up at each use. A missing view
// is logged and the caller gets null.
RewardPopUpView* DailyRewardUIController::PopUp() const {
    RewardPopUpView* view = rewardPopUp ? rewardPopUp->GetComponent<RewardPopUpView>() : nullptr;
    if (!view) engine::Log::Error("DailyRewardUIController: no reward overlay to show the reward");
    return view;
}

// Gives each item its icon, amount and day, then paints it idle. Rewards beyond the last item are
// reported once and skipped; items beyond the last reward are not filled.
void DailyRewardUIController::SetupRewardItems() {
    DailyRewardController* rules = Rules();
    if (!rules) return;
    const bool chinese = GeneralManager::CheckIsChinese();
    const auto& rewards = rules->Rewards();
    if (rewards.size() > rewardItems.size())
        engine::Log::Error("DailyRewardUIController: " + std::to_string(rewards.size()) + " rewards for " +
                           std::to_string(rewardItems.size()) + " items");
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        DailyRewardItem* item = Item(static_cast<int>(i));
        if (!item || !rewards[i]) continue;
        const RewardSO& reward = *rewards[i];
        // The Chinese icon is used only when the reward has one; otherwise the general icon serves
        // there too.
        const std::string& icon = chinese && !reward.IconRewardItemCh().empty() ? reward.IconRewardItemCh() : reward.IconRewardItem();
        if (!icon.empty()) item->SetIcon(engine::Sprite::Load(icon));
        item->SetAmount(reward.Amount());
        // Comes before Initialize, whose idle text contains the day number.
        item->SetDay(static_cast<int>(i) + 1);
        item->Initialize();
    }
}

// Brings the strip in line with the controller; items whose state has not changed are left
// untouched by SwitchState.
void DailyRewardUIController::UpdateRewardItemsState() {
    DailyRewardController* rules = Rules();
    if (!rules) return;
    const int current = rules->CurrentRewardIndex();
    for (int i = 0; i < static_cast<int>(rewardItems.size()); ++i) {
        DailyRewardItem* item = Item(i);
        if (!item) continue;
        using State = DailyRewardItem::State;
        // With a current index of 2, items 0 and 1 are Deselected if claimed and Missed if not,
        // item 2 is Selected, and items from 3 on are Idle.
        const State state = i < current ? (rules->HasClaimed(i) ? State::Deselected : State::Missed)
                            : i == current ? State::Selected
                                           : State::Idle;
        item->SwitchState(state);
    }
}

void DailyRewardUIController::AnimateShow() {
    HideButtonClaim();
    // Whether today is open is asked before the strip is updated, which may stamp or restart it.
    DailyRewardController* rules = Rules();
    if (rules && rules->CanClaimReward()) {
        ShowButtonClaim();
        ShowButtonClaimDouble();
        EnableButtonClaims();
    } else {
        HideButtonClaim();
        HideButtonClaimDouble();
    }
    UpdateRewardItemsState();
    // Opening and closing use the same sequence member, and each sets it up anew before adding its
    // own tweens.
    engine::Sequence& s = TweenSequences::Initialize(sequence);
    if (engine::Image* overlay = imageOverlay.Get()) {
        engine::Ref<engine::Image> ref(overlay);
        // The overlay was switched off at creation or by the last closing, so it has to be active
        // from the start for its fade to be seen.
        s.InsertCallback(0, [ref] {
            if (ref) ref->gameObject().SetActive(true);
        });
        s.Insert(0, TweenPresets::FadeIn(*overlay, kOverlayAlpha, kSeconds));
    }
    // The body follows the overlay by kBodyDelay and grows from nothing.
    if (engine::RectTransform* body = rectPopUp.Get()) s.Insert(kBodyDelay, TweenPresets::ScaleIn(body->transform(), kSeconds, 0));
}

// Shrinks the body and fades the overlay side by side, then tells the listener. The overlay is
// switched off after its fade, because an invisible one left active would still lie over the
// screen.
void DailyRewardUIController::Hide() {
    engine::Sequence& s = TweenSequences::Initialize(sequence);
    if (engine::RectTransform* body = rectPopUp.Get()) s.Insert(0, TweenPresets::ScaleOutDeactivate(body->transform(), kSeconds));
    if (engine::Image* overlay = imageOverlay.Get()) {
        engine::Ref<engine::Image> ref(overlay);
        s.Insert(0, TweenPresets::FadeOut(*overlay, kSeconds).OnComplete([ref] {
            if (ref) ref->gameObject().SetActive(false);
        }));
    }
    // Placed at kSeconds, the length of both tweens, so onHide is called when the closing has run
    // its time. An unset onHide is allowed.
    s.InsertCallback(kSeconds, [this] {
        if (onHide) onHide();
    });
}

// Hands the reward to the overlay. With hidePageAfter the page closes when the overlay does, as
// after a claim of the current day; a missed day leaves the page open for further claims. Without
// an overlay nothing is shown, but the callers have booked the reward by then.
void DailyRewardUIController::ShowReward(std::shared_ptr<const RewardSO> reward, bool showDouble, bool hidePageAfter) {
    RewardPopUpView* view = PopUp();
    if (!view) return;
    view->AnimateShow(std::move(reward), showDouble);
    if (!hidePageAfter) return;
    // The overlay is a separate object, so its callback checks through a Ref that this page still
    // exists.
    engine::Ref<DailyRewardUIController> self(this);
    view->SetOnHide([self] {
        if (self) self->Hide();
    });
}

void DailyRewardUIController::Claim() {
    DailyRewardController* rules = Rules();
    if (!rules) return;
    // Kept in a variable because booking the claim may change what the controller calls current,
    // while the item to repaint below is still this one.
    const int current = rules->CurrentRewardIndex();
    std::shared_ptr<const RewardSO> reward = RewardOf(*rules, current);
    if (!reward) return;
    // Set before the claim is booked. The plain claim is recorded as get, the doubled one as
    // video_get.
    DataUpLoading::GetInstance().SetEvent(DataUpLoading::ConsumeOutputSource::sign_in, DataUpLoading::ConsumeOutputAction::get,
                                          DataUpLoading::ConsumeOutputEventType::output);
    rules->Claim(*reward);
    ShowReward(reward, false, true);
    // The plain claim leaves its own button visible but disabled and hides the double one;
    // ClaimDouble does it the other way round.
    DisableButtonClaims();
    HideButtonClaimDouble();
    if (DailyRewardItem* item = Item(current)) item->SwitchState(DailyRewardItem::State::Deselected);
}

// Nothing is claimed at the click. The whole claim runs in the advertisement's callback, which
// also works out the current day at that moment.
void DailyRewardUIController::ClaimDouble() {
    AppController* app = AppController::Instance();
    if (!app) return;
    engine::Ref<DailyRewardUIController> self(this);
    app->ShowRewardedAd(kDoublePlacement, [self] {
        DailyRewardUIController* page = self.Get();
        DailyRewardController* rules = page ? Rules() : nullptr;
        if (rules) {
            const int current = rules->CurrentRewardIndex();
            // Repainted before the claim is booked, while the index just read still names this
            // item.
            if (DailyRewardItem* item = page->Item(current)) item->SwitchState(DailyRewardItem::State::Deselected);
            if (std::shared_ptr<const RewardSO> reward = RewardOf(*rules, current)) {
                // Doubling makes a new reward and leaves the one in the list alone. The same
                // object is booked and shown, so the overlay agrees with the payout.
                std::shared_ptr<const RewardSO> doubled = RewardSO::Multiply(*reward, 2);
                DataUpLoading::GetInstance().SetEvent(DataUpLoading::ConsumeOutputSource::sign_in,
                                                      DataUpLoading::ConsumeOutputAction::video_get,
                                                      DataUpLoading::ConsumeOutputEventType::output);
                rules->Claim(*doubled);
                page->DisableButtonClaims();
                page->HideButtonClaim();
                page->ShowReward(doubled, false, true);
            }
        }
        return UserData::GetAccumulatedRewards(kDoublePlacement);
    });
}

// Reached from a strip item after its advertisement, with an index counted from 0. The overlay may
// offer doubling here, and the page stays open behind it.
void DailyRewardUIController::ClaimMissed(int index) {
    DailyRewardController* rules = Rules();
    if (!rules) return;
    std::shared_ptr<const RewardSO> reward = RewardOf(*rules, index);
    if (!reward) return;
    rules->ClaimMissed(*reward, index);
    ShowReward(reward, true, false);
    if (DailyRewardItem* item = Item(index)) item->SwitchState(DailyRewardItem::State::Deselected);
}

// The spacer is a gap between the two buttons, so it is needed only while both are shown; a single
// button stands without it. The buttons' own switches are asked, so the result does not depend on
// the pop-up body being open yet.
void DailyRewardUIController::UpdateSpacer() {
    const bool claim = buttonClaim && buttonClaim->gameObject().activeSelf();
    const bool doubled = buttonDouble && buttonDouble->gameObject().activeSelf();
    if (rectButtonClaimSpacer) rectButtonClaimSpacer->gameObject().SetActive(claim && doubled);
}

// Showing and hiding either button goes through here, which keeps the spacer in step with them.
void DailyRewardUIController::SetButtonShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
    UpdateSpacer();
}

void DailyRewardUIController::ShowButtonClaim() { SetButtonShown(buttonClaim, true); }
void DailyRewardUIController::HideButtonClaim() { SetButtonShown(buttonClaim, false); }
void DailyRewardUIController::ShowButtonClaimDouble() { SetButtonShown(buttonDouble, true); }
void DailyRewardUIController::HideButtonClaimDouble() { SetButtonShown(buttonDouble, false); }

// Undoes what DisableButtonClaims did, since the same buttons serve again when the page is opened
// for a later day. It does not show them; AnimateShow does that first.
void DailyRewardUIController::EnableButtonClaims() {
    for (engine::Button* button : {buttonClaim.Get(), buttonDouble.Get()})
        if (button) button->SetInteractable(true);
    if (backgroundButtonDouble) backgroundButtonDouble->material = nullptr;
    if (textButtonClaim) textButtonClaim->color.a = 1;
    SetShown(imageShineEffect, true);
}

void DailyRewardUIController::DisableButtonClaims() {
    SetShown(imageShineEffect, false);
    for (engine::Button* button : {buttonClaim.Get(), buttonDouble.Get()})
        if (button) button->SetInteractable(false);
    if (backgroundButtonDouble) backgroundButtonDouble->material = materialGrayscale;
    // The claim button is dimmed through its label at half opacity, while the double button gets
    // the greyscale background.
    if (textButtonClaim) textButtonClaim->color.a = 0.5f;
}

}  // namespace Sticker
