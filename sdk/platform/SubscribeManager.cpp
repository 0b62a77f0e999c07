/*
 * Each request only moves its two callbacks into the matching answerer, which from then on decides
 * whether and when either of them runs.
 */
#include "sdk/platform/SubscribeManager.h"

#include <utility>

#include "engine/Engine.h"

namespace TiravoSDK {

SubscribeManager& SubscribeManager::Instance() { return engine::Engine::Current().RunLocal<SubscribeManager>(); }

void SubscribeManager::RequestVersionUpdate(Action success, TextCallback failure) {
    if (versionUpdateRequest) versionUpdateRequest(std::move(success), std::move(failure));
}

void SubscribeManager::HasVersionUpdate(Action success, TextCallback failure) {
    if (versionUpdateQuery) versionUpdateQuery(std::move(success), std::move(failure));
}

}  // namespace TiravoSDK
