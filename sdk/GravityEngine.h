#pragma once
// An analytics hook for another analytics service, switched by the online configuration's
// ascribeto.isOpenGravity. No service is wired in: every operation does nothing, and those that
// would send say in the log when the hook is switched off. TQ::Gravity() hands it out.
#include <optional>
#include <string>
#include <vector>

#include "sdk/JsonRecord.h"

namespace TiravoSDK {

class GravityEngine {
public:
    using Properties = json_record::Json;

    // The run's hook, made on first use.
    static GravityEngine& Instance();

    bool IsOpenGravityEngine = true;
    bool IsDebug = true;

    // With login data holding a game configuration's ascribeto: its isOpenGravity is 1; otherwise
    // IsOpenGravityEngine.
    bool IsOpen() const;

    void Init();
    void SendEvent(const std::string& eventName, const Properties& properties);
    void SendAdShowEventWithMiniGame(const std::string& adType, const std::string& adUnitId, const Properties& otherProperties);
    void SendAdShowEventWithNativeGame(const std::string& adUnionType, const std::string& adPlacementId,
                                       const std::string& adSourceId, const std::string& adType, const std::string& adnType,
                                       double ecpm);
    void Flush() {}
    void SetSuperProperties(const Properties&) {}
    void ClearSuperProperties() {}
    void UnsetSuperProperty(const std::string&) {}
    void UserAdd(const Properties&) {}
    void UserSetOnce(const Properties&) {}
    void UserUnset(const std::string&) {}
    void UserUnset(const std::vector<std::string>&) {}
    void UserDelete() {}
    void InitWeCHat() {}
    void InitTT() {}
    void InitAndroid() {}
    void InitiOS() {}
    std::optional<Properties> GetSuperProperties() const { return std::nullopt; }

private:
    // The line a sending operation writes when the hook is off.
    void CheckOpen() const;
};

}  // namespace TiravoSDK
