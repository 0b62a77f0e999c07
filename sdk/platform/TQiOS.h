#pragma once
// The iOS variant of the platform layer: its own identity and version settings (TQiOSConfig);
// advertisements are the base's. It keeps the base's online-data step, which does not go on, so
// on this platform the start-up stops once the online data has arrived (the log says so).
#include "sdk/TQSDKBase.h"

namespace TiravoSDK {

class TQiOS : public TQSDKBase {
public:
    static constexpr const char* kTypeName = "TiravoSDK.TQiOS";

    std::string GetUMID() override;
    std::int32_t GetGameVersion() override;
    std::string GetPlatformString() override;
    std::string GetPlatform() override;
    bool IsUseOnlineData() override;
};

}  // namespace TiravoSDK
