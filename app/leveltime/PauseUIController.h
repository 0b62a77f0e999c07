#pragma once
// The pause popup ("UI/PauseUI" under "UICanvas", opened from the level's home button): the level
// and its countdown stop as soon as it is made and run again only through its close button (or the
// welfare window's close). It asks for an interstitial when it shows, toggles sound, vibration and
// the sticker animation, and its home button keeps the level's remaining time for the next entry.
#include "engine/Object.h"
#include "app/leveltime/SettingToggles.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace Sticker {

class PauseUIController : public Vemo::SceneSingleton<PauseUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.PauseUIController";
    static constexpr const char* kTemplate = "UI/PauseUI";
    static void RegisterTypes();

    // Unless one is open: a pause popup under "UICanvas" (the level's home button).
    static PauseUIController* Open();

    engine::Ref<engine::RectTransform> window;
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::GameObject> iconToggleSoundOn, iconToggleSoundOff, iconToggleHapticOn, iconToggleHapticOff,
        iconToggleAnimationOn, iconToggleAnimationOff;
    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::GameObject> heartObject;
    engine::Ref<engine::RectTransform> homeRectTransform;
    engine::Ref<engine::GameObject> welfareNotificationObject, welfareObject;
    engine::Ref<engine::RectTransform> newButtonParentRectTransform, backHomeRectTransform, goOnRectTransform;
    // Buttons bound here: home, go on (as the close button), welfare and the three toggles.
    engine::Ref<engine::Button> buttonHome, buttonGoOn, buttonWelfare, buttonSound, buttonHaptic, buttonAnimation;

    void Show();
    void Hide(bool immeditUnpause);
    void Button_Home();
    void Button_Welfare();
    void ToggleSound();
    void ToggleHaptic();
    void ToggleAnimation();

    void OnCreated() override;
    void OnStarted() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    SettingToggles::Icons Icons() const;
    void RefreshIcons();
};

}  // namespace Sticker
