#pragma once
// The game's short and long vibration, only while the player's vibration setting is on.
#include "foundation/vemo/SceneSingleton.h"

class VibrationController : public Vemo::SceneSingleton<VibrationController> {
public:
    static constexpr const char* kTypeName = "VibrationController";

    void Haptic();
    void Vibrate();
};
