/*
 * Gives the rest of the program static access to the SDK's services. Each accessor runs
 * StaticInit, directly or through API(), before it returns anything, so the start order holds
 * whichever one is called first. SDK, File and Archives pass on what the manager holds and may
 * return null.
 */
#include "sdk/TQ.h"

#include "engine/Engine.h"
#include "sdk/DataAnalytics.h"
#include "sdk/GravityEngine.h"
#include "sdk/RankManager.h"
#include "sdk/StoragerManager.h"
#include "sdk/TQSDKManager.h"
#include "sdk/VoskMirelBI.h"

namespace TiravoSDK {
namespace {
struct StartState {
    bool done = false;
};
}  // namespace

void TQ::StaticInit() {
    auto& state = engine::Engine::Current().RunLocal<StartState>();
    if (state.done) return;
    // Set before the singletons are made, so a constructor that calls back into TQ gets past
    // StaticInit at once instead of starting them again.
    state.done = true;
    TQSDKManager::Instance();
    DataAnalytics::Instance();
    StoragerManager::Instance();
}

void TQ::Init() {
    StaticInit();
    TQSDKManager::Instance().Init();
}

TQSDKManager& TQ::API() {
    StaticInit();
    return TQSDKManager::Instance();
}

DataAnalytics& TQ::Analytics() {
    StaticInit();
    return DataAnalytics::Instance();
}

TQSDKBase* TQ::SDK() { return API().GetSDK(); }

TQFileBase* TQ::File() { return API().GetFile(); }

StoragerManager& TQ::Storager() {
    StaticInit();
    return StoragerManager::Instance();
}

RankManager& TQ::Rank() {
    StaticInit();
    return RankManager::GetInstance();
}

VoskMirelBI& TQ::MirelBI() {
    StaticInit();
    return VoskMirelBI::Instance();
}

GravityEngine& TQ::Gravity() {
    StaticInit();
    return GravityEngine::Instance();
}

TQArchiveStore* TQ::Archives() { return API().GetArchives(); }

}  // namespace TiravoSDK
