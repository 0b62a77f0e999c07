/*
 * Implements the non-template helpers: a depth-first name search, a hexadecimal colour reader,
 * conversions between int lists and comma-separated text, and short, Roman and capitalised text.
 * Bad input is handled differently by each: a wrong colour becomes a clear one, malformed UTF-8
 * comes back unchanged, and a bad integer throws from the parser. The functions keep no state
 * between calls, and the label helpers change the objects passed to them.
 */
#include "foundation/helpers/Core.h"

#include <array>
#include <utility>

#include "engine/NumberText.h"
#include "engine/ui/Text.h"

using engine::GameObject;

GameObject* Core::FindObject(GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    if (parent->name() == name) return parent;
    // The first match ends the search, so a deep match under an early child wins over a direct
    // child that comes later.
    for (const auto& child : parent->children())
        if (GameObject* found = FindObject(child.get(), name)) return found;
    return nullptr;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Zero is a valid digit, so a negative value marks a character that is not hexadecimal.
    return -1;
}

// "x.y" + suffix: number / divisor rounded to one decimal, halves away from zero, as a
// decimal format does (number >= 0).
std::string OneDecimal(std::int64_t number, std::int64_t divisor, std::string_view suffix) {
    // Adding half the divisor rounds the truncating division: 1250 over 1000 is (12500 + 500) /
    // 1000 = 13 tenths, "1.3". The 64-bit type keeps number * 10 from overflowing for large 32-bit
    // inputs.
    std::int64_t tenths = (number * 10 + divisor / 2) / divisor;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + std::string(suffix);
}

std::string Whole(std::int64_t number, std::int64_t divisor, std::string_view suffix) {
    // Integer division drops the remainder, so 1999 over 1000 gives "1", not "2".
    return std::to_string(number / divisor) + std::string(suffix);
}

}  // namespace

