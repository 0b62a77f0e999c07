#pragma once
// One file of a download list with its size and digest.
#include <cstdint>
#include <string>

namespace TiravoFramework {

struct MCModel {
    std::string path;
    std::int64_t size = 0;
    std::string md5;
};

}  // namespace TiravoFramework
