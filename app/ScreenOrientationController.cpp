/*
 * Tells phones from tablets by screen shape, sets which rotations the device may make and watches
 * for crossings between portrait and landscape. The per-run state holds the tablet flag and the
 * last noted orientation: InitializeOrientation fills both, and OnFrame keeps the orientation up
 * to date and raises the event. Locking and the banner width work from this noted state, not from
 * the device, so they depend on InitializeOrientation having run.
 */
#include "app/ScreenOrientationController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "foundation/kvt/AdManager.h"

namespace Sticker {

using engine::Device;
using engine::ScreenOrientation;

namespace {
struct OrientationState {
    bool isTablet = false;
    ScreenOrientation current = ScreenOrientation::Unknown;
};
OrientationState& State() { return engine::Engine::Current().RunLocal<OrientationState>(); }

bool IsTabletScreen() { return ScreenOrientationController::ScreenRatio() >= ScreenOrientationController::kTabletRatio; }
}  // namespace

void ScreenOrientationController::RegisterTypes() {
    engine::TypeRegistry::Register<ScreenOrientationController>(kTypeName);
}

float ScreenOrientationController::ScreenRatio() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Dividing the short side by the long one gives the same answer however the device is held:
    // 1536 x 2048 and 2048 x 1536 both give 0.75, a tablet, while 1080 x 1920 gives 0.5625, a
    // phone.
    return std::min(w, h) / std::max(w, h);
}

bool ScreenOrientationController::isTablet() { return State().isTablet; }
ScreenOrientation ScreenOrientationController::CurrentScreenOrientation() { return State().current; }
void ScreenOrientationController::SetCurrentScreenOrientation(ScreenOrientation o) { State().current = o; }
bool ScreenOrientationController::IsLandscape() { return Device::IsLandscape(Device::orientation()); }

void ScreenOrientationController::InitializeOrientation(bool isResume) {
    OrientationState& s = State();
    if (!IsTabletScreen()) {
        Device::SetOrientation(ScreenOrientation::Portrait);
        s.isTablet = false;
    } else {
        s.isTablet = true;
        if (Device::orientation() == ScreenOrientation::PortraitUpsideDown) Device::SetOrientation(ScreenOrientation::Portrait);
    }
    // Noted before the banner update, which reads both the tablet flag and this orientation.
    s.current = Device::orientation();
    UpdateBannerWidth();
    // On a resume the event is raised even if the orientation is unchanged, so listeners must cope
    // with a repeat. The instance may be absent, since this operation is static.
    if (isResume)
        if (ScreenOrientationController* self = Instance()) self->onScreenOrientationChanged.Invoke();
}

void ScreenOrientationController::SetupScreenOrientation() {
    Device::SetAutorotateToPortrait(true);
    Device::SetAutorotateToPortraitUpsideDown(false);
    Device::SetAutorotateToLandscapeLeft(false);
    Device::SetAutorotateToLandscapeRight(false);
    if (IsTabletScreen()) {
        Device::SetAutorotateToLandscapeLeft(true);
        Device::SetAutorotateToLandscapeRight(true);
    }
    // Hands over to automatic rotation within the sides allowed above.
    Device::SetOrientation(ScreenOrientation::AutoRotation);
}

// Works by taking permissions away. From landscape, portrait is forbidden but the landscape flags
// are left alone, so a tablet may still turn from one landscape side to the other.
void ScreenOrientationController::LockCurrentOrientation() {
    const ScreenOrientation current = State().current;
    if (current == ScreenOrientation::PortraitUpsideDown || Device::IsLandscape(current)) Device::SetAutorotateToPortrait(false);
    if (current == ScreenOrientation::Portrait) {
        Device::SetAutorotateToLandscapeLeft(false);
        Device::SetAutorotateToLandscapeRight(false);
    }
    Device::SetOrientation(ScreenOrientation::AutoRotation);
}

// Restores the whole policy for this screen, not the flags as they were before the lock.
void ScreenOrientationController::UnlockCurrentOrientation() { SetupScreenOrientation(); }

void ScreenOrientationController::UpdateBannerWidth() {
    if (!State().isTablet) return;
    Kvt::AdManager::SetBannerWidth(State().current == ScreenOrientation::Portrait ? 728.0f : 320.0f);
}

void ScreenOrientationController::OnCreated() {
    SetupScreenOrientation();
    SceneSingleton::OnCreated();
}

void ScreenOrientationController::OnStarted() {
    // Registered under this object as the owner, which is how OnRemoved finds the listener to take
    // it off.
    onScreenOrientationChanged.Add([] { UpdateBannerWidth(); }, this);
}

void ScreenOrientationController::OnFrame() {
    OrientationState& s = State();
    const ScreenOrientation now = Device::orientation();
    // Only a crossing between the families counts; a turn from one landscape side to the other does not.
    if (Device::IsLandscape(s.current) && now == ScreenOrientation::Portrait) {
        // Stored before the event is raised, because listeners such as UpdateBannerWidth read the
        // noted orientation. After a turn between landscape sides the noted side stays the earlier
        // one, so rely on it for the family only.
        s.current = ScreenOrientation::Portrait;
        onScreenOrientationChanged.Invoke();
    } else if (s.current == ScreenOrientation::Portrait && Device::IsLandscape(now)) {
        s.current = now;
        onScreenOrientationChanged.Invoke();
    }
}

void ScreenOrientationController::OnRemoved() {
    onScreenOrientationChanged.RemoveAll(this);
    SceneSingleton::OnRemoved();
}

void ScreenOrientationController::OnAppPause(bool paused) {
    if (paused) {
        hasPaused = true;
        return;
    }
    // An unpause that arrives before any pause is ignored. The flag is not cleared here, so every
    // later resume applies the policy again.
    if (hasPaused) InitializeOrientation(true);
}

}  // namespace Sticker
