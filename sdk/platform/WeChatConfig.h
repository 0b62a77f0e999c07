#pragma once
// Settings of another mini-game platform; GeneralManager's game configuration writes some of them,
// nothing reads them on this platform. UMID starts as the editor variant's (the settings file
// gives both), the ad unit ids are empty until the product has some.
#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "sdk/platform/TQEditorConfig.h"

namespace TiravoSDK {

class WeChatConfig {
public:
    WeChatConfig() = delete;

    static inline std::string UMID = "";
    static inline std::string PlatformString = "wx";
    static inline std::string PlatformIos = "1";
    static inline std::string PlatformAndroid = "1";
    static inline std::int32_t GameVersion = 1;
    static inline std::string AppID = "";
    static inline std::string Appsecret = "";
    static inline bool IsArchive = false;
    static inline bool CloudArchive = false;
    static inline bool IsEnterGameNoData = false;
    static inline std::string BannerId = "";
    static inline std::string RewardId = "";
    static inline std::string IntersId = "";
    static inline std::string MoreGrid = "";
    static inline std::string MatrixGrid = "";
    static inline std::string SingleGrid = "";
    static inline std::string CloudEnvId = "";
    static inline std::string GEAccessToken = "";
    static inline std::string GEAppKey = "";
    static inline std::string ShareLocationMenu = "menu";
    static inline std::string ShareLocationInvite = "Invite";
    static engine::Rect BannerStyle() { return TQEditorConfig::BannerStyle(); }
};

}  // namespace TiravoSDK
