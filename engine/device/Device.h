#pragma once
// Device services of this run: the screen orientation with its rotation permissions, the way the
// device is held, the system language, the persistent data folder and the clipboard. The
// screen's size, density and safe area are engine::Screen's (engine/render/Screen.h).
//
// The orientation works as a phone's: the app either fixes one orientation or asks for automatic
// rotation, which follows the way the device is held among the permitted orientations. A desktop
// is "held" the way its screen is shaped (taller than wide: portrait) unless a test turns it.
#include <string>
#include <string_view>

namespace engine {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

enum class SystemLanguage { Unknown, English, Chinese, ChineseSimplified, ChineseTraditional };

class Device {
public:
    Device() = delete;

    // The orientation the screen shows now; never AutoRotation.
    static ScreenOrientation orientation();
    // A fixed orientation, or AutoRotation. Unknown is ignored.
    static void SetOrientation(ScreenOrientation orientation);
    // What the app last asked for (AutoRotation until it asks).
    static ScreenOrientation requestedOrientation();

    // Which orientations automatic rotation may turn to (all four until the app says otherwise).
    static bool autorotateToPortrait();
    static bool autorotateToPortraitUpsideDown();
    static bool autorotateToLandscapeLeft();
    static bool autorotateToLandscapeRight();
    static void SetAutorotateToPortrait(bool allowed);
    static void SetAutorotateToPortraitUpsideDown(bool allowed);
    static void SetAutorotateToLandscapeLeft(bool allowed);
    static void SetAutorotateToLandscapeRight(bool allowed);
    static bool IsAutorotationAllowed(ScreenOrientation orientation);

    // The way the device is held; tests turn it. A fixed orientation ignores it.
    static ScreenOrientation deviceOrientation();
    static void SetDeviceOrientation(ScreenOrientation orientation);

    static bool IsLandscape(ScreenOrientation orientation);
    static bool IsPortrait(ScreenOrientation orientation);

    // The user's language, read once from the system's preferred locales; tests may set it.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    // "zh_CN.UTF-8", "zh-Hant", "en_GB"... to a language.
    static SystemLanguage LanguageFromLocale(std::string_view locale);

    // The folder for stored settings and caches, as the engine was started with; "" when the
    // run keeps everything in memory. Always asked of the platform, never read back from a setting.
    static std::string persistentDataPath();

    // Opens a web address with the system's browser; only http and https addresses (others are
    // logged and refused). A headless run opens nothing and only logs it.
    static bool OpenURL(const std::string& url);
    // The last address OpenURL accepted in this run ("" before any).
    static const std::string& lastOpenedURL();

    // The system clipboard in a window (SDL's); a headless run keeps its own in memory.
    static void SetClipboardText(const std::string& text);
    static std::string clipboardText();
};

}  // namespace engine
