#pragma once
// Settings of the Android variant. UMID, the analytics app key of the common header, comes from
// the settings file (config/sdk-settings), never from code.
#include <string>

namespace TiravoSDK {

class AndroidConfig {
public:
    AndroidConfig() = delete;

    static inline std::string UMID = "";
    static inline std::string Platform = "2";
    // Second argument of the host's interstitial call.
    static inline float IntersTop = 300;
    // Build switches of the privacy consent and the real-name check.
    static inline bool IsPrivacy = false;
    static inline bool IsRealName = false;
    static inline std::string GEAccessToken = "";
    static inline std::string GEAppKey = "";
};

}  // namespace TiravoSDK
