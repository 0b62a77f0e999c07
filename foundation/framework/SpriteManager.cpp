#include "foundation/framework/SpriteManager.h"

#include "engine/Engine.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

ISpriteManager& SpriteManager::Instance() { return engine::Engine::Current().RunLocal<SpriteManager>(); }

SpriteManager::SpriteManager() { Utility::Debug::LogFM("SpriteManager init"); }

}  // namespace TiravoFramework
