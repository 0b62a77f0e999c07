/*
 * Checks the Core helpers in two groups: conversions between numbers, colours and text, and
 * searches through a tree of game objects. The conversions need no engine and mostly run through
 * tables of input and expected text, with rows placed at the thresholds. The searches share a
 * fixture that builds one small tree with numbered markers, an ignored object and an inactive
 * branch, so that a result tells which object was reached and in what order. Null parents and
 * malformed text are covered beside the normal cases, because the helpers answer them in different
 * ways: null, an empty list, a clear colour or an exception.
 */
#include "foundation/helpers/Core.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "support/TestEngine.h"

using engine::GameObject;

namespace {

// ---- numbers and text

struct Abbreviation {
    // The input, then the text expected with the decimal flag on and with it off.
    std::int32_t number;
    const char* withDecimal;
    const char* whole;
};

TEST(CoreNumbers, AbbreviatedStringsUseKAboveNineHundredNinetyNineAndMFromAMillion) {
    // The unit is chosen before rounding, so 999,999 gives 999.999 thousands and "1000.0K", not
    // "1.0M". Without decimals the value is cut, not rounded: 1500 becomes "1K".
    const Abbreviation cases[] = {
        {-5, "-5", "-5"},          {0, "0", "0"},
        {999, "999", "999"},       {1000, "1.0K", "1K"},
        {1500, "1.5K", "1K"},      {1050, "1.1K", "1K"},  // halves round away from zero
        {1250, "1.3K", "1K"},      {999'999, "1000.0K", "999K"},
        {1'000'000, "1.0M", "1M"}, {2'500'000, "2.5M", "2M"},
        {2'147'483'647, "2147.5M", "2147M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Core::ConvertIntToAbbreviatedString(c.number, true), c.withDecimal) << c.number;
        EXPECT_EQ(Core::ConvertIntToAbbreviatedString(c.number, false), c.whole) << c.number;
    }
}

TEST(CoreNumbers, DamageHasItsOwnThresholdsForDecimals) {
    // The rows show decimals from 1000 up to 19,999 and again from 1,000,001 up to 9,999,999.
    // Whole units are cut, so 25,600 is "25K", while decimals are rounded, so 19,999 is "20.0K"
    // and the very next value is "20K". Exactly one million still has no decimal.
    const std::pair<std::int32_t, const char*> cases[] = {
        {-20, "-20"},          {999, "999"},         {1000, "1.0K"},       {15'300, "15.3K"},
        {19'999, "20.0K"},     {20'000, "20K"},      {25'600, "25K"},      {999'999, "999K"},
        {1'000'000, "1M"},     {1'000'001, "1.0M"},  {2'500'000, "2.5M"},  {9'999'999, "10.0M"},
        {10'000'000, "10M"},   {12'345'678, "12M"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(Core::AbbreviateDamage(number), text) << number;
}

TEST(CoreNumbers, RomanNumeralsWriteOneAsABar) {
    // Only the sign for one differs from the usual numerals. 1994 splits into 1000 + 900 + 90 + 4,
    // which is M, CM, XC and |V. Zero and negative numbers give an empty text, and 4000 simply
    // repeats M.
    const std::pair<std::int32_t, const char*> cases[] = {
        {-5, ""},    {0, ""},       {1, "|"},          {3, "|||"},         {4, "|V"},  {5, "V"},
        {9, "|X"},   {14, "X|V"},   {40, "XL"},        {90, "XC"},         {400, "CD"}, {900, "CM"},
        {1994, "MCMXC|V"},          {2024, "MMXX|V"},  {4000, "MMMM"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(Core::ToRoman(number), text) << number;
}

TEST(CoreText, IntListsSplitAtEveryCommaAndJoinWithoutSpaces) {
    // The space before the 7 is accepted, and so is a sign.
    EXPECT_EQ(Core::GetIntArrayFromString("3,-1, 7"), (std::vector<std::int32_t>{3, -1, 7}));
    EXPECT_EQ(Core::GetIntArrayFromString("42"), (std::vector<std::int32_t>{42}));
    // An empty text still has one part, the empty one, and that is not a number. The obscured
    // variant below treats the same input as an empty list.
    EXPECT_THROW(Core::GetIntArrayFromString(""), engine::FormatError);
    EXPECT_THROW(Core::GetIntArrayFromString("1,,2"), engine::FormatError);  // empty parts are kept
    EXPECT_THROW(Core::GetIntArrayFromString("1,x"), engine::FormatError);
    // One more than the largest 32-bit value is rejected, not wrapped.
    EXPECT_THROW(Core::GetIntArrayFromString("2147483648"), engine::FormatError);
    EXPECT_TRUE(Core::GetObscuredIntArrayFromString("").empty());
    EXPECT_EQ(Core::GetObscuredIntArrayFromString("5,6"), (std::vector<std::int32_t>{5, 6}));

    const std::vector<std::int32_t> values{1, -20, 300};
    EXPECT_EQ(Core::ConvertIntArrayToString(values), "1,-20,300");
    EXPECT_EQ(Core::ConvertObscuredIntArrayToString(values), "1,-20,300");
    EXPECT_EQ(Core::ConvertIntArrayToString({}), "");
    // Text made from a filled list reads back unchanged. An empty list does not make the round
    // trip, since its text "" is refused by the plain reader.
    EXPECT_EQ(Core::GetIntArrayFromString(Core::ConvertIntArrayToString(values)), values);
}

TEST(CoreText, ColoursAreReadFromHexadecimalAfterAHash) {
    // Compares with a small tolerance, because each channel is a byte divided by 255.
    auto expect = [](std::string_view text, engine::Color want) {
        engine::Color got = Core::GetColor(text);
        EXPECT_NEAR(got.r, want.r, 1e-6) << text;
        EXPECT_NEAR(got.g, want.g, 1e-6) << text;
        EXPECT_NEAR(got.b, want.b, 1e-6) << text;
        EXPECT_NEAR(got.a, want.a, 1e-6) << text;
    };
    expect("FF8000", {1, 128 / 255.0f, 0, 1});
    expect("ff800080", {1, 128 / 255.0f, 0, 128 / 255.0f});
    // In the short forms each digit is doubled, so 8 means 88 hexadecimal, which is 136. Without
    // alpha digits the colour is opaque.
    expect("f80", {1, 136 / 255.0f, 0, 1});
    expect("f808", {1, 136 / 255.0f, 0, 136 / 255.0f});
    // Bad input gives the clear colour instead of an exception. The helper expects the digits
    // alone, so a text that brings its own hash is bad too.
    for (std::string_view bad : {"", "12345", "GG0000", "#FF0000", "red"}) expect(bad, engine::Color::Clear());
}

TEST(CoreText, OnlyTheFirstLetterIsUpperCased) {
    EXPECT_EQ(Core::ChangeFirstLetterToUppercase("hello world"), "Hello world");
    EXPECT_EQ(Core::ChangeFirstLetterToUppercase("iNPUT"), "INPUT");  // no Turkish dotted I
    // The first letter may take several bytes in UTF-8, so the change has to work on the whole
    // character and not on the first byte.
    EXPECT_EQ(Core::ChangeFirstLetterToUppercase("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9");  // étÉ -> Été
    EXPECT_EQ(Core::ChangeFirstLetterToUppercase("\xD0\xB4\xD0\xB0"), "\xD0\x94\xD0\xB0");    // да -> Да
    // A script without upper case comes back byte for byte, as does a leading digit below.
    EXPECT_EQ(Core::ChangeFirstLetterToUppercase("\xE4\xBD\xA0\xE5\xA5\xBD"), "\xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(Core::ChangeFirstLetterToUppercase("1st"), "1st");
    EXPECT_EQ(Core::ChangeFirstLetterToUppercase(""), "");
}

// ---- object search

struct Marker : engine::Behaviour {
    // Tells the markers apart, so a test can name the one that was found.
    int id = 0;
};
// Attached to nothing by the fixture, so it stands for a component that is missing.
struct Other : engine::Behaviour {};

// root
//   a (Marker 1)
//     a1 (Marker 2, tagged Ignore)
//       a1x (Marker 3)
//   b (inactive)
//     target (Marker 4)
//   target (Marker 5)
struct CoreSearchTest : ::testing::Test {
    // Declared first because the member initialisers below already create objects and need a
    // running engine. For the same reason it is destroyed last.
    testing_support::TestEngine t;
    // Children keep the order in which they are created here: a, b, target. The depth-first
    // results depend on it.
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a", &root.transform());
    GameObject& a1 = GameObject::Create("a1", &a.transform());
    GameObject& a1x = GameObject::Create("a1x", &a1.transform());
    GameObject& b = GameObject::Create("b", &root.transform());
    GameObject& bTarget = GameObject::Create("target", &b.transform());
    GameObject& target = GameObject::Create("target", &root.transform());

    void SetUp() override {
        int id = 0;
        // Numbers the markers 1 to 5 in depth-first order, so a correct full search lists rising
        // ids. The root and b get none.
        for (GameObject* go : {&a, &a1, &a1x, &bTarget, &target}) go->AddComponent<Marker>().id = ++id;
        a1.SetTag("Ignore");
        b.SetActive(false);
    }
    // Reduces the found markers to their ids, in the order of the search.
    static std::vector<int> Ids(const std::vector<Marker*>& found) {
        std::vector<int> ids;
        for (Marker* m : found) ids.push_back(m->id);
        return ids;
    }
};

TEST_F(CoreSearchTest, FindObjectSearchesDepthFirstFromTheParentItself) {
    EXPECT_EQ(Core::FindObject(&root, "root"), &root);
    EXPECT_EQ(Core::FindObject(&a, "a"), &a);  // the parent's own name wins over its children
    EXPECT_EQ(Core::FindObject(&root, "target"), &bTarget);  // the inactive branch comes first
    // The way to a1x leads through the object tagged Ignore; a search by name pays no attention to
    // the tag.
    EXPECT_EQ(Core::FindObject(&root, "a1x"), &a1x);
    EXPECT_EQ(Core::FindObject(&root, "none"), nullptr);
    EXPECT_EQ(Core::FindObject(nullptr, "root"), nullptr);
}

TEST_F(CoreSearchTest, FindComponentTakesTheParentsOwnOnlyWhenAsked) {
    EXPECT_EQ(Core::FindComponent<Marker>(&a, true)->id, 1);
    EXPECT_EQ(Core::FindComponent<Marker>(&a, false)->id, 2);
    // The root has no marker, so the first one met on the way down is that of a.
    EXPECT_EQ(Core::FindComponent<Marker>(&root, false)->id, 1);
    EXPECT_EQ(Core::FindComponent<Other>(&root, true), nullptr);
    EXPECT_EQ(Core::FindComponent<Marker>(nullptr, true), nullptr);
    // First finds the object named b, then searches from there. As b is inactive and has no marker
    // of its own, this reaches the target below it.
    EXPECT_EQ(Core::FindComponentUnder<Marker>(&root, "b")->id, 4);
    EXPECT_EQ(Core::FindComponentUnder<Marker>(&root, "none"), nullptr);
}

TEST_F(CoreSearchTest, FindAllComponentsSkipsIgnoredObjectsButNotTheirChildren) {
    // Id 2 is missing because a1 is tagged, but 3 below it is kept, and 4 shows that inactive
    // objects count.
    EXPECT_EQ(Ids(Core::FindAllComponents<Marker>(&root)), (std::vector<int>{1, 3, 4, 5}));
    // The tag also applies to the object the search starts from.
    EXPECT_EQ(Ids(Core::FindAllComponents<Marker>(&a1)), (std::vector<int>{3}));
    EXPECT_TRUE(Core::FindAllComponents<Marker>(nullptr).empty());
}

TEST_F(CoreSearchTest, GetOrAddComponentAddsOnlyWhenMissing) {
    Marker* own = a.GetComponent<Marker>();
    EXPECT_EQ(Core::GetOrAddComponent<Marker>(&a), own);
    Other* added = Core::GetOrAddComponent<Other>(&a);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Core::GetOrAddComponent<Other>(&a), added);
    // Asking twice must not leave a second component on the object.
    EXPECT_EQ(a.GetComponents<Other>().size(), 1u);
    EXPECT_EQ(Core::GetOrAddComponent<Other>(nullptr), nullptr);
}

}  // namespace
