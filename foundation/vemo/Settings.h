#pragma once
// An asset of named text, int and float constants. The designer fills the three lists; enabling
// the asset builds the lookups from them (a name listed twice keeps the later value).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vemo {

class Settings {
public:
    template <typename T> struct Item {
        std::string name;
        T value{};
    };
    struct StringItem : Item<std::string> {};
    struct IntItem : Item<std::int32_t> {};
    struct FloatItem : Item<float> {};

    std::vector<StringItem> strings;
    std::vector<IntItem> ints;
    std::vector<FloatItem> floats;

    // When the asset is enabled.
    void OnEnable();

    std::optional<std::string> GetString(std::string_view name) const;
    std::int32_t GetInt(std::string_view name) const;    // 0 when absent
    float GetFloat(std::string_view name) const;         // 0 when absent

private:
    std::map<std::string, std::string, std::less<>> stringDict;
    std::map<std::string, std::int32_t, std::less<>> intDict;
    std::map<std::string, float, std::less<>> floatDict;
};

}  // namespace Vemo
