#pragma once
// Where the framework keeps its settings: the SDK's prefixed store (whose writes also reach the
// cloud archive). The SDK installs its store for the run when it starts; until then, and in runs
// without the SDK, the keys go to the engine's stored settings as they are.
#include <cstdint>
#include <memory>
#include <string>

namespace TiravoFramework {

class FrameworkPrefs {
public:
    virtual ~FrameworkPrefs() = default;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const;
    virtual float GetFloat(const std::string& key, float defaultValue) const;
    virtual void SetInt(const std::string& key, std::int32_t value);
    virtual void SetFloat(const std::string& key, float value);

    // The store of the running engine.
    static FrameworkPrefs& Current();
    static void Install(std::shared_ptr<FrameworkPrefs> prefs);
};

}  // namespace TiravoFramework
