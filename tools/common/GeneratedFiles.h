#pragma once
// What the content generators share: reading a file whole, and writing a generated file or, with
// --check, failing when the committed one differs (the tools test of each generator).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tools {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GeneratedFiles {
public:
    // `tool` names the generator in messages; `regenerate` is the command that renews its files.
    GeneratedFiles(const char* tool, const char* regenerate) : tool_(tool), regenerate_(regenerate) {}

    bool check = false;

    void Fail(const std::string& what) {
        std::fprintf(stderr, "%s: %s\n", tool_, what.c_str());
        ++failures_;
    }
    void Stale(const std::filesystem::path& path) { Fail(path.string() + " is stale; run " + regenerate_); }
    // Writes the bytes, or under --check compares them with the committed file.
    void Write(const std::filesystem::path& path, const std::string& bytes) {
        if (check) {
            if (!std::filesystem::exists(path) || ReadFile(path) != bytes) Stale(path);
            return;
        }
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    int ExitCode() const { return failures_ == 0 ? 0 : 1; }

private:
    const char* tool_;
    const char* regenerate_;
    int failures_ = 0;
};

}  // namespace tools
