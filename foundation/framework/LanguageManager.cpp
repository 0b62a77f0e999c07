#include "foundation/framework/LanguageManager.h"

#include "engine/Engine.h"

namespace TiravoFramework {

LanguageManager& LanguageManager::Instance() { return engine::Engine::Current().RunLocal<LanguageManager>(); }

}  // namespace TiravoFramework
