#include "foundation/framework/AlertManager.h"

#include "engine/Engine.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

AlertManager& AlertManager::Instance() { return engine::Engine::Current().RunLocal<AlertManager>(); }

AlertManager::AlertManager() {
    Utility::Debug::LogFM("AlertManager init");
}

}  // namespace TiravoFramework
