#pragma once
// Settings of one mini-game platform; nothing reads them on this platform. UMID is the editor
// variant's (the settings file gives it), the ad unit ids are empty until the product has some.
#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "sdk/platform/TQEditorConfig.h"

namespace TiravoSDK {

class TouTiaoConfig {
public:
    TouTiaoConfig() = delete;

    static inline std::string UMID = "";
    static inline std::string PlatformString = "tt";
    static inline std::string PlatformIos = "1";
    static inline std::string PlatformAndroid = "1";
    static inline std::int32_t GameVersion = 1;
    static inline bool IsEnterGameNoData = false;
    static inline std::string AppID = "";
    static inline std::string BannerId = "";
    static inline std::string RewardId = "";
    static inline std::string IntersId = "";
    static inline bool NeedOnlineData = true;
    static inline std::string GEAccessToken = "";
    static inline std::string GEAppKey = "";
    static engine::Rect BannerStyle() { return TQEditorConfig::BannerStyle(); }
};

}  // namespace TiravoSDK
