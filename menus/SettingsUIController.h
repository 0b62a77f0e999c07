#pragma once
// The main menu's settings window: the sound, haptics and sticker-animation toggles (stored at
// once through their owners), the user id copied to the clipboard, the feedback and consent
// buttons (no effect here) and the welfare entry. Opening it asks for an interstitial first.
#include "app/leveltime/SettingToggles.h"
#include "engine/Object.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace Sticker {

class SettingsUIController : public Vemo::SceneSingleton<SettingsUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.SettingsUIController";
    static void RegisterTypes();

    engine::Ref<engine::RectTransform> window;
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::GameObject> iconToggleSoundOn, iconToggleSoundOff, iconToggleHapticOn, iconToggleHapticOff,
        iconToggleAnimationOn, iconToggleAnimationOff;
    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::GameObject> welfareButtonObject, welfareNotificationObject;
    // Bound here: the three toggles, copy, feedback, consent and welfare (close hides).
    engine::Ref<engine::Button> buttonSound, buttonHaptic, buttonAnimation, buttonCopyUserId, buttonFeedback,
        buttonConsent, buttonWelfare;

    void Show();
    void Hide();
    void ToggleSound();
    void ToggleHaptic();
    void ToggleAnimation();
    void ApplySavedDataToSoundUI();
    void ApplySavedDataToHapticUI();
    void ApplySavedDataToAnimationUI();
    void CopyUserIDToClipboard();
    void ShowFeedbackHelpShift();
    void ShowConsentFlow() {}
    void Button_Welfare();

    void OnCreated() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    SettingToggles::Icons Icons() const;
};

}  // namespace Sticker
