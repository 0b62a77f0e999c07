#pragma once
// What a web-file download hands back: the body as text and bytes, whether it succeeded, and
// its progress while it runs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TiravoFramework {

class LoadWebFileResult {
public:
    std::int32_t timeout = 5;  // seconds
    std::string url;           // not filled in by the loader
    std::string text;
    std::vector<std::uint8_t> data;
    bool success = false;
    float progress = 0;  // 0 to 1
    std::function<void(float)> onProgressChange;
};

}  // namespace TiravoFramework
