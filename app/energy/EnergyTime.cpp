/*
 * Spends, grants and displays energy, with the count kept in the user profile and read from there
 * whenever it is needed. A level start goes through the cost check, which takes one energy or
 * opens the popup; the popup then trades keys or a rewarded video for more, punches the heart and
 * closes itself. Popup and counter listen to the same three events, so code that changes the count
 * must raise one of them afterwards for the labels to follow. The popup redraws on each of them,
 * while the counter also asks the EnergyTime object whether it may.
 */
#include "app/energy/EnergyTime.h"

#include <cstdio>

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelScreens.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "app/leveltime/GameTimeUIController.h"
#include "app/leveltime/PopupMotion.h"
#include "engine/ui/Image.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/framework/LanguageManager.h"

namespace Sticker {

namespace {
// Held per engine run through RunLocal instead of in a plain static, so the registration belongs
// to the current run.
struct EnergyRun {
    engine::Ref<EnergyTime> instance;
};
EnergyRun& Run() { return engine::Engine::Current().RunLocal<EnergyRun>(); }

int Energy() { return Glimmerfold_UserProfile::GetInstance().NowEnergyNum(); }
int MaxEnergy() { return Tuning::GetInstance().EneryMaxNum; }
std::string EnergyOverMax() { return std::to_string(Energy()) + "/" + std::to_string(MaxEnergy()); }

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// A gain under the energy panel's context.
void GainEnergy(DataUpLoading::ConsumeOutputAction action, int amount) {
    // The source and action are set just around the profile write and cleared right after, so a
    // later change of energy does not run under this context.
    DataUpLoading& flow = DataUpLoading::GetInstance();
    flow.SetEvent(DataUpLoading::ConsumeOutputSource::energy_panel, action, DataUpLoading::ConsumeOutputEventType::output);
    Glimmerfold_UserProfile::GetInstance().SetNowEnergyNum(Energy() + amount);
    flow.ClearEvent();
}

// A template because the popup and the counter share no base with these setters; a type used here
// needs SetTimeLabel, SetEnergyLabel and SetEnergyReflash. The lambdas keep a raw pointer, so the
// same object must be passed to Unsubscribe when it is removed.
template <typename T>
void Subscribe(T* self) {
    Events::ENERGYTIMEGOBY().Add([self](int s) { self->SetTimeLabel(s); }, self);
    Events::ENERGYREFLASH().Add([self] { self->SetEnergyLabel(); }, self);
    Events::ENERGYUPDATE().Add([self](bool show) { self->SetEnergyReflash(show); }, self);
}
void Unsubscribe(const void* self) {
    Events::ENERGYTIMEGOBY().RemoveAll(self);
    Events::ENERGYREFLASH().RemoveAll(self);
    Events::ENERGYUPDATE().RemoveAll(self);
}
}  // namespace

// ---- EnergyTime

void EnergyTime::RegisterTypes() {
    engine::TypeRegistry::Register<EnergyTime>(kTypeName);
    engine::TypeRegistry::Register<EnergyUIController>(EnergyUIController::kTypeName);
    engine::TypeRegistry::Register<EnergyCurrencyUIController>(EnergyCurrencyUIController::kTypeName);
}

EnergyTime* EnergyTime::Instance() { return Run().instance.Get(); }

void EnergyTime::OnCreated() {
    // The first copy stays registered and a later one destroys itself. OnRemoved compares against
    // this for the same reason: the duplicate's removal must not clear the registration of the
    // first.
    if (Run().instance) {
        engine::Destroy(*this);
        return;
    }
    Run().instance = this;
}

void EnergyTime::OnRemoved() {
    if (Run().instance.Get() == this) Run().instance.Reset();
}

// The event comes last because its listeners read the count from the profile, not from an
// argument; raised earlier, they would draw the old number.
void EnergyTime::SetNowEnergyNum(int value) {
    _nowEnergyNum = value;
    Glimmerfold_UserProfile::GetInstance().SetNowEnergyNum(value);
    Events::ENERGYREFLASH().Invoke();
}

// Check and payment are one step, so a level start must call this once. With 1 energy it stores 0
// and returns true; the next call finds 0, opens the popup and returns false without writing. It
// is static and works on the profile, so it needs no registered EnergyTime.
bool EnergyTime::CheckEnergyCost() {
    const int energy = Energy();
    if (energy <= 0) {
        ShowEnergyUIController();
        engine::Log::Info("Enter Game Not Enough Energy");
        return false;
    }
    Glimmerfold_UserProfile::GetInstance().SetNowEnergyNum(energy - 1);
    engine::Log::Info("Enter Game Cost Energy,Now Energy:" + std::to_string(Energy()));
    return true;
}

void EnergyTime::ShowEnergyUIController() {
    // A popup that is still animating out counts as open too, since its object is destroyed only
    // when the hide motion ends.
    if (EnergyUIController::Instance()) return;
    engine::Log::Info("Show EnergyUIController");
    PopupMotion::OpenUnderCanvas(EnergyUIController::kTemplate);
}

// ---- the popup

std::string EnergyUIController::TimeText(int remaining) { return GameTimeUIController::MinutesSeconds(remaining, false); }

void EnergyUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("window", window);
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("buttonKeyCost", buttonKeyCost);
    fields.ReadRef("buttonVideo", buttonVideo);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("heartRectTransform", heartRectTransform);
    fields.ReadRef("_energyLabel", _energyLabel);
    fields.ReadRef("_energyTimeLabel", _energyTimeLabel);
    fields.ReadRef("_energyKeyCostLabel", _energyKeyCostLabel);
    fields.ReadRef("_energyKeyCostAddLabel", _energyKeyCostAddLabel);
    fields.ReadRef("_energyVideoAddLabel", _energyVideoAddLabel);
}

