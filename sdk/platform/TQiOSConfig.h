#pragma once
// Settings of the iOS variant; the platform base reads the app id and the TopOn ids. UMID comes
// from the settings file (config/sdk-settings), never from code.
#include <cstdint>
#include <string>

namespace TiravoSDK {

class TQiOSConfig {
public:
    TQiOSConfig() = delete;

    static inline std::string UMID = "";
    static inline std::int32_t GameVersion = 1;
    static inline std::string PlatformString = "appstore";
    static inline std::string Platform = "3";
    static inline bool NeedOnlineData = true;
    static inline std::string TopOnId = "";
    static inline std::string TopOnKey = "";
    static inline std::string TopOnBannerId = "";
    static inline std::string TopOnIntersId = "";
    static inline std::string TopOnRewardId = "";
    static inline std::string AppId = "";
    static inline std::string GEAccessToken = "";
    static inline std::string GEAppKey = "";
};

}  // namespace TiravoSDK
