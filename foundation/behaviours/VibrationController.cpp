#include "foundation/behaviours/VibrationController.h"

#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/KvtHost.h"

namespace {
// The platform, when the game base says vibration is on.
Kvt::KvtHost* Platform() {
    Kvt::KvtController* game = Kvt::KvtController::Instance();
    if (!game || !game->IsVibrationEnabled()) return nullptr;
    return Kvt::KvtHost::Current();
}
}  // namespace

void VibrationController::Haptic() {
    if (Kvt::KvtHost* host = Platform()) host->VibrateShort();
}

void VibrationController::Vibrate() {
    if (Kvt::KvtHost* host = Platform()) host->VibrateLong();
}
