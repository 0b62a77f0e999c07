/*
 * Reads single JSON scalars into C++ members and refuses whatever does not fit. The record, list
 * and map templates in JsonRecord.h call these overloads for their innermost values. Each one
 * tries the native JSON kind first, then the other kinds it accepts, and ends in Mismatch, which
 * throws. The target is assigned only after a value has passed its checks.
 */
#include "sdk/JsonRecord.h"

#include <cmath>
#include <limits>

#include "engine/NumberText.h"

namespace TiravoSDK::json_record {
namespace {

// The message quotes the refused JSON value, so that value ends up wherever a caller logs the
// error.
[[noreturn]] void Mismatch(std::string_view name, std::string_view wanted, const Json& json) {
    throw RecordError(std::string(name) + " should be " + std::string(wanted) + ", not " + JsonText(json));
}

template <class Int> void ReadInteger(const Json& json, Int& out, std::string_view name) {
    if (json.is_number_integer()) {
        // The parser stores non-negative integers as unsigned, and reading a huge one as signed
        // would turn it negative, so each kind has its own test. For a 32-bit member, 3000000000
        // is above 2147483647 and is refused.
        if (json.is_number_unsigned() ? json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())
                                      : (json.get<std::int64_t>() < std::numeric_limits<Int>::min() ||
                                         json.get<std::int64_t>() > std::numeric_limits<Int>::max()))
            Mismatch(name, "a number in range", json);
        out = static_cast<Int>(json.get<std::int64_t>());
        return;
    }
    if (json.is_number_float()) {
        const double value = json.get<double>();
        // JSON such as 3.0 or 1e3 arrives as a float and passes, being whole; 3.5 is refused.
        if (std::trunc(value) != value || value < static_cast<double>(std::numeric_limits<Int>::min()) ||
            value > static_cast<double>(std::numeric_limits<Int>::max()))
            Mismatch(name, "a whole number", json);
        out = static_cast<Int>(value);
        return;
    }
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        Int value{};
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it cannot use, so the end test is what refuses
        // "12abc". Text is stricter than a number: "3.0", "+5" and " 5" all fail.
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) Mismatch(name, "a whole number", json);
        out = value;
        return;
    }
    Mismatch(name, "a whole number", json);
}

// A text member read by the number-text parser; false when it is not one.
template <class T, class Parse> bool FromText(const Json& json, T& out, Parse parse) {
    if (!json.is_string()) return false;
    try {
        out = parse(json.get_ref<const std::string&>());
        return true;
    } catch (const engine::FormatError&) {
        return false;
    }
}

}  // namespace

void ReadValue(const Json& json, std::int32_t& out, std::string_view name) { ReadInteger(json, out, name); }
void ReadValue(const Json& json, std::int64_t& out, std::string_view name) { ReadInteger(json, out, name); }

void ReadValue(const Json& json, float& out, std::string_view name) {
    if (json.is_number()) {
        out = json.get<float>();
        return;
    }
    if (!FromText(json, out, engine::NumberText::ParseFloat)) Mismatch(name, "a number", json);
}

void ReadValue(const Json& json, bool& out, std::string_view name) {
    if (json.is_boolean()) {
        out = json.get<bool>();
        return;
    }
    // Only the integers 0 and 1 count as booleans; 2 and even 1.0 fall through to Mismatch.
    if (json.is_number_integer() && (json.get<std::int64_t>() == 0 || json.get<std::int64_t>() == 1)) {
        out = json.get<std::int64_t>() == 1;
        return;
    }
    if (!FromText(json, out, engine::NumberText::ParseBool)) Mismatch(name, "true or false", json);
}

void ReadValue(const Json& json, std::string& out, std::string_view name) {
    if (json.is_string()) {
        out = json.get<std::string>();
        return;
    }
    // The text is written anew from the parsed value, so 1.50 becomes "1.5" and true becomes
    // "true".
    if (json.is_number() || json.is_boolean()) {
        out = JsonText(json);
        return;
    }
    Mismatch(name, "a text", json);
}

}  // namespace TiravoSDK::json_record
