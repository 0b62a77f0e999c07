/*
 * Copies the listed constants into maps by name, after which the getters read only the maps.
 */
#include "foundation/vemo/Settings.h"

namespace Vemo {
namespace {

template <typename Map, typename List>
void Fill(Map& map, const List& items) {
    // Nothing is cleared first, so enabling again overwrites listed names and keeps names no
    // longer listed.
    for (const auto& item : items) map.insert_or_assign(item.name, item.value);
}

template <typename Map>
auto Lookup(const Map& map, std::string_view name) -> std::optional<typename Map::mapped_type> {
    auto it = map.find(name);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

}  // namespace

void Settings::OnEnable() {
    Fill(stringDict, strings);
    Fill(intDict, ints);
    Fill(floatDict, floats);
}

std::optional<std::string> Settings::GetString(std::string_view name) const { return Lookup(stringDict, name); }
// A stored 0 and a missing name look the same here; only GetString tells them apart.
std::int32_t Settings::GetInt(std::string_view name) const { return Lookup(intDict, name).value_or(0); }
float Settings::GetFloat(std::string_view name) const { return Lookup(floatDict, name).value_or(0.0f); }

}  // namespace Vemo
