/*
 * Answers the platform layer's identity, version and online-data questions from TQiOSConfig's
 * static fields, read afresh on each call, so a changed setting shows at once.
 */
#include "sdk/platform/TQiOS.h"

#include "sdk/platform/TQiOSConfig.h"

namespace TiravoSDK {

std::string TQiOS::GetUMID() { return TQiOSConfig::UMID; }
std::int32_t TQiOS::GetGameVersion() { return TQiOSConfig::GameVersion; }
std::string TQiOS::GetPlatformString() { return TQiOSConfig::PlatformString; }
std::string TQiOS::GetPlatform() { return TQiOSConfig::Platform; }
bool TQiOS::IsUseOnlineData() { return TQiOSConfig::NeedOnlineData; }

}  // namespace TiravoSDK
