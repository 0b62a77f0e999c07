#include "foundation/framework/DialogManager.h"

#include "engine/Engine.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

DialogManager& DialogManager::Instance() { return engine::Engine::Current().RunLocal<DialogManager>(); }

DialogManager::DialogManager() {
    Utility::Debug::LogFM("DialogManager init");
}

}  // namespace TiravoFramework
