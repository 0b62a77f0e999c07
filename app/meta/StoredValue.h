#pragma once
// Reads of the main save store for the meta-game rules: a stored text that is not a value of the
// type (it could only come from outside the game) is logged and read as the fallback, so one bad
// value never stops a rule from running.
#include <cstdint>
#include <string_view>

namespace Sticker::StoredValue {

std::int32_t Int(std::string_view key, std::int32_t fallback = 0);
std::int64_t Long(std::string_view key, std::int64_t fallback = 0);
float Float(std::string_view key, float fallback = 0);
bool Bool(std::string_view key, bool fallback = false);

}  // namespace Sticker::StoredValue
