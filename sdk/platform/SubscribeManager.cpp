#include "sdk/platform/SubscribeManager.h"

#include "engine/Engine.h"

namespace TiravoSDK {

SubscribeManager& SubscribeManager::Instance() { return engine::Engine::Current().RunLocal<SubscribeManager>(); }

void SubscribeManager::RequestVersionUpdate(Action, TextCallback) {}

void SubscribeManager::HasVersionUpdate(Action, TextCallback) {}

}  // namespace TiravoSDK
