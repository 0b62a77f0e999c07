#pragma once
// The three player settings that the pause popup and the menu's settings window both toggle:
// sound (the effects and the music flags, each flipped by itself), vibration (a short one when
// turned on) and the sticker animation. Each toggle stores its flag at once and refreshes the
// on/off icon pairs.
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace Sticker::SettingToggles {

struct Icons {
    engine::Ref<engine::GameObject> soundOn, soundOff, hapticOn, hapticOff, animationOn, animationOff;
};

// Shows the icon of each stored state.
void Refresh(const Icons& icons);
void ToggleSound(const Icons& icons);
void ToggleHaptic(const Icons& icons);
void ToggleAnimation(const Icons& icons);

}  // namespace Sticker::SettingToggles
