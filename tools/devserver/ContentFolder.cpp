/*
 * Turns a request path into the bytes of a file below the configured folder, or into a catalogue
 * listing that folder. Find checks the path before joining it to the folder, and a real file wins
 * over a made catalogue in the subfolders. Catalog reads the disk anew on each call, so changed
 * files show up without a restart.
 */
#include "ContentFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kCatalog = "catalog.json";
constexpr std::string_view kDependencies = "dependencies.json";

std::optional<std::string> Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Plain names joined by "/": nothing that could climb out of the folder.
bool IsPlainPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    // A trailing slash gives an empty last part, so "a/" is refused just like "a/../b".
    for (const auto& part : fs::path(path))
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

}  // namespace

std::optional<std::string> ContentFolder::Find(const std::string& path) const {
    if (dir_.empty()) return std::nullopt;
    if (path == kCatalog && catalogues_) return Catalog("");
    if (!IsPlainPath(path)) return std::nullopt;
    const fs::path file = fs::path(dir_) / path;
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) return Read(file);
    // The slash stays in the folder name: "levels/catalog.json" asks for the catalogue of
    // "levels/".
    if (catalogues_ && path.ends_with(std::string("/") + std::string(kCatalog))) return Catalog(path.substr(0, path.size() - kCatalog.size()));
    return std::nullopt;
}

std::optional<std::string> ContentFolder::Catalog(const std::string& folder) const {
    const fs::path base = fs::path(dir_) / folder;
    std::error_code ec;
    if (!fs::is_directory(base, ec)) return std::nullopt;
    nlohmann::ordered_json deps = nlohmann::ordered_json::object();
    if (auto text = Read(base / kDependencies)) {
        // Parsing without exceptions gives a discarded value on bad text; that is no object, so
        // the catalogue is then made without dependencies.
        deps = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (!deps.is_object()) deps = nlohmann::ordered_json::object();
    }
    nlohmann::ordered_json entries = nlohmann::ordered_json::object();
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string rel = fs::relative(it->path(), base).generic_string();
        // Only the two files directly in this folder are left out; "sub/catalog.json" is listed
        // like other content.
        if (rel == kCatalog || rel == kDependencies) continue;
        files.push_back(rel);
    }
    std::sort(files.begin(), files.end());  // the same catalogue on every machine
    for (const std::string& rel : files) {
        nlohmann::ordered_json entry = {{"size", fs::file_size(base / rel, ec)}};
        if (deps.contains(rel)) entry["dependencies"] = deps[rel];
        entries[rel] = entry;
    }
    return nlohmann::ordered_json{{"entries", entries}}.dump();
}

}  // namespace devserver
