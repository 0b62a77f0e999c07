/*
 * Implements plain file and folder access on standard streams and std::filesystem. Reads and
 * writes go through two open helpers that throw when the stream does not open, so Save and Read
 * only ever work on an open stream. The object keeps no state between calls.
 */
#include "sdk/TQFileBase.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/Engine.h"

namespace TiravoSDK {
namespace fs = std::filesystem;

namespace {
// Opening truncates, so the old content is gone before the first new byte is written. The parent
// folder must exist already: a stream creates none.
std::ofstream OpenForWrite(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    return out;
}
std::ifstream OpenForRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return in;
}
}  // namespace

void TQFileBase::Save(const std::string& path, const std::string& text) {
    auto out = OpenForWrite(path);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void TQFileBase::Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    auto out = OpenForWrite(path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string TQFileBase::Read(const std::string& path) {
    auto in = OpenForRead(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> TQFileBase::ReadAllBytes(const std::string& path) {
    auto in = OpenForRead(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing path gives false, and so does a folder.
bool TQFileBase::ExistsFile(const std::string& path) { return fs::is_regular_file(path); }
// Removing a path that does not exist is no error.
void TQFileBase::DeleteFile(const std::string& path) { fs::remove(path); }

std::string TQFileBase::GetRootDirectory() {
    const std::string& dir = engine::Engine::Current().options().dataDir;
    // An empty dataDir option falls back to the working directory of the process.
    return dir.empty() ? fs::current_path().string() : dir;
}

bool TQFileBase::ExistsDirectory(const std::string& path) { return fs::is_directory(path); }
void TQFileBase::DeleteDirectory(const std::string& path) { fs::remove_all(path); }
// Makes missing parents too; an existing folder is left as it is.
void TQFileBase::CreateDirectory(const std::string& path) { fs::create_directories(path); }

}  // namespace TiravoSDK
