/*
 * Flips one stored setting per call and then redraws all the icons from the stored values, so the
 * pictures follow the settings rather than the clicks. Sound and vibration live in the game
 * controller, the sticker animation in the user data.
 */
#include "app/leveltime/SettingToggles.h"

#include "app/UserData.h"
#include "engine/GameObject.h"
#include "foundation/behaviours/VibrationController.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/KvtHost.h"

namespace Sticker::SettingToggles {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void Refresh(const Icons& icons) {
    // Without a controller, sound is drawn as on and vibration as off.
    Kvt::KvtController* game = Kvt::KvtController::Instance();
    const bool sfxMuted = game && game->IsSFXMuted();
    const bool vibration = game && game->IsVibrationEnabled();
    const bool noAnimation = UserData::IsStickerAnimationDisabled();
    SetShown(icons.soundOff, sfxMuted);
    SetShown(icons.soundOn, !sfxMuted);
    SetShown(icons.hapticOn, vibration);
    SetShown(icons.hapticOff, !vibration);
    SetShown(icons.animationOff, noAnimation);
    SetShown(icons.animationOn, !noAnimation);
}

void ToggleSound(const Icons& icons) {
    if (Kvt::KvtController* game = Kvt::KvtController::Instance()) {
        // The icon follows the effects flag alone. With effects on and music muted, one press
        // mutes the effects, turns the music on and shows the off icon.
        game->ToggleMuteSFX();
        game->ToggleMuteMusic();
    }
    Refresh(icons);
}

void ToggleHaptic(const Icons& icons) {
    Kvt::KvtController* game = Kvt::KvtController::Instance();
    if (game) game->ToggleVibration();
    Refresh(icons);
    // Read after the toggle, so this is the new state: turning vibration off ends here.
    if (!game || !game->IsVibrationEnabled()) return;
    // A short vibration as the setting comes on.
    if (VibrationController* vibration = VibrationController::Instance()) vibration->Haptic();
    else if (Kvt::KvtHost* host = Kvt::KvtHost::Current()) host->VibrateShort();
}

void ToggleAnimation(const Icons& icons) {
    // The stored flag means disabled, so true shows the off icon.
    UserData::SetIsStickerAnimationDisabled(!UserData::IsStickerAnimationDisabled());
    Refresh(icons);
}

}  // namespace Sticker::SettingToggles
