/*
 * Forwards settings to the engine's stored preferences by default, and lets another store take
 * over for the current run.
 */
#include "foundation/framework/FrameworkPrefs.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"

namespace TiravoFramework {
namespace {
struct Installed {
    // Starts with the base class itself, so Current() has a store to return before anything is
    // installed.
    std::shared_ptr<FrameworkPrefs> prefs = std::make_shared<FrameworkPrefs>();
};
}  // namespace

std::int32_t FrameworkPrefs::GetInt(const std::string& key, std::int32_t defaultValue) const {
    return engine::Prefs::Current().GetInt(key, defaultValue);
}
float FrameworkPrefs::GetFloat(const std::string& key, float defaultValue) const {
    return engine::Prefs::Current().GetFloat(key, defaultValue);
}
void FrameworkPrefs::SetInt(const std::string& key, std::int32_t value) { engine::Prefs::Current().SetInt(key, value); }
void FrameworkPrefs::SetFloat(const std::string& key, float value) { engine::Prefs::Current().SetFloat(key, value); }

FrameworkPrefs& FrameworkPrefs::Current() { return *engine::Engine::Current().RunLocal<Installed>().prefs; }

void FrameworkPrefs::Install(std::shared_ptr<FrameworkPrefs> prefs) {
    // Null is ignored, because Current() dereferences the pointer unchecked. A reference taken
    // from Current() should not be kept across an install, which may free the replaced store.
    if (prefs) engine::Engine::Current().RunLocal<Installed>().prefs = std::move(prefs);
}

}  // namespace TiravoFramework
