#pragma once
// The SDK's settings. The app's start-up writes GameName, IsFreeReward, AddEditorComponent and
// IsLog before the SDK starts; every use reads them afresh.
#include <cstdint>
#include <string>

namespace TiravoSDK {

enum class SDKPanel { Privacy, PrivacyConfirm, PrivacyDetail, TermsDetail, Age, RealName };

class SDKConfig {
public:
    SDKConfig() = delete;

    static inline std::string Version = "1.0.4";
    // Prefix of the SDK's stored keys; empty stores them as they are.
    static inline std::string GameName = "";
    // Rewarded advertisements succeed at once without showing anything.
    static inline bool IsFreeReward = false;
    static inline bool EnableBanner = true;
    static inline bool EnableInterAd = true;
    // Resource paths of the compliance panels; empty picks the built-in one by screen shape.
    static inline std::string AgePanel = "";
    static inline std::string RealNamePanel = "";
    static inline std::string PrivacyPanel = "";
    static inline std::string PrivacyConfirmPanel = "";
    static inline std::string PrivacyDetailPanel = "";
    static inline std::string TermsDetailPanel = "";
    // Path word of the compliance texts on the data server.
    static inline std::string CompanyName = "tiravo";
    // With advertisements removed, rewarded advertisements succeed at once.
    static inline bool CanFreeGetRewardRemoveAd = false;
    // Use the editor variant of the platform layer instead of the Android one.
    static inline bool AddEditorComponent = false;
    // The engine's log when the build ships no build parameters.
    static inline bool IsLog = true;
    static inline bool IsAbroad = false;
    // The server clock follows the server; false reads the device clock.
    static inline bool UseServerTime = true;
    static inline std::int32_t ArchivesMaxTime = 300;
    static inline bool ArchivesAddPrefix = false;

    // The template of a compliance panel: the path set above, or else the built-in portrait one,
    // the landscape one when the framework's reference resolution is wider than tall.
    static std::string PanelPath(SDKPanel panel);
};

}  // namespace TiravoSDK
