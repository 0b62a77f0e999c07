/*
 * Keeps one power-up button in step with the player's stock and carries out its taps. Refresh runs
 * on each frame unless updates are paused, reads the stock from UserData and moves the button into
 * its stocked or empty state; shouldDoOnEmptyAction records which, and OnClick obeys it. A watched
 * advertisement pauses updates, adds the power-ups and resumes through OnHideComplete, so the old
 * number stands until the fly-in reports back. isForcedDisable keeps a stocked button grey against
 * the per-frame refresh.
 */
#include "screens/PowerupUI.h"

#include <cctype>

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/UserData.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/helpers/TweenSequences.h"
#include "play/GameController.h"
#include "screens/InGameUIController.h"
#include "screens/PopupOfferBundle.h"
#include "screens/RewardPopupController.h"

namespace Sticker::UI {

namespace {

engine::Transform* Of(engine::Image* image) { return image ? &image->transform() : nullptr; }

}  // namespace

std::string PowerupUI::Placement() const {
    std::string name(PowerupName(powerupType));
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char first. A name of "Clock" would give "power_up_clock".
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return kPlacementPrefix + name;
}

void PowerupUI::ReadFields(engine::FieldReader& fields) {
    // The scene stores enum values as names. A missing, empty or unknown name leaves the member at
    // its default, here and for onEmptyAction below.
    if (std::string type; (fields.Read("powerupType", type), !type.empty())) {
        for (PowerupType t : {PowerupType::Compass, PowerupType::Hint, PowerupType::Clock})
            if (PowerupName(t) == type) powerupType = t;
    }
    if (std::string action; (fields.Read("onEmptyAction", action), !action.empty())) {
        if (action == "WatchAds") onEmptyAction = OnEmptyAction::WatchAds;
        else if (action == "Buy") onEmptyAction = OnEmptyAction::Buy;
        else if (action == "ListenAds") onEmptyAction = OnEmptyAction::ListenAds;
        else if (action == "None") onEmptyAction = OnEmptyAction::None;
    }
    // An asset of another reward kind casts to null, and with a null reward the advertisement's
    // callback adds no power-ups.
    if (std::string path; (fields.Read("reward", path), !path.empty()))
        reward = std::dynamic_pointer_cast<const RewardPowerUpSO>(RewardSO::Load(path));
    fields.ReadRef("button", button);
    fields.ReadRef("iconPowerup", iconPowerup);
    fields.ReadRef("iconBackgroundAmount", iconBackgroundAmount);
    fields.ReadRef("iconAds", iconAds);
    fields.ReadRef("iconBuy", iconBuy);
    if (std::string path; (fields.Read("iconAudioAds", path), !path.empty())) iconAudioAds = engine::Sprite::Load(path);
    fields.ReadRef("textAmount", textAmount);
    fields.ReadRef("textFakeAmount", textFakeAmount);
    if (fields.Has("materialGreyscale")) materialGreyscale = engine::Material::Read(fields.Json()["materialGreyscale"], fields.Origin());
}

void PowerupUI::OnCreated() {
    if (button) button->onClick.AddListener([this] { OnClick(); }, this);
}

void PowerupUI::OnStarted() {
    if (iconAds) iconAds->gameObject().SetActive(false);
    if (iconBuy) iconBuy->gameObject().SetActive(false);
    if (textFakeAmount) textFakeAmount->gameObject().SetActive(false);
}

void PowerupUI::OnRemoved() {
    if (button) button->onClick.RemoveAll(this);
    TweenSequences::Clear(pulse_);
}

// ---- each frame

void PowerupUI::OnFrame() {
    if (!isPauseUIUpdate) Refresh();
}

// Runs on every unpaused frame, so the state methods it calls must bear repetition. The empty
// modes return at once while shouldDoOnEmptyAction is set, and ShowAmount while the badge is up;
// without those guards their scale-in would restart on each frame.
void PowerupUI::Refresh() {
    amount = UserData::Powerup(powerupType);
    if (textAmount) textAmount->text = engine::NumberText::FromInt(amount);
    if (amount <= 0) {
        switch (onEmptyAction) {
            case OnEmptyAction::ListenAds: {
                const AppController* app = AppController::Instance();
                // While the free prize's audio advertisement plays, this button cannot start
                // another. DisabledListenMode has to come first, because it returns early once
                // ForceDisable has set its flag.
                if (app && app->PlayingPlacement() == Kvt::AudiomobPlacement::FreePrize) {
                    DisabledListenMode();
                    ForceDisable();
                } else {
                    ListenMode();
                }
                break;
            }
            case OnEmptyAction::Buy: BuyMode(); break;
            case OnEmptyAction::WatchAds: AdsMode(); break;
            case OnEmptyAction::None: break;
        }
    } else {
        // Enable below would undo a forced disable on the very next frame, so a stocked button
        // stops here while the flag is set. The pulse further down is skipped as well.
        if (isForcedDisable) return;
        Enable();
        ShowAmount();
    }
    if (!isPlayingAnimation) return;
    // The interval starts at 0, so the first pulse begins at once. Growing and shrinking take 0.8
    // seconds each, which matches the 1.6 second interval, so one pulse follows another with
    // hardly a gap.
    if (animationInterval <= 0) {
        animationInterval = kPulseInterval;
        engine::Sequence& pulse = TweenSequences::Initialize(pulse_);
        pulse.Append(engine::DOScale(transform(), kPulseScale, kPulseHalf).SetEase(engine::Ease::OutSine));
        pulse.Append(engine::DOScale(transform(), 1.0f, kPulseHalf).SetEase(engine::Ease::OutSine));
    } else {
        animationInterval -= engine::Time::deltaTime();
    }
}

// ---- visual states

void PowerupUI::SetGrey(engine::Image* image, bool grey) const {
    if (image) image->material = grey ? materialGreyscale : nullptr;
}

// Buy has an icon of its own; the two advertisement actions share iconAds, with ListenMode
// swapping its sprite.
engine::Image* PowerupUI::EmptyIcon() const { return onEmptyAction == OnEmptyAction::Buy ? iconBuy.Get() : iconAds.Get(); }

void PowerupUI::ShowEmptyIcon(engine::Image* icon) {
    if (icon) TweenPresets::ScaleIn(icon->transform(), kIconSeconds, 0);
}

// The flag marks the button as empty: it starts the icon's scale-in only once and turns the next
// tap into the empty action.
void PowerupUI::AdsMode() {
    if (shouldDoOnEmptyAction) return;
    shouldDoOnEmptyAction = true;
    ShowEmptyIcon(iconAds.Get());
    if (button) button->SetInteractable(true);
}

void PowerupUI::BuyMode() {
    if (shouldDoOnEmptyAction) return;
    shouldDoOnEmptyAction = true;
    ShowEmptyIcon(iconBuy.Get());
    if (button) button->SetInteractable(true);
}

void PowerupUI::ListenMode() {
    if (shouldDoOnEmptyAction) return;
    // Enable has to run before the flag is set. Called afterwards, it would clear the flag again
    // and scale the icon away that is about to come in.
    Enable();
    if (iconAds) {
        iconAds->material = nullptr;
        iconAds->sprite = iconAudioAds;
        iconAds->preserveAspect = true;
    }
    ShowEmptyIcon(iconAds.Get());
    shouldDoOnEmptyAction = true;
    if (button) button->SetInteractable(true);
}

void PowerupUI::DisabledListenMode() {
    if (isForcedDisable) return;
    // Cleared directly and not through Enable, so the icon stays visible. ListenMode can then set
    // the button up afresh when the other advertisement has ended.
    shouldDoOnEmptyAction = false;
    if (iconAds) {
        iconAds->sprite = iconAudioAds;
        iconAds->preserveAspect = true;
    }
    ShowEmptyIcon(iconAds.Get());
    if (button) button->SetInteractable(false);
}

// Leaves the empty state if the button was in it, scaling the icon out once, and takes the grey
// off. Repeated calls only set the same values again.
void PowerupUI::Enable() {
    if (shouldDoOnEmptyAction) {
        shouldDoOnEmptyAction = false;
        if (engine::Transform* icon = Of(EmptyIcon())) TweenPresets::ScaleOutDeactivate(*icon, kIconSeconds);
    }
    if (button) button->SetInteractable(true);
    SetGrey(iconPowerup.Get(), false);
    SetGrey(iconBackgroundAmount.Get(), false);
}

void PowerupUI::Disable() {
    if (button) button->SetInteractable(false);
    SetGrey(iconPowerup.Get(), true);
    SetGrey(iconBackgroundAmount.Get(), true);
}

void PowerupUI::ForceDisable() {
    isForcedDisable = true;
    SetGrey(iconAds.Get(), true);
    Disable();
}

void PowerupUI::RevokeForceDisable() {
    isForcedDisable = false;
    SetGrey(iconAds.Get(), false);
    // Enable also clears the empty state, so if the stock is still zero the next Refresh enters
    // the empty mode again and brings its icon back.
    Enable();
}

void PowerupUI::ShowAmount() {
    if (isShowingAmount || !iconBackgroundAmount) return;
    isShowingAmount = true;
    TweenSequences::ElasticIn(iconBackgroundAmount->transform(), kBadgeInSeconds, 0);
}

void PowerupUI::HideAmount() {
    if (!isShowingAmount) return;
    isShowingAmount = false;
    if (iconBackgroundAmount) engine::DOScale(iconBackgroundAmount->transform(), 0.0f, kBadgeOutSeconds).SetUpdate(true);
}

void PowerupUI::EnableRVIcon() { SetGrey(iconAds.Get(), false); }
void PowerupUI::DisableRVIcon() { SetGrey(iconAds.Get(), true); }

// Clearing the pulse can leave the button between scale 1 and 1.2, so a short tween brings it back
// to 1. With the interval at 0, the next PlayAnimation pulses straight away.
void PowerupUI::StopAnimation() {
    if (!isPlayingAnimation) return;
    isPlayingAnimation = false;
    TweenSequences::Clear(pulse_);
    engine::DOScale(transform(), 1.0f, kPulseStopSeconds).SetUpdate(true);
    animationInterval = 0;
}

void PowerupUI::ShowCurrencyAmount() {
    if (textAmount) textAmount->gameObject().SetActive(false);
    if (textFakeAmount) textFakeAmount->gameObject().SetActive(true);
}

void PowerupUI::HideCurrencyAmount() {
    if (textFakeAmount) textFakeAmount->gameObject().SetActive(false);
    if (textAmount) textAmount->gameObject().SetActive(true);
}

// ---- the tap

void PowerupUI::OnClick() {
    // The flag decides here, not the amount, so a tap does what the button currently displays even
    // if the stock has just changed.
    if (!shouldDoOnEmptyAction) {
        onPowerupClicked.Invoke();
        return;
    }
    switch (onEmptyAction) {
        case OnEmptyAction::Buy:
            if (InGameUIController* hud = InGameUIController::Instance(); hud && hud->openShop) hud->openShop();
            break;
        case OnEmptyAction::ListenAds: {
            GameController* level = GameController::Instance();
            if (!level) return;
            if (powerupType == PowerupType::Compass && level->powerupCompassTimer > 0) return;
            ForceDisable();
            engine::Ref<PowerupUI> self(this);
            // The outcome is ignored: the button is released whether or not the advertisement was
            // heard to its end.
            level->TryPowerupOnAdsListened(powerupType, [self](bool) {
                if (self) self->RevokeForceDisable();
            });
            break;
        }
        case OnEmptyAction::WatchAds: {
            engine::Ref<PowerupUI> self(this);
            // When the offer opens, the advertisement waits for the offer's closing callback;
            // otherwise it starts right here. The argument tells ShowRewardedAd which of the two
            // happened.
            const bool offered = PopupOfferBundle::OpenBeforeAdvertisement([self] {
                if (self) self->ShowRewardedAd(true);
            });
            if (!offered) ShowRewardedAd(false);
            break;
        }
        case OnEmptyAction::None: break;
    }
}

void PowerupUI::ShowRewardedAd(bool offerShown) {
    AppController* app = AppController::Instance();
    if (!app) return;
    const std::string placement = Placement();
    if (GameController* level = GameController::Instance()) level->PauseInVideo();
    engine::Ref<PowerupUI> self(this);
    app->ShowRewardedAd(placement, [self, placement, offerShown] {
        if (self && self->reward) {
            PowerupUI& me = *self;
            // Updates stop before the stock changes, or the next Refresh would show the new number
            // ahead of the fly-in.
            me.PauseUpdateUI();
            DataUpLoading& flow = DataUpLoading::GetInstance();
            flow.SetEvent(DataUpLoading::ConsumeOutputSource::game_panel, DataUpLoading::ConsumeOutputAction::video_get,
                          DataUpLoading::ConsumeOutputEventType::output);
            UserData::AddPowerup(me.powerupType, me.reward->Amount());
            flow.ClearEvent();
            RewardPopupController* popup = RewardPopupController::Instance();
            PowerupRewardPopupController* claim = PowerupRewardPopupController::Instance();
            if (popup && claim) {
                popup->ShowWithAskMultiplier(placement, kMultiplier, claim, nullptr,
                                             [self](bool multiplied) {
                                                 if (self) self->OnHideComplete(multiplied);
                                             },
                                             {me.reward});
            } else {
                // Without both popups there is no multiplier to offer, so the level is resumed
                // here and the plain amount flies in.
                if (GameController* level = GameController::Instance()) level->UnPauseInVideo();
                me.OnHideComplete(false);
            }
            // An advertisement that came through the offer is not counted, so after each offer
            // three more have to be watched before the next one.
            if (!offerShown)
                if (PopupOfferBundle* offer = PopupOfferBundle::Instance()) offer->IncrementWatchRVCount();
        }
        return UserData::GetAccumulatedRewards(placement);
    });
}

// Only the presentation is left to do: ShowRewardedAd has already added the base amount, and the
// multiplied flag here just raises the number that flies in.
void PowerupUI::OnHideComplete(bool isClaimMultiply) {
    int shown = reward ? reward->Amount() : 0;
    if (reward && isClaimMultiply) {
        shown = RewardSO::Multiply(*reward, kMultiplier)->Amount();
    }
    InGameUIController* hud = InGameUIController::Instance();
    // Every path has to end in ResumeUpdateUI, since OnFrame skips Refresh until then. With no HUD
    // or no reward there is no fly-in to wait for.
    if (!hud || !reward) {
        ResumeUpdateUI();
        return;
    }
    engine::Ref<PowerupUI> self(this);
    hud->SpawnReward(reward.get(), {0, 0}, shown, [self] {
        if (self) self->ResumeUpdateUI();
    });
}

}  // namespace Sticker::UI
