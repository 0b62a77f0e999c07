/*
 * Runs the settings window, which opens and closes through PopupMotion. OnCreated conceals it and
 * binds the buttons, and Show refreshes the toggle icons before the opening motion. The toggles
 * keep no state in this class: each tap goes to SettingToggles together with the six icon
 * references that Icons gathers.
 */
#include "menus/SettingsUIController.h"

#include "app/AppController.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/UserData.h"
#include "app/leveltime/PopupMotion.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/KvtPopups.h"
#include "sdk/TQSDKManager.h"

namespace Sticker {

void SettingsUIController::RegisterTypes() { engine::TypeRegistry::Register<SettingsUIController>(kTypeName); }

void SettingsUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("window", window);
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("iconToggleSoundOn", iconToggleSoundOn);
    fields.ReadRef("iconToggleSoundOff", iconToggleSoundOff);
    fields.ReadRef("iconToggleHapticOn", iconToggleHapticOn);
    fields.ReadRef("iconToggleHapticOff", iconToggleHapticOff);
    fields.ReadRef("iconToggleAnimationOn", iconToggleAnimationOn);
    fields.ReadRef("iconToggleAnimationOff", iconToggleAnimationOff);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("welfareButtonObject", welfareButtonObject);
    fields.ReadRef("welfareNotificationObject", welfareNotificationObject);
    fields.ReadRef("buttonSound", buttonSound);
    fields.ReadRef("buttonHaptic", buttonHaptic);
    fields.ReadRef("buttonAnimation", buttonAnimation);
    fields.ReadRef("buttonCopyUserId", buttonCopyUserId);
    fields.ReadRef("buttonFeedback", buttonFeedback);
    fields.ReadRef("buttonConsent", buttonConsent);
    fields.ReadRef("buttonWelfare", buttonWelfare);
}

void SettingsUIController::OnCreated() {
    SceneSingleton::OnCreated();
    // A duplicate instance stops here, so its buttons stay unbound and its window is not
    // concealed.
    if (Instance() != this) return;
    PopupMotion::Conceal(window, imageOverlay);
    // Starts switched off; nothing in this class turns it on again.
    if (welfareButtonObject) welfareButtonObject->SetActive(false);
    // The mark is decided once, at creation, and shows only for a TotalInviteState() of exactly 1;
    // Show does not read it again.
    if (welfareNotificationObject)
        welfareNotificationObject->SetActive(Glimmerfold_UserProfile::GetInstance().TotalInviteState() == 1);
    auto bind = [this](const engine::Ref<engine::Button>& button, void (SettingsUIController::*handler)()) {
        // Unset references are skipped, so a scene without one of these buttons still binds the
        // rest.
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); }, this);
    };
    bind(buttonClose, &SettingsUIController::Hide);
    bind(buttonSound, &SettingsUIController::ToggleSound);
    bind(buttonHaptic, &SettingsUIController::ToggleHaptic);
    bind(buttonAnimation, &SettingsUIController::ToggleAnimation);
    bind(buttonCopyUserId, &SettingsUIController::CopyUserIDToClipboard);
    bind(buttonFeedback, &SettingsUIController::ShowFeedbackHelpShift);
    bind(buttonConsent, &SettingsUIController::ShowConsentFlow);
    bind(buttonWelfare, &SettingsUIController::Button_Welfare);
}

SettingToggles::Icons SettingsUIController::Icons() const {
    // The order matters: sound, haptic, animation, with on before off in each pair. All six have
    // the same type, so a swapped pair would still compile and show the wrong icon.
    return {iconToggleSoundOn, iconToggleSoundOff, iconToggleHapticOn, iconToggleHapticOff, iconToggleAnimationOn,
            iconToggleAnimationOff};
}

void SettingsUIController::Show() {
    TiravoSDK::TQSDKManager::Instance().ShowInters({}, "");
    // Refreshed on each opening, and before the motion, so the window appears with the icons of
    // the stored states.
    SettingToggles::Refresh(Icons());
    PopupMotion::Show(window, imageOverlay, buttonClose);
}

void SettingsUIController::Hide() { PopupMotion::Hide(window, imageOverlay, buttonClose, {}); }

// The three pairs share one refresh: each shows the icon of its stored state.
void SettingsUIController::ApplySavedDataToSoundUI() { SettingToggles::Refresh(Icons()); }
void SettingsUIController::ApplySavedDataToHapticUI() { SettingToggles::Refresh(Icons()); }
void SettingsUIController::ApplySavedDataToAnimationUI() { SettingToggles::Refresh(Icons()); }

void SettingsUIController::ToggleSound() { SettingToggles::ToggleSound(Icons()); }
void SettingsUIController::ToggleHaptic() { SettingToggles::ToggleHaptic(Icons()); }
void SettingsUIController::ToggleAnimation() { SettingToggles::ToggleAnimation(Icons()); }

void SettingsUIController::CopyUserIDToClipboard() { engine::Device::SetClipboardText(UserData::UserID()); }

void SettingsUIController::ShowFeedbackHelpShift() {
    // Without an AppController the tap does nothing.
    if (AppController* app = AppController::Instance()) app->OpenHelpshift();
}

void SettingsUIController::Button_Welfare() {
    // The settings window closes even when no welfare popup can be made; Init runs only if both
    // the controller and the popup exist.
    Hide();
    Kvt::KvtController* game = Kvt::KvtController::Instance();
    if (Kvt::WelfarePopup* welfare = game ? game->CreateWelfareUI() : nullptr) welfare->Init({});
}

}  // namespace Sticker
