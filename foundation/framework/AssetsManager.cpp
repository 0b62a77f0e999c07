#include "foundation/framework/AssetsManager.h"

#include "engine/Engine.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

AssetsManager& AssetsManager::Instance() { return engine::Engine::Current().RunLocal<AssetsManager>(); }

AssetsManager::AssetsManager() {
    Utility::Debug::LogFM("AssetsManager init");
}

}  // namespace TiravoFramework
