#pragma once
// The SDK's settings file, content/resources/config/sdk-settings.json: the base addresses of the
// maker's servers, the built-in keys and identities (analytics app keys, the editor variant's test
// open id) and the desktop host's behaviour. Base addresses and keys come from here, never from
// code. Load() fills FrameworkConfig, AndroidConfig, TQEditorConfig, TQiOSConfig and the desktop
// host's defaults; UseServer() then points the game at another server (glimmerfold --server), for
// its downloadable content as well.
#include <string>
#include <string_view>

namespace TiravoSDK {

class SDKSettings {
public:
    SDKSettings() = delete;

    static constexpr const char* kResource = "config/sdk-settings";

    // The analytics app key that the app's start-up puts into AndroidConfig::UMID.
    static inline std::string AndroidGameUmid = "";
    // Run on the editor variant of the platform layer (settings "editor.useVariant", or
    // glimmerfold --editor-variant); the app's start-up copies it into SDKConfig.
    static inline bool UseEditorVariant = false;

    // Reads the file; false (and a clear error in the log) when it is missing or unreadable, in
    // which case nothing is changed. Values that are present but wrong are logged and skipped.
    static bool Load();
    // Reads settings from JSON text, as Load does from the file.
    static bool Apply(std::string_view json, std::string_view origin);
    // The maker's API and data server for this run: an http or https address (plain http only to
    // this machine, which the HTTP client enforces). A missing final "/" is added. False (logged)
    // for anything else, leaving the addresses unchanged.
    static bool UseServer(const std::string& url);
};

}  // namespace TiravoSDK
