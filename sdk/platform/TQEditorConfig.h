#pragma once
// Settings of the editor variant, six of which the platform base reads as its defaults. UMID and
// the test user's OpenId come from the settings file (config/sdk-settings), never from code.
#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/render/Screen.h"

namespace TiravoSDK {

class TQEditorConfig {
public:
    TQEditorConfig() = delete;

    static inline std::string UMID = "";
    static inline std::string OpenId = "";
    static inline std::string PlatformString = "wx";
    static inline std::int32_t GameVersion = 1;
    static inline bool IsEnterGameNoData = false;
    static inline std::string Platform = "1";
    static inline bool NeedOnlineData = true;
    static inline bool IsPrivacy = false;
    static inline bool IsArchive = false;
    // The simulated banner: the screen's width, 300 high.
    static engine::Rect BannerStyle() { return {0, 0, static_cast<float>(engine::Screen::width()), 300}; }
    // A test avatar picture; empty in this configuration (the settings file may give one).
    static inline std::string AvatarUrl = "";
};

}  // namespace TiravoSDK