void EnergyUIController::OnCreated() {
    // The base call must come first, because the check below relies on the registration it makes.
    // A second popup returns there with no events subscribed and no buttons bound.
    SceneSingleton::OnCreated();
    if (Instance() != this) return;
    Subscribe(this);
    PopupMotion::Conceal(window, imageOverlay);
    if (buttonClose) buttonClose->onClick.AddListener([this] { Hide(); }, this);
    if (buttonKeyCost) buttonKeyCost->onClick.AddListener([this] { ButtonClick_KeyCost(); }, this);
    if (buttonVideo) buttonVideo->onClick.AddListener([this] { ButtonClick_Video(); }, this);
}

void EnergyUIController::OnRemoved() {
    Unsubscribe(this);
    SceneSingleton::OnRemoved();
}

void EnergyUIController::OnStarted() {
    if (Instance() != this) return;
    const Tuning& tuning = Tuning::GetInstance();
    SetText(_energyKeyCostLabel, std::to_string(tuning.EnergyCostKey));
    SetText(_energyKeyCostAddLabel, "+" + std::to_string(tuning.EnergyCostKeyAdd));
    SetText(_energyVideoAddLabel, "+" + std::to_string(tuning.EnergyVideoAdd));
    // With full energy the time label gets the maximum text; below that it gets the remaining
    // time, if an EnergyTime exists. The labels are filled before Show, so the popup does not
    // appear with the template's texts.
    ResetTimeLabel(Energy() >= MaxEnergy());
    if (Energy() < MaxEnergy() && EnergyTime::Instance()) SetTimeLabel(EnergyTime::Instance()->Remaining());
    SetEnergyLabel();
    Show();
}

void EnergyUIController::SetEnergyLabel() {
    ResetTimeLabel(Energy() >= MaxEnergy());
    SetText(_energyLabel, EnergyOverMax());
}

// Writes only when energy is full. Below the maximum the label keeps its text until SetTimeLabel
// replaces it.
void EnergyUIController::ResetTimeLabel(bool bOver) {
    if (bOver) SetText(_energyTimeLabel, TiravoFramework::LanguageManager::Instance().GetText("EnergyMaxLabel"));
}

void EnergyUIController::SetTimeLabel(int remaining) { SetText(_energyTimeLabel, TimeText(remaining)); }

// The flag is ignored: an open popup redraws in either case, unlike the counter, which acts only
// on true.
void EnergyUIController::SetEnergyReflash(bool) { SetEnergyLabel(); }

void EnergyUIController::ButtonClick_KeyCost() {
    const Tuning& tuning = Tuning::GetInstance();
    const std::int64_t keys = UserData::Keys();
    // Too few keys leads to the key-pack offer, which is told how many are short: at a price of 15
    // with 10 keys held it gets 5. Nothing has been spent at this point.
    if (keys < tuning.EnergyCostKey) {
        if (KeypacksOfferPopupUI* offer = KeypacksOfferPopupUI::Instance())
            offer->Show(static_cast<int>(tuning.EnergyCostKey - keys));
        else engine::Log::Error("EnergyUIController: no key-pack offer in this scene");
        return;
    }
    // The trade runs under two contexts, one after the other: the keys go out as a cost, then
    // GainEnergy sets its own for the energy coming in. The first must be cleared before the
    // second is set.
    DataUpLoading& flow = DataUpLoading::GetInstance();
    flow.SetEvent(DataUpLoading::ConsumeOutputSource::energy_panel, DataUpLoading::ConsumeOutputAction::key_get,
                  DataUpLoading::ConsumeOutputEventType::cost);
    UserData::ConsumeKeys(tuning.EnergyCostKey, false, true);
    flow.ClearEvent();
    GainEnergy(DataUpLoading::ConsumeOutputAction::key_get, tuning.EnergyCostKeyAdd);
    ShowAddEnergy();
}

