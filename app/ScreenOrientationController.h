#pragma once
// The app's orientation policy: phones stay in portrait, tablets may turn to either landscape side
// and back. It tells the app when the screen crosses between portrait and landscape, locks the
// current family while the loading screen runs, and applies the policy again when the app resumes.
// The object lives in the boot scene; the state is per run and the static operations work without
// the registered instance.
//
// A screen is a tablet when its short side over its long side is at least 0.615.
#include "engine/Event.h"
#include "engine/device/Device.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

class ScreenOrientationController : public Vemo::SceneSingleton<ScreenOrientationController> {
public:
    static constexpr const char* kTypeName = "Sticker.ScreenOrientationController";
    static constexpr float kTabletRatio = 0.615f;

    static void RegisterTypes();

    // Short side over long side of the screen, in pixels.
    static float ScreenRatio();
    // The last InitializeOrientation found a tablet.
    static bool isTablet();
    // The orientation the app last took note of.
    static engine::ScreenOrientation CurrentScreenOrientation();
    static void SetCurrentScreenOrientation(engine::ScreenOrientation orientation);
    // The platform shows either landscape side now.
    static bool IsLandscape();

    // Fixes phones to portrait, turns an upside-down tablet upright and takes note of the
    // orientation; on a resume it also raises onScreenOrientationChanged.
    static void InitializeOrientation(bool isResume);
    // Automatic rotation within portrait, plus both landscape sides on a tablet.
    static void SetupScreenOrientation();
    // Forbids rotating into the other family (portrait or landscape) than the current one.
    static void LockCurrentOrientation();
    static void UnlockCurrentOrientation();
    // On a tablet the banner is 728 wide in portrait, else 320.
    static void UpdateBannerWidth();

    bool hasPaused = false;
    // The screen switched between portrait and landscape.
    engine::Event<> onScreenOrientationChanged;

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnRemoved() override;
    void OnAppPause(bool paused) override;
};

}  // namespace Sticker
