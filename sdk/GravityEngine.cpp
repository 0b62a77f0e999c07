/*
 * Decides whether the analytics hook is on and lets each sending operation log a line when it is
 * off; nothing is sent in either case.
 */
#include "sdk/GravityEngine.h"

#include "engine/Engine.h"
#include "foundation/framework/Utility.h"
#include "sdk/TQSDKBase.h"
#include "sdk/TQSDKManager.h"

namespace TiravoSDK {

GravityEngine& GravityEngine::Instance() { return engine::Engine::Current().RunLocal<GravityEngine>(); }

// A server ascribeto overrides the local flag: any value but 1, including the default 0 of a
// missing member, means off. Without a platform layer, login data or ascribeto, the local flag
// decides.
bool GravityEngine::IsOpen() const {
    const TQSDKBase* sdk = TQSDKManager::Instance().GetSDK();
    if (sdk && sdk->GetLoginData())
        if (const DataStruct::ClassAscribeto* ascribeto = sdk->GetAscribeto()) return ascribeto->isOpenGravity == 1;
    return IsOpenGravityEngine;
}

// Silent while the hook is on, so a quiet log does not mean an event went out.
void GravityEngine::CheckOpen() const {
    if (!IsOpen()) TiravoFramework::Utility::Debug::LogSDK("GravityEngine.Init.fail IsOpen = false");
}

void GravityEngine::Init() { CheckOpen(); }
void GravityEngine::SendEvent(const std::string&, const Properties&) { CheckOpen(); }
void GravityEngine::SendAdShowEventWithMiniGame(const std::string&, const std::string&, const Properties&) { CheckOpen(); }
void GravityEngine::SendAdShowEventWithNativeGame(const std::string&, const std::string&, const std::string&,
                                                  const std::string&, const std::string&, double) {
    CheckOpen();
}

}  // namespace TiravoSDK
