/*
 * Sells the premium chest for keys and plays its opening. The tile asks for confirmation, takes
 * the keys and calls the popup's Show, which draws and credits the prizes at once; the pop-in,
 * shake, confetti and prize cells then only present what is already owned. The chain runs from a
 * tween sequence through OpenChest into routines that end with the cancel button. powerUpDict_
 * holds the last draw for both the cells and OnDoublePrize, which the double button triggers after
 * a rewarded advertisement.
 */
#include "screens/PremiumChestPopupUIController.h"

#include <algorithm>
#include <string>

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/LevelScreens.h"
#include "app/UserData.h"
#include "engine/Resources.h"
#include "app/meta/FreePrizeController.h"
#include "engine/tween/TweenMakers.h"
#include "engine/tween/TweenScheduler.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/framework/Utility.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/kvt/KvtController.h"
#include "play/SoundController.h"
#include "screens/PremiumConfirmationUIController.h"
#include "screens/RewardPopupController.h"
#include "screens/SetActive.h"

namespace Sticker::UI {

namespace {
using Flow = DataUpLoading;
std::string Lang(std::string_view key) { return TiravoFramework::LanguageManager::Instance().GetText(key); }
// Replaces the first "{0}", three characters long, and leaves text without one unchanged.
// Fill("{0} keys", "50") gives "50 keys".
std::string Fill(std::string text, const std::string& value) {
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}
}  // namespace

// ---- the tile

void PremiumChestUI::ReadFields(engine::FieldReader& fields) {
    fields.Read("chestPrice", chestPrice);
    fields.ReadRef("chestButton", chestButton);
    fields.ReadRef("keyAmountText", keyAmountText);
    fields.ReadRef("shineEffect", shineEffect);
}

void PremiumChestUI::OnStarted() {
    if (chestButton) chestButton->onClick.AddListener([this] { ShowConfirmation(); }, this);
    UpdateUI();
}

void PremiumChestUI::OnRemoved() {
    if (chestButton) chestButton->onClick.RemoveAll(this);
}

// A balance equal to the price is enough.
bool PremiumChestUI::IsInsufficientKeys() const { return UserData::Keys() < chestPrice; }

void PremiumChestUI::UpdateUI() {
    if (keyAmountText) keyAmountText->text = std::to_string(chestPrice);
}

void PremiumChestUI::PlayShineEffect() {
    if (shineEffect) shineEffect->Play();
}

void PremiumChestUI::StopShineEffect() {
    if (shineEffect) shineEffect->Stop();
}

void PremiumChestUI::ShowConfirmation() {
    PremiumConfirmationUIController* dialog = PremiumConfirmationUIController::Instance();
    if (!dialog) return;
    engine::Ref<PremiumChestUI> self(this);
    dialog->Show(Lang("PremiumChestInfo"), Lang("PremiumChestDes"), PremiumConfirmationType::PremiumChest,
                 ConfirmationButtonSettings(Fill("{0} <size=93%><sprite=0/>", std::to_string(chestPrice)), [self] {
                     if (PremiumChestUI* tile = self.Get()) tile->TryPurchasePremiumChest();
                 }));
}

// With a price of 500 and 420 keys, the key offer is opened for the missing 80. The shortfall is
// capped at one billion so that it fits the int the offer takes.
void PremiumChestUI::TryPurchasePremiumChest() {
    if (IsInsufficientKeys()) {
        // The dialog stays; the offer is told the exact shortfall.
        const std::int64_t missing = std::min<std::int64_t>(chestPrice - UserData::Keys(), 1'000'000'000);
        if (KeypacksOfferPopupUI* offer = KeypacksOfferPopupUI::Instance()) offer->Show(static_cast<int>(missing));
        return;
    }
    // The cost event covers only the spending of the keys. It is cleared before the popup's Show,
    // which sets an output event of its own for the prizes.
    Flow& flow = Flow::GetInstance();
    flow.SetEvent(Flow::ConsumeOutputSource::premium_chest, Flow::ConsumeOutputAction::key_get, Flow::ConsumeOutputEventType::cost);
    UserData::ConsumeKeys(chestPrice, false, true);
    flow.ClearEvent();
    if (PremiumChestPopupUIController* popup = PremiumChestPopupUIController::Instance()) popup->Show();
    if (PremiumConfirmationUIController* dialog = PremiumConfirmationUIController::Instance()) dialog->HideImmediately();
}

// ---- the double button

void DoublePrizeUIButton::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("doubleClaimButton", doubleClaimButton);
    fields.ReadRef("shineEffect", shineEffect);
}

// The tap that starts the advertisement turns the button off, so each new activation has to turn
// it on again.
void DoublePrizeUIButton::OnActivated() {
    if (doubleClaimButton) doubleClaimButton->SetInteractable(true);
}

void DoublePrizeUIButton::OnStarted() {
    if (doubleClaimButton) doubleClaimButton->onClick.AddListener([this] { ButtonDouble_OnClick(); }, this);
}

void DoublePrizeUIButton::OnRemoved() {
    if (doubleClaimButton) doubleClaimButton->onClick.RemoveAll(this);
    onFinishedWatchingAd.Clear();
}

void DoublePrizeUIButton::ButtonDouble_OnClick() {
    AppController* app = AppController::Instance();
    if (!app) return;
    // Turned off before the advertisement is requested, so a second tap cannot ask for another
    // one.
    if (doubleClaimButton) doubleClaimButton->SetInteractable(false);
    engine::Ref<DoublePrizeUIButton> self(this);
    app->ShowRewardedAd(kPlacement, [self] {
        if (DoublePrizeUIButton* button = self.Get()) {
            // The object is held apart from the button, so the tween's end needs only the object
            // to still exist. The listeners are told at once, without waiting for the scale-out.
            engine::Ref<engine::GameObject> go(&button->gameObject());
            TweenPresets::ScaleOut(button->transform(), kScaleOut).OnComplete([go] {
                if (engine::GameObject* o = go.Get()) o->SetActive(false);
            });
            button->onFinishedWatchingAd.Invoke();
        }
        return UserData::GetAccumulatedRewards(kPlacement);
    });
}

// ---- the popup

void PremiumChestPopupUIController::ReadFields(engine::FieldReader& fields) {
    auto sprite = [&](const char* key, engine::SpritePtr& field) {
        std::string name;
        fields.Read(key, name);
        if (!name.empty()) field = engine::Sprite::Load(name);
    };
    sprite("openChestSprite", openChestSprite);
    sprite("closedChestSprite", closedChestSprite);
    sprite("hintSprite", hintSprite);
    sprite("compassSprite", compassSprite);
    sprite("clockSprite", clockSprite);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("chestImage", chestImage);
    fields.ReadRef("chest", chest);
    fields.ReadRef("chestOpenedAddons", chestOpenedAddons);
    fields.ReadRef("resultPrize", resultPrize);
    fields.ReadRef("confettiParticle", confettiParticle);
    fields.ReadRef("cancelButton", cancelButton);
    fields.ReadRefs("popupPrizeUIs", popupPrizeUIs);
    fields.ReadRef("doublePrizeButton", doublePrizeButton);
}

void PremiumChestPopupUIController::OnCreated() {
    SceneSingleton::OnCreated();
    // Kept before any fade alters it, as the alpha that each later fade-in ends at.
    if (imageOverlay) overlayAlpha_ = imageOverlay->color.a;
}

void PremiumChestPopupUIController::OnStarted() {
    // A duplicate popup adds no listeners, and OnRemoved makes the same test before it removes
    // them.
    if (Instance() != this) return;
    if (cancelButton) cancelButton->onClick.AddListener([this] { Hide(); }, this);
    if (doublePrizeButton) doublePrizeButton->onFinishedWatchingAd.Add([this] { OnDoublePrize(); }, this);
}

void PremiumChestPopupUIController::OnRemoved() {
    if (Instance() == this) {
        if (cancelButton) cancelButton->onClick.RemoveAll(this);
        if (doublePrizeButton) doublePrizeButton->onFinishedWatchingAd.RemoveAll(this);
        popIn_.Kill();
        shake_.Kill();
    }
    SceneSingleton::OnRemoved();
}

// Both limits belong to the smaller count: 0.6 gives one prize, 0.95 gives two and 0.96 gives
// three. With an even draw that is 60, 35 and 5 in a hundred.
int PremiumChestPopupUIController::PrizeCount(double v) { return v <= 0.6 ? 1 : v <= 0.95 ? 2 : 3; }

engine::SpritePtr PremiumChestPopupUIController::SpriteOf(PowerupType type) const {
    switch (type) {
        case PowerupType::Compass: return compassSprite;
        case PowerupType::Clock: return clockSprite;
        default: return hintSprite;
    }
}

// The first draw fixes the number of prizes and one more draw picks each of them. Every prize is
// credited here, before any animation starts, so what the player gets does not depend on the
// presentation finishing. If the random member is set, it replaces the generator for all of these
// draws.
void PremiumChestPopupUIController::DrawPrize() {
    // 0..1 with both ends: 1 itself gives three.
    auto draw = [this] {
        return random ? random() : TiravoFramework::Utility::Random::GetRandom() / double(kRandomMax);
    };
    const int count = PrizeCount(draw());
    powerUpDict_.clear();
    Flow& flow = Flow::GetInstance();
    flow.SetEvent(Flow::ConsumeOutputSource::premium_chest, Flow::ConsumeOutputAction::key_get, Flow::ConsumeOutputEventType::output);
    for (int i = 0; i < count; ++i) {
        const PowerupType type = FreePrizeController::DrawPrize(draw());
        UserData::AddPowerup(type, 1);
        // Equal types are merged in the order first drawn: compass, hint, compass becomes compass
        // 2 and hint 1, which fills two cells. There are at most three entries, so a linear search
        // will do.
        auto it = std::find_if(powerUpDict_.begin(), powerUpDict_.end(), [type](const auto& e) { return e.first == type; });
        if (it == powerUpDict_.end()) powerUpDict_.emplace_back(type, 1);
        else ++it->second;
    }
    flow.ClearEvent();
}

void PremiumChestPopupUIController::Show() {
    isOpen_ = true;
    SetActive(cancelButton, false);
    DrawPrize();
    // The pop-in: overlay, then the chest; the shake follows and opens it.
    popIn_.Kill();
    // Whatever an earlier opening left running is stopped before the objects are reset; otherwise
    // its confetti or cancel routine could act in the middle of the new one.
    shake_.Kill();
    StopRoutine(cancelRoutine_);
    StopRoutine(confettiRoutine_);
    SetActive(resultPrize, false);
    SetActive(chestOpenedAddons, false);
    SetActive(confettiParticle, false);
    if (imageOverlay) imageOverlay->gameObject().SetActive(true);
    SetActive(chest, true);
    if (chestImage) {
        chestImage->sprite = closedChestSprite;
        // A shake that was killed halfway leaves the chest tilted, so the angle is set back to
        // upright.
        chestImage->transform().SetLocalEulerZ(0);
    }
    if (chest) chest->transform().SetLocalScale({0, 0, 0});
    engine::Ref<PremiumChestPopupUIController> self(this);
    // Each missing part is replaced by an interval of the same length, so the chest opens at the
    // same moment however the scene is wired.
    popIn_ = engine::TweenSystem::Current().NewSequence();
    if (imageOverlay) popIn_.Append(TweenPresets::FadeIn(*imageOverlay, overlayAlpha_, kFade).SetEase(engine::Ease::InQuint));
    else popIn_.AppendInterval(kFade);
    if (chest) popIn_.Append(engine::DOScale(chest->transform(), 1.0f, kChestIn).SetEase(engine::Ease::OutElastic, 0.25f));
    else popIn_.AppendInterval(kChestIn);
    // The shake is started from a callback and not appended, so it runs alongside the sequence.
    // The kOpenAt interval is therefore counted from the start of the shake, not from its end.
    popIn_.AppendCallback([self] {
        PremiumChestPopupUIController* popup = self.Get();
        if (!popup) return;
        if (popup->chestImage)
            popup->shake_ = engine::DOPunchRotation(popup->chestImage->transform(), {0, 0, 17}, kShake, 9, 1)
                                .SetEase(engine::Ease::InSine)
                                .SetUpdate(true);
    });
    popIn_.AppendInterval(kOpenAt);
    popIn_.AppendCallback([self] {
        if (PremiumChestPopupUIController* popup = self.Get()) popup->OpenChest();
    });
    popIn_.SetUpdate(true);
    // An earlier double claim shrank this button and deactivated it, so both its scale and its
    // active state need restoring.
    if (DoublePrizeUIButton* button = doublePrizeButton.Get()) {
        button->gameObject().SetActive(true);
        button->transform().SetLocalScale({1, 1, 1});
    }
}

void PremiumChestPopupUIController::OpenChest() {
    // The shake may still be turning the image; it has to end before the angle is reset, or it
    // would go on tilting the opened chest.
    shake_.Kill();
    if (chestImage) {
        chestImage->sprite = openChestSprite;
        chestImage->transform().SetLocalEulerZ(0);
    }
    if (chest) engine::DOPunchScale(chest->transform(), {0.5f, 0.5f, 0.5f}, 0.2f, 5, 1).SetUpdate(true);
    SetActive(chestOpenedAddons, true);
    if (doublePrizeButton && doublePrizeButton->ShineEffect()) doublePrizeButton->ShineEffect()->Play();
    // The routine is kept so that a new Show can stop it before it reaches ShowPrize.
    confettiRoutine_ = StartRoutine(Confetti());
}

// Sets the pace from the opened chest to the prizes: sound first, then confetti, then two more
// waits in a row before ShowPrize replaces the chest.
engine::Routine PremiumChestPopupUIController::Confetti() {
    if (SoundController* sound = SoundController::Instance()) sound->PlayOpenChestSFX();
    co_await engine::WaitForSeconds{kSoundToConfetti};
    SetActive(confettiParticle, true);
    co_await engine::WaitForSeconds{kConfettiToPrize};
    co_await engine::WaitForSeconds{kPrizeAt};
    ShowPrize();
}

void PremiumChestPopupUIController::ShowPrize() {
    SetActive(chest, false);
    SetActive(chestOpenedAddons, false);
    SetActive(confettiParticle, false);
    if (resultPrize) {
        resultPrize->SetActive(true);
        TweenPresets::ScaleIn(resultPrize->transform(), kScale, 0);
    }
    // Entry i of the draw goes to cell i, the same pairing that OnDoublePrize relies on. Entries
    // beyond the last cell are credited but not displayed.
    for (std::size_t i = 0; i < powerUpDict_.size() && i < popupPrizeUIs.size(); ++i)
        if (PopupPrizeUI* cell = popupPrizeUIs[i].Get()) cell->Show(SpriteOf(powerUpDict_[i].first), powerUpDict_[i].second);
    cancelRoutine_ = StartRoutine(ShowCancelButton());
}

engine::Routine PremiumChestPopupUIController::ShowCancelButton() {
    const AppController* app = AppController::Instance();
    // The delay before the player can decline comes from the app, or is 1.5 seconds when there is
    // no app.
    co_await engine::WaitForSeconds{app ? app->NoThanksDelay() : 1.5f};
    engine::Button* cancel = cancelButton.Get();
    if (!cancel || cancel->gameObject().activeSelf()) co_return;
    // OnDoublePrize leaves this button unresponsive, so it has to be turned on again for a later
    // chest.
    cancel->SetInteractable(true);
    cancel->gameObject().SetActive(true);
    TweenPresets::ScaleIn(cancel->transform(), kScale, 0);
}

// Adds every drawn amount a second time. A drawn 2 was credited by DrawPrize, another 2 is added
// here, and the cell then shows 4. powerUpDict_ itself keeps the single amounts.
void PremiumChestPopupUIController::OnDoublePrize() {
    Flow& flow = Flow::GetInstance();
    flow.SetEvent(Flow::ConsumeOutputSource::premium_chest, Flow::ConsumeOutputAction::video_get, Flow::ConsumeOutputEventType::output);
    for (std::size_t i = 0; i < powerUpDict_.size(); ++i) {
        const auto [type, n] = powerUpDict_[i];
        UserData::AddPowerup(type, n);
        if (i < popupPrizeUIs.size())
            if (PopupPrizeUI* cell = popupPrizeUIs[i].Get()) cell->UpdateQuantity(2 * n);
    }
    flow.ClearEvent();
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->SaveProgress();
    // The delayed cancel button must not appear after the double claim. Whether or not it was
    // already up, it is put at full size, made unresponsive and scaled out, because
    // HideAfterDouble closes the popup from here.
    StopRoutine(cancelRoutine_);
    if (engine::Button* cancel = cancelButton.Get()) {
        cancel->gameObject().SetActive(true);
        cancel->SetInteractable(false);
        cancel->transform().SetLocalScale({1, 1, 1});
        TweenPresets::ScaleOutDeactivate(cancel->transform(), kScale);
    }
    StartRoutine(HideAfterDouble());
}

// The wait leaves the doubled amounts on screen for a moment before the popup closes.
engine::Routine PremiumChestPopupUIController::HideAfterDouble() {
    co_await engine::WaitForSeconds{kHideAfterDouble};
    Hide();
}

void PremiumChestPopupUIController::Hide() {
    isOpen_ = false;
    if (imageOverlay) imageOverlay->gameObject().SetActive(false);
    SetActive(resultPrize, false);
    // ShowPrize fills only as many cells as there are entries, so after three prizes a following
    // single one would leave two old cells visible if they were not hidden here.
    for (const engine::Ref<PopupPrizeUI>& cell : popupPrizeUIs)
        if (PopupPrizeUI* c = cell.Get()) c->Hide();
}

}  // namespace Sticker::UI