void EnergyUIController::ButtonClick_Video() {
    AppController* app = AppController::Instance();
    if (!app) return;
    // The popup may be gone by the time the video answers, so the callback holds a Ref instead of
    // this. The energy goes to the profile either way; only the heart animation needs the popup.
    engine::Ref<EnergyUIController> self(this);
    app->ShowRewardedAd(kVideoPlacement, [self] {
        GainEnergy(DataUpLoading::ConsumeOutputAction::video_get, Tuning::GetInstance().EnergyVideoAdd);
        if (self) self->ShowAddEnergy();
        return UserData::GetAccumulatedRewards(kVideoPlacement);
    });
}

void EnergyUIController::ShowAddEnergy() {
    // Nothing sets the flag back, so a popup plays its closing animation once. A second gain
    // during the punch still adds its energy but returns here.
    if (_isClick) return;
    _isClick = true;
    engine::RectTransform* heart = heartRectTransform.Get();
    if (!heart) {
        Hide();
        return;
    }
    // A tween still running on the heart is stopped and the scale put back to 1, so the punch
    // starts from the normal size and returns to it.
    engine::DOKill(heart->transform());
    heart->transform().SetLocalScale({1, 1, 1});
    engine::Ref<EnergyUIController> self(this);
    engine::DOPunchScale(heart->transform(), {0.4f, 0.4f, 0.4f}, 0.3f, 1, 1).OnComplete([self] {
        if (self) self->Hide();
    });
}

void EnergyUIController::Show() { PopupMotion::Show(window, imageOverlay, buttonClose); }

void EnergyUIController::Hide() {
    engine::Ref<EnergyUIController> self(this);
    // The game object is destroyed only after the motion has ended, and the Ref covers the case
    // that something else removed it in the meantime.
    PopupMotion::Hide(window, imageOverlay, buttonClose, [self] {
        if (self) engine::Destroy(self->gameObject());
    });
}

// ---- the counter

std::string EnergyCurrencyUIController::TimeText(int remaining) { return GameTimeUIController::TimeText(remaining); }

void EnergyCurrencyUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("_energyLabel", _energyLabel);
    fields.ReadRef("_energyTimeLabel", _energyTimeLabel);
    fields.ReadRef("_mulObject", _mulObject);
    fields.ReadRef("_energyOverObject", _energyOverObject);
    fields.ReadRef("_energyButton", _energyButton);
}

void EnergyCurrencyUIController::OnCreated() {
    Subscribe(this);
    if (_energyButton) _energyButton->onClick.AddListener([this] { ButtonClick_Energy(); }, this);
}

void EnergyCurrencyUIController::OnRemoved() { Unsubscribe(this); }

void EnergyCurrencyUIController::OnStarted() { Init(); }

void EnergyCurrencyUIController::Init() {
    // Starts in the full state, with the extra object hidden and the button off; ResetEnergyLabel
    // then corrects both from the real count.
    ResetTimeLabel(true);
    ResetEnergyLabel();
}

void EnergyCurrencyUIController::ButtonClick_Energy() { EnergyTime::ShowEnergyUIController(); }

// At 5 of 5 the button takes no clicks, so the popup cannot be opened from here; at 4 of 5 it can.
void EnergyCurrencyUIController::ResetTimeLabel(bool bOver) {
    if (_mulObject) _mulObject->SetActive(!bOver);
    if (_energyButton) _energyButton->SetInteractable(!bOver);
}

void EnergyCurrencyUIController::ResetEnergyLabel() {
    ResetTimeLabel(Energy() >= MaxEnergy());
    SetText(_energyLabel, EnergyOverMax());
}

// Dropped when there is no EnergyTime or its BChangeUI is false, so the counter can be held still
// while the count changes underneath. SetEnergyLabel follows the same rule.
void EnergyCurrencyUIController::SetTimeLabel(int remaining) {
    const EnergyTime* energy = EnergyTime::Instance();
    if (energy && energy->BChangeUI()) SetText(_energyTimeLabel, TimeText(remaining));
}

void EnergyCurrencyUIController::SetEnergyLabel() {
    const EnergyTime* energy = EnergyTime::Instance();
    if (energy && energy->BChangeUI()) ResetEnergyLabel();
}

// True redraws without asking BChangeUI, which makes ENERGYUPDATE the way to refresh a counter
// that is being held; false does nothing.
void EnergyCurrencyUIController::SetEnergyReflash(bool bShow) {
    if (bShow) ResetEnergyLabel();
}

}  // namespace Sticker
