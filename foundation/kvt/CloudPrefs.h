#pragma once
// A stand-in for a cloud preference store: it keeps nothing. The cloud archive of the game goes
// through the SDK's storage layer instead.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kvt {

class CloudPrefs {
public:
    CloudPrefs() = delete;

    static void SetString(std::string_view key, std::string_view value) {}
    static void SetLong(std::string_view key, std::int64_t value) {}
    static void SetFloat(std::string_view key, float value) {}
    static void SetBytes(std::string_view key, const std::vector<std::uint8_t>& value) {}
    static std::string GetString(std::string_view key) { return {}; }
    static std::int64_t GetLong(std::string_view key) { return 0; }
    static float GetFloat(std::string_view key) { return 0; }
    static std::optional<std::vector<std::uint8_t>> GetBytes(std::string_view key) { return std::nullopt; }
    static bool Synchronize() { return false; }
    static void Clear() {}
};

}  // namespace Kvt
