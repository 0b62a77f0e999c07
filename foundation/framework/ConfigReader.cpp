#include "foundation/framework/ConfigReader.h"

#include "engine/Engine.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

ConfigReader& ConfigReader::Instance() { return engine::Engine::Current().RunLocal<ConfigReader>(); }

ConfigReader::ConfigReader() {
    Utility::Debug::LogFM("ConfigReader init");
}

}  // namespace TiravoFramework
