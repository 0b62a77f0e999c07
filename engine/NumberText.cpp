/*
 * Converts numbers and flags to text and back, using to_chars and from_chars for reals so the
 * locale has no influence. The public methods choose the type, the digit count and the wording for
 * errors, and the helpers above them do the work. Number parsers trim the text, drop a leading
 * plus and accept the result only if the whole remainder was consumed. Every rejection goes
 * through Fail, which throws.
 */
#include "engine/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kBlanks = " \t\n\v\f\r";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    // Blank text becomes an empty view, which the parsers then reject.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

[[noreturn]] void Fail(std::string_view text, std::string_view what) {
    constexpr std::size_t kShown = 64;  // a corrupt value can be a whole blob; keep the message short
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) shown += "...";
    throw FormatError("\"" + shown + "\" is not " + std::string(what));
}

// from_chars takes "-" but not "+"; a "+" directly before the number is allowed.
std::string_view DropPlus(std::string_view s) {
    // "+", "+-5" and "++5" keep their plus, so from_chars fails on them instead of reading a
    // doubled sign.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') return s.substr(1);
    return s;
}

template <class T>
T ParseInteger(std::string_view text, std::string_view what) {
    const std::string_view s = DropPlus(Trim(text));
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    // Tested before the general failure so that "3000000000" as a 32-bit integer is reported as
    // out of range, not as malformed.
    if (ec == std::errc::result_out_of_range) Fail(text, std::string(what) + " (out of range)");
    // from_chars stops at the first character it cannot use: "12abc" yields 12 without an error,
    // and only the end check rejects it.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) Fail(text, what);
    return value;
}

template <class T>
T ParseReal(std::string_view text, std::string_view what) {
    std::string s(DropPlus(Trim(text)));
    // "1,5" becomes 1.5. "1,234.5" keeps its comma and "1,234,567" gets two dots, so both fail the
    // end check.
    if (s.find('.') == std::string::npos) std::replace(s.begin(), s.end(), ',', '.');
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) Fail(text, std::string(what) + " (out of range)");
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) Fail(text, what);
    return value;
}

template <class T>
std::string FormatReal(T value, int digits) {
    // Fixed spellings replace the library's "nan" and "inf"; from_chars reads them back, ignoring
    // case.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    std::string out(buf, ec == std::errc() ? end : buf);
    // Turns "1e-05" into "1E-05"; the special values have already returned, so only an exponent
    // can contain the letter.
    std::replace(out.begin(), out.end(), 'e', 'E');
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Folds ASCII letters only, independent of the locale. Passing both end iterators makes texts
    // of different length unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
    });
}

}  // namespace

std::string NumberText::FromInt(std::int32_t value) { return std::to_string(value); }
std::string NumberText::FromLong(std::int64_t value) { return std::to_string(value); }
std::string NumberText::FromFloat(float value) { return FormatReal(value, 7); }
std::string NumberText::FromDouble(double value, int significantDigits) {
    // Below 1 there is no useful precision, and 17 significant digits are enough to identify any
    // double.
    return FormatReal(value, std::clamp(significantDigits, 1, 17));
}
std::string NumberText::FromBool(bool value) { return value ? "True" : "False"; }

std::int32_t NumberText::ParseInt(std::string_view text) { return ParseInteger<std::int32_t>(text, "a 32-bit integer"); }
std::int64_t NumberText::ParseLong(std::string_view text) { return ParseInteger<std::int64_t>(text, "a 64-bit integer"); }
float NumberText::ParseFloat(std::string_view text) { return ParseReal<float>(text, "a float"); }
double NumberText::ParseDouble(std::string_view text) { return ParseReal<double>(text, "a double"); }

bool NumberText::ParseBool(std::string_view text) {
    const std::string_view s = Trim(text);
    if (EqualsIgnoreCase(s, "True")) return true;
    if (EqualsIgnoreCase(s, "False")) return false;
    Fail(text, "True or False");
}

}  // namespace engine