engine::Color Core::GetColor(std::string_view colorString) {
    const std::size_t n = colorString.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return engine::Color::Clear();
    // Alpha starts at 255, so the forms without an alpha part come out opaque.
    std::array<int, 4> channels{255, 255, 255, 255};
    const bool shortForm = n <= 4;
    const std::size_t count = shortForm ? n : n / 2;
    for (std::size_t i = 0; i < count; ++i) {
        int hi = HexDigit(colorString[shortForm ? i : 2 * i]);
        // The short form reads the same digit as high and low half, so "8" becomes 8 * 16 + 8 =
        // 136, the same as "88".
        int lo = HexDigit(colorString[shortForm ? i : 2 * i + 1]);
        if (hi < 0 || lo < 0) return engine::Color::Clear();
        channels[i] = hi * 16 + lo;
    }
    return {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

void Core::RenameLabelArray(std::span<engine::Text* const> labels, std::string_view text) {
    for (engine::Text* label : labels)
        if (label) label->text = std::string(text);
}

void Core::ReActiveArray(std::span<engine::Text* const> labels, bool value) {
    for (engine::Text* label : labels)
        if (label) label->gameObject().SetActive(value);
}

std::vector<std::int32_t> Core::GetIntArrayFromString(std::string_view data) {
    std::vector<std::int32_t> out;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = data.find(',', start);
        // After the last comma the count is npos minus start, which substr cuts to the end of the
        // text. A trailing comma leaves start at the text's size, which substr accepts, and so
        // yields one more, empty part.
        out.push_back(engine::NumberText::ParseInt(data.substr(start, comma - start)));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

std::vector<std::int32_t> Core::GetObscuredIntArrayFromString(std::string_view data) {
    // Without this check the split would pass one empty part to the parser, which throws.
    if (data.empty()) return {};
    return GetIntArrayFromString(data);
}

std::string Core::ConvertIntArrayToString(std::span<const std::int32_t> intArray) {
    std::string out;
    for (std::size_t i = 0; i < intArray.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(intArray[i]);
    }
    return out;
}

std::string Core::ConvertObscuredIntArrayToString(std::span<const std::int32_t> intArray) {
    return ConvertIntArrayToString(intArray);
}

std::string Core::ConvertIntToAbbreviatedString(std::int32_t number, bool showDecimal) {
    auto abbreviated = [&](std::int64_t divisor, std::string_view suffix) {
        return showDecimal ? OneDecimal(number, divisor, suffix) : Whole(number, divisor, suffix);
    };
    if (number >= 1'000'000) return abbreviated(1'000'000, "M");
    // Negative numbers end here too, so they are written in full and never reach the rounding,
    // which expects 0 or more.
    if (number <= 999) return std::to_string(number);
    return abbreviated(1000, "K");
}

std::string Core::AbbreviateDamage(std::int32_t number) {
    if (number < 1000) return std::to_string(number);
    // Rounding can reach the next step: 19999 gives (199990 + 500) / 1000 = 200 tenths, "20.0K",
    // while 20000 gives "20K".
    if (number < 20'000) return OneDecimal(number, 1000, "K");
    if (number < 1'000'000) return Whole(number, 1000, "K");
    // One decimal would turn exactly a million into "1.0M", so that value takes the whole form
    // along with everything from ten million up.
    if (number == 1'000'000 || number > 9'999'999) return Whole(number, 1'000'000, "M");
    return OneDecimal(number, 1'000'000, "M");
}

std::string Core::ToRoman(std::int32_t number) {
    // Must stay in descending order with the subtractive pairs in place, because the loop below
    // takes the largest value that still fits: 14 takes 10, then 4, and gives "X|V".
    static constexpr std::pair<int, std::string_view> kSteps[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"},
        {50, "L"},   {40, "XL"},  {10, "X"},  {9, "|X"},   {5, "V"},   {4, "|V"}, {1, "|"},
    };
    std::string out;
    for (const auto& [value, text] : kSteps)
        while (number >= value) {
            out += text;
            number -= value;
        }
    return out;
}

namespace {

// Upper case of one code point by the invariant rules of the scripts the game's texts use
// (Latin, Greek, Cyrillic); other code points have no case here.
char32_t ToUpperInvariant(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    // U+00F7 is the division sign in the middle of the letter range; subtracting 32 would turn it
    // into the multiplication sign.
    if (c >= U'\u00E0' && c <= U'\u00FE' && c != U'\u00F7') return c - 32;
    if (c == U'\u00FF') return U'\u0178';
    // Final sigma shares its capital with the ordinary sigma. It lies inside the next range, where
    // subtracting 32 would give U+03A2, so it has to be tested first.
    if (c == U'\u03C2') return U'\u03A3';
    if (c >= U'\u03B1' && c <= U'\u03CB') return c - 32;
    if (c >= U'\u0430' && c <= U'\u044F') return c - 32;
    if (c >= U'\u0450' && c <= U'\u045F') return c - 80;
    return c;
}

// Reads the UTF-8 sequence at the start of s; length 0 when it is not well formed.
std::pair<char32_t, std::size_t> DecodeFirst(std::string_view s) {
    // Bytes are read as unsigned because a plain char may be negative, which would break the range
    // tests. The caller must pass at least one byte.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(0);
    if (b0 < 0x80) return {b0, 1};
    // The lead byte gives the length; 0x80 to 0xBF are continuation bytes and cannot start a
    // sequence, hence 0.
    std::size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (len == 0 || s.size() < len) return {0, 0};
    // Keeps the payload bits of the lead byte: five for length 2, four for 3 and three for 4.
    // Bytes C3 A9 give 3, then 3 * 64 + 41 = 233, U+00E9.
    char32_t c = b0 & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (byte(i) & 0x3F);
    }
    return {c, len};
}

// The reverse of DecodeFirst: the shortest UTF-8 form that holds the code point, with six bits in
// each continuation byte.
std::string Encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

std::string Core::ChangeFirstLetterToUppercase(std::string_view input) {
    if (input.empty()) return "";
    auto [c, length] = DecodeFirst(input);
    // A length of 0 means the start could not be decoded, so the text is returned untouched rather
    // than re-encoded from a made-up code point.
    if (length == 0) return std::string(input);
    return Encode(ToUpperInvariant(c)) + std::string(input.substr(length));
}
