#pragma once
// Numbers and flags as text, the same on every machine: "." is the decimal separator whatever the
// locale, floats are written with at most 7 significant digits ("0.5", "1.234568E+07", "1E-05"),
// flags as "True"/"False". Parsing is strict and throws FormatError on text that is not a value of
// the asked type.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NumberText {
public:
    NumberText() = delete;

    static std::string FromInt(std::int32_t value);
    static std::string FromLong(std::int64_t value);
    // General format, 7 significant digits, scientific when the exponent is below -4 or 7 or more.
    static std::string FromFloat(float value);
    // The same rule with as many significant digits as asked (15 round-trips most doubles).
    static std::string FromDouble(double value, int significantDigits = 15);
    static std::string FromBool(bool value);

    // Optional blanks around the value and an optional sign; the value must fit the type.
    static std::int32_t ParseInt(std::string_view text);
    static std::int64_t ParseLong(std::string_view text);
    // Fixed or scientific notation with "."; a text with "," and no "." is read with "," as the
    // separator, so values stored under a comma locale keep reading back. Also "Infinity", "NaN".
    static float ParseFloat(std::string_view text);
    static double ParseDouble(std::string_view text);
    // "True" or "False" in any letter case, blanks around ignored.
    static bool ParseBool(std::string_view text);
};

}  // namespace engine
