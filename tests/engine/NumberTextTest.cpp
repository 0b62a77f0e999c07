/*
 * Pins down how numbers and flags become text and how text is read back, mostly through tables of
 * input and expected result. Writing uses a fixed number of significant digits and a dot, whatever
 * the machine's locale. Reading takes the whole text or throws FormatError, so a valid start such
 * as "12abc" is not enough. The round-trip test ties the two directions together.
 */
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using engine::FormatError;
using engine::NumberText;

namespace {

// The cases bracket the switch to exponent form: 1234567 still fits in seven digits and stays
// plain, while 10000000 needs eight and becomes 1E+07. At the small end 0.0001 is plain and
// 0.00001 is not. Trailing zeros are dropped, the exponent has at least two digits, and negative
// zero keeps its sign.
TEST(NumberText, FloatTextHasSevenSignificantDigitsAndDotSeparator) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.5f, "0.5"},
        {1.0f / 3.0f, "0.3333333"},
        {0.1f, "0.1"},
        {10000000.0f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {0.00001f, "1E-05"},
        {0.0001f, "0.0001"},
        {1234567.0f, "1234567"},
        {-7.25f, "-7.25"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {3.0e38f, "3E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::FromFloat(c.value), c.text) << c.text;
}

// The default is 15 significant digits, so the 15-digit 123456789012345 stays plain while 1e15,
// with 16, takes an exponent.
TEST(NumberText, DoubleTextFollowsTheSameRuleWithMoreDigits) {
    EXPECT_EQ(NumberText::FromDouble(0.1), "0.1");
    EXPECT_EQ(NumberText::FromDouble(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(NumberText::FromDouble(1e15), "1E+15");
    EXPECT_EQ(NumberText::FromDouble(123456789012345.0), "123456789012345");
    // The second argument is the digit count. 2.5 is exact in binary, so this is a true tie
    // between 2 and 3.
    EXPECT_EQ(NumberText::FromDouble(2.5, 1), "2");  // halves to even, as the digits are cut
}

TEST(NumberText, IntegerAndFlagText) {
    EXPECT_EQ(NumberText::FromInt(42), "42");
    EXPECT_EQ(NumberText::FromInt(-7), "-7");
    // The minimum has no positive counterpart in 32 bits, so it would catch code that negates
    // first and then prints.
    EXPECT_EQ(NumberText::FromInt(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(NumberText::FromLong(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(NumberText::FromBool(true), "True");
    EXPECT_EQ(NumberText::FromBool(false), "False");
}

// Blanks around the number, one leading sign and leading zeros are accepted. Fractions, exponents,
// hex, inner blanks and doubled signs are refused.
TEST(NumberText, IntegerParseAcceptsOnlyWholeNumbersInRange) {
    const struct {
        const char* text;
        std::int64_t value;
    } good[] = {{"42", 42}, {"-7", -7}, {"+5", 5}, {" 12\t", 12}, {"007", 7}, {"2147483647", 2147483647},
                {"-2147483648", -2147483648LL}};
    for (const auto& c : good) EXPECT_EQ(NumberText::ParseInt(c.text), c.value) << c.text;

    // The last three are well formed but out of range: one past each 32-bit limit, and one too big
    // even for 64 bits.
    for (const char* bad : {"", " ", "abc", "12abc", "1.5", "1e3", "0x10", "4 2", "--1", "+-1", "-", "+",
                            "2147483648", "-2147483649", "99999999999999999999"})
        EXPECT_THROW(NumberText::ParseInt(bad), FormatError) << '"' << bad << '"';
}

TEST(NumberText, LongParseCoversTheWholeRange) {
    EXPECT_EQ(NumberText::ParseLong("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(NumberText::ParseLong("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    // One more than ParseInt accepts, so the long version must not go through the 32-bit range
    // check.
    EXPECT_EQ(NumberText::ParseLong("2147483648"), 2147483648LL);
    for (const char* bad : {"9223372036854775808", "-9223372036854775809", "1.0", ""})
        EXPECT_THROW(NumberText::ParseLong(bad), FormatError) << bad;
}

TEST(NumberText, FloatParseReadsWhatIsWrittenAndCommaTexts) {
    const struct {
        const char* text;
        float value;
    } good[] = {
        {"0.5", 0.5f},        {"0.3333333", 0.3333333f}, {"1E+07", 1e7f}, {"1.234568E+07", 12345680.0f},
        {"1E-05", 1e-5f},     {"-7.25", -7.25f},         {"+2", 2.0f},    {" 3.5 ", 3.5f},
        {"12,5", 12.5f},      {"-0,25", -0.25f},         {".5", 0.5f},    {"1e3", 1000.0f},
    };
    // Compares within a few units in the last place, so the table values need not match bit for
    // bit.
    for (const auto& c : good) EXPECT_FLOAT_EQ(NumberText::ParseFloat(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(NumberText::ParseFloat("Infinity")));
    // Only the sign is checked here; that the word for infinity is understood is checked one line
    // above.
    EXPECT_LT(NumberText::ParseFloat("-Infinity"), 0.0f);
    // NaN is not equal even to itself, so isnan is needed instead of an equality check.
    EXPECT_TRUE(std::isnan(NumberText::ParseFloat("NaN")));

    // "," is a separator only in a text without "."; a grouped number is not a float.
    for (const char* bad : {"", "abc", "1.5x", "1,234.5", "1.2.3", "1,2,3", "1E+39", "0x1p3", "1 000"})
        EXPECT_THROW(NumberText::ParseFloat(bad), FormatError) << bad;
}

// The promise is about the text, not the float. One third is written as 0.3333333, which reads
// back as a slightly different float, yet that float prints as 0.3333333 again.
TEST(NumberText, FloatTextReadsBackToTheSameText) {
    for (float v : {0.5f, 1.0f / 3.0f, 12345678.0f, 1e-5f, -123.456f, 98765.43f, 6.02e23f}) {
        const std::string text = NumberText::FromFloat(v);
        EXPECT_EQ(NumberText::FromFloat(NumberText::ParseFloat(text)), text);
    }
}

// Blanks are dropped at the ends only, so "T rue" fails, and digits do not count as flags.
TEST(NumberText, FlagParseIgnoresCaseAndBlanksOnly) {
    for (const char* t : {"True", "true", "TRUE", " tRuE\t"}) EXPECT_TRUE(NumberText::ParseBool(t)) << t;
    for (const char* f : {"False", "false", " FALSE \n"}) EXPECT_FALSE(NumberText::ParseBool(f)) << f;
    for (const char* bad : {"1", "0", "yes", "", "Truee", "T rue"})
        EXPECT_THROW(NumberText::ParseBool(bad), FormatError) << bad;
}

TEST(NumberText, MachineLocaleDoesNotChangeTheText) {
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            switched = true;
            break;
        }
    // scripts/install-deps generates de_DE.UTF-8, so this runs wherever the tests do.
    ASSERT_TRUE(switched) << "no decimal-comma locale installed; run scripts/install-deps";
    // Proves that the C library now writes a decimal comma; without that the checks below would
    // show nothing.
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    EXPECT_EQ(NumberText::FromFloat(0.5f), "0.5");
    EXPECT_FLOAT_EQ(NumberText::ParseFloat("0.5"), 0.5f);
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
