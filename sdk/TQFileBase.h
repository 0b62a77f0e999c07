#pragma once
// File access for the platform layer (the editor variant's simulated gallery). Errors of the file
// system are not caught here: they reach the caller as std::filesystem or std::runtime_error.
#include <cstdint>
#include <string>
#include <vector>

namespace TiravoSDK {

class TQFileBase {
public:
    virtual ~TQFileBase() = default;

    // Writes the file, replacing it.
    virtual void Save(const std::string& path, const std::string& text);
    virtual void Save(const std::string& path, const std::vector<std::uint8_t>& bytes);
    virtual std::string Read(const std::string& path);
    virtual std::vector<std::uint8_t> ReadAllBytes(const std::string& path);
    virtual bool ExistsFile(const std::string& path);
    virtual void DeleteFile(const std::string& path);
    // The app's persistent data folder.
    virtual std::string GetRootDirectory();
    virtual bool ExistsDirectory(const std::string& path);
    // Deletes the folder with everything in it.
    virtual void DeleteDirectory(const std::string& path);
    virtual void CreateDirectory(const std::string& path);
};

}  // namespace TiravoSDK
