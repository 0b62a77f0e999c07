#pragma once
// The seam through which the SDK's preference store hands every write to the cloud archive store,
// which lives above the SDK and attaches itself here when it starts. Keys arrive in full (prefix
// included), exactly as the device stores them.
#include <cstdint>
#include <string>

namespace TiravoSDK {

class ArchivePool {
public:
    virtual ~ArchivePool() = default;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    // A deletion on the device; the archive keeps what it has.
    virtual void DeleteKey(const std::string& key) = 0;
};

}  // namespace TiravoSDK
