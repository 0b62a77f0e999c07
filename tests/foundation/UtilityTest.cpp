/*
 * Checks the static helpers of Utility, mostly by running tables of inputs against exact results.
 * The helpers log and read the time through the engine, so the tests capture the log and install a
 * simulated clock. Failure takes several forms: malformed formats, bad Base64 and reversed random
 * ranges throw, hashes that cannot be made come back as empty text, and impossible picks give -1
 * or an empty list together with a log line. The log switches, the clock, the time zone and the
 * random seed are shared by the whole process, so a test that changes the switches, clock or zone
 * resets them before it ends.
 */
#include "foundation/framework/Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "support/TestEngine.h"

using TiravoFramework::Utility;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// ---- log channels

TEST(UtilityDebug, EachChannelWritesItsPrefixAndObeysItsSwitch) {
    engine::LogCapture log;
    Utility::Debug::LogFM("start");
    // A null text is allowed and leaves just the prefix.
    Utility::Debug::LogFM(static_cast<const char*>(nullptr));
    Utility::Debug::LogSDK("sdk");
    Utility::Debug::Log("game");
    Utility::Debug::LogWarning("warn");
    Utility::Debug::LogError("err");
    // This has to be an ASSERT: the lines below index into the captured list, which could be too
    // short if the test went on.
    ASSERT_EQ(log.Texts(), (std::vector<std::string>{"TQFM.start", "TQFM.", "TQSDK.sdk", "TQ.game", "TQ.warn", "TQ.err"}));
    EXPECT_EQ(log.Lines()[3].level, engine::LogLevel::Info);
    EXPECT_EQ(log.Lines()[4].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[5].level, engine::LogLevel::Error);

    log.Clear();
    // Each switch works alone: with the SDK channel off, the game channel still writes.
    Utility::Debug::IsLogSDK = false;
    Utility::Debug::LogSDK("hidden");
    Utility::Debug::Log("shown");
    // Release silences the channels altogether, errors included.
    Utility::Debug::Release();
    Utility::Debug::LogFM("hidden");
    Utility::Debug::LogError("hidden");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"TQ.shown"});
    // The switches are static and would stay off for later tests, some of which read the logged
    // lines.
    Utility::Debug::IsLogFM = Utility::Debug::IsLogSDK = Utility::Debug::IsLogGame = true;
}

// ---- time stamps

Utility::DateTime::Utc Epoch(Utility::DateTime::Ticks after) { return Utility::DateTime::s_startTime + after; }

// Halves go to the even neighbour: 1.5 s and 2.5 s both give 2, while 3.5 s gives 4. A tick is 100
// ns, so 15,000 ticks are 1.5 ms and give 2, and 25,001 ticks are just past the half and give 3.
TEST(UtilityDateTime, StampsRoundToTheNearestUnitWithHalvesToEven) {
    const struct {
        Utility::DateTime::Ticks after;
        std::int64_t seconds;
        std::int64_t milliseconds;
    } cases[] = {
        {1500ms, 2, 1500},
        {2500ms, 2, 2500},
        {3500ms, 4, 3500},
        {-1500ms, -2, -1500},
        {Utility::DateTime::Ticks(5'000), 0, 0},     // 0.5 ms
        {Utility::DateTime::Ticks(15'000), 0, 2},    // 1.5 ms
        {Utility::DateTime::Ticks(25'001), 0, 3},    // just over 2.5 ms
        {1499ms, 1, 1499},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after.count());
        EXPECT_EQ(Utility::DateTime::GetTimeStampSecond(Epoch(c.after)), c.seconds);
        EXPECT_EQ(Utility::DateTime::GetTimeStamp(Epoch(c.after)), c.milliseconds);
        // A local time's clock reading is taken as it is.
        EXPECT_EQ(Utility::DateTime::GetTimeStampSecond(Utility::DateTime::Local(c.after)), c.seconds);
    }
}

TEST(UtilityDateTime, NowComesFromTheEngineClock) {
    const auto start = sys_days{2026y / January / 1} + 12h;
    engine::SimClock clock(start);
    engine::Clock::SetCurrent(&clock);
    const std::int64_t seconds = duration_cast<std::chrono::seconds>(start.time_since_epoch()).count();
    EXPECT_EQ(Utility::DateTime::GetTimeStampSecond(), seconds);
    EXPECT_EQ(Utility::DateTime::GetTimeStamp(), seconds * 1000);
    clock.Advance(2.5);
    // The start is a whole number of half days, hence an even number of seconds, so the half
    // rounds down to + 2. From an odd second it would round up to + 3.
    EXPECT_EQ(Utility::DateTime::GetTimeStampSecond(), seconds + 2);
    EXPECT_EQ(Utility::DateTime::GetTimeStamp(), seconds * 1000 + 2500);
    // The clock is a local variable, and the engine must not keep a pointer to it after the test.
    engine::Clock::SetCurrent(nullptr);
}

// Sets the TZ variable for one scope and puts back what was there before.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The value is copied at once because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", tz, 1);
        // The C library takes up the changed variable when tzset runs, so each change is followed
        // by this call.
        tzset();
    }
    ~ScopedTimeZone() {
        // A variable that was not set before is removed again, as an empty TZ does not mean the
        // same as none.
        if (previous_) setenv("TZ", previous_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Holds no value when TZ was not set.
    std::optional<std::string> previous_;
};

TEST(UtilityDateTime, StampsBecomeLocalTimeWithTheOffsetOfThatInstant) {
    // In this POSIX notation the sign is reversed, so -1 lies one hour ahead of UTC. The rules
    // switch on the last Sundays of March and October, without needing a zone database.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");  // +1 in winter, +2 in summer
    // The extra 250 ms show that a millisecond stamp keeps its fraction.
    const auto winter = sys_days{2026y / January / 15} + 10h + 250ms;
    const auto summer = sys_days{2026y / July / 15} + 10h;
    const auto ms = [](auto t) { return duration_cast<milliseconds>(t.time_since_epoch()).count(); };
    // Builds the expected clock reading; the offset is added by hand at each use.
    const auto local = [](auto t) { return Utility::DateTime::Local(t.time_since_epoch()); };

    EXPECT_EQ(Utility::DateTime::TimeStampToTime(ms(winter)), local(winter + 1h));
    EXPECT_EQ(Utility::DateTime::TimeStampToTime(ms(summer)), local(summer + 2h));
    EXPECT_EQ(Utility::DateTime::TimeStampToTimeSecond(ms(summer) / 1000), local(summer + 2h));
    // Stamp 0 falls in January, so the winter offset applies.
    EXPECT_EQ(Utility::DateTime::TimeStampToTimeSecond(0), Utility::DateTime::Local(1h));
}

TEST(UtilityDateTime, LeftTimeFillsTheFormatWithTruncatedParts) {
    // 3725 s are 1 h, 2 min and 5 s. Parts are cut toward zero, so -61 s give -1 and -1, not -2
    // and 59. D2 pads the digits and leaves the sign in front, doubled braces stand for one brace,
    // and a width after the comma aligns right, or left when negative.
    const struct {
        bool hours;
        std::int32_t left;
        const char* format;
        const char* text;
    } cases[] = {
        {true, 3725, "{0}:{1}:{2}", "1:2:5"},
        {true, 3725, "{0:D2}:{1:D2}:{2:00}", "01:02:05"},
        {false, 125, "{0}:{1}", "2:5"},
        {false, 125, "{0:D2}m {1:D2}s", "02m 05s"},
        {false, -61, "{0}:{1}", "-1:-1"},
        {false, -61, "{0:D2}:{1:D2}", "-01:-01"},
        {false, 59, "{{{1}}} {0,3}|{1,-3}|", "{59}   0|59 |"},
    };
    for (const auto& c : cases) {
        const std::string text = c.hours ? Utility::DateTime::FormatLeftTimeToHoure(c.left, c.format)
                                         : Utility::DateTime::FormatLeftTimeToMinutes(c.left, c.format);
        EXPECT_EQ(text, c.text) << c.format;
    }
    // In turn: an index past the two parts, an unclosed brace, a stray closing brace, an index
    // that is no number, and a specifier that is not supported.
    for (const char* bad : {"{2}", "{0", "0}", "{x}", "{0:N2}"})
        EXPECT_THROW(Utility::DateTime::FormatLeftTimeToMinutes(10, bad), engine::FormatError) << bad;
}

// ---- hashing and Base64

TEST(UtilityEcryption, Md5IsLowerCaseHexOfTheUtf8Bytes) {
    const struct {
        const char* text;
        const char* md5;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"中文 ünïcödé", "944cf1f2db39b4bc03f13d3106c64237"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::Ecryption::MD5HashString(c.text), c.md5) << c.text;
        const std::string text = c.text;
        // The byte version takes a pointer to a vector and must agree with the text version on the
        // same bytes.
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        EXPECT_EQ(Utility::Ecryption::MD5HashBytes(&bytes), c.md5);
    }
    // Null yields empty text, not the hash of zero bytes.
    EXPECT_EQ(Utility::Ecryption::MD5HashBytes(nullptr), "");
}

TEST(UtilityEcryption, Md5OfAFileOrEmptyWhenThereIsNone) {
    testing_support::TempDir dir;
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is hashed.
    std::ofstream(dir.File("a.txt"), std::ios::binary) << "abc";
    engine::LogCapture log;
    EXPECT_EQ(Utility::Ecryption::MD5HashFile(dir.File("a.txt")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Utility::Ecryption::MD5HashFile(dir.File("missing.txt")), "");
    // A directory counts as no file.
    EXPECT_EQ(Utility::Ecryption::MD5HashFile(dir.path()), "");
    // None of the misses so far is logged; only the failed read below is.
    EXPECT_TRUE(log.Lines().empty());
    // A file that exists but cannot be read.
    EXPECT_EQ(Utility::Ecryption::MD5HashFile("/proc/self/mem"), "");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"TQ.File is Error:/proc/self/mem"});
}

TEST(UtilityEcryption, Base64IsStandardAndReadsBack) {
    // Three bytes make four characters. A last group of one byte ends in two padding signs, and
    // one of two bytes ends in a single sign.
    const struct {
        const char* text;
        const char* base64;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"中文 ünïcödé", "5Lit5paHIMO8bsOvY8O2ZMOp"},
        {"The quick brown fox jumps over the lazy dog",
         "VGhlIHF1aWNrIGJyb3duIGZveCBqdW1wcyBvdmVyIHRoZSBsYXp5IGRvZw=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::Ecryption::Base64Encrypt(c.text), c.base64);
        EXPECT_EQ(Utility::Ecryption::Base64Decrypt(c.base64), c.text);
    }
    // Every byte value once, including zero, to show that the text is handled by length and not as
    // a terminated string.
    const std::string allBytes = [] {
        std::string s;
        for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
        return s;
    }();
    EXPECT_EQ(Utility::Ecryption::Base64Decrypt(Utility::Ecryption::Base64Encrypt(allBytes)), allBytes);
    // White space around and between the groups is skipped.
    EXPECT_EQ(Utility::Ecryption::Base64Decrypt(" Zm9v\r\nYmFy "), "foobar");

    // These cover short groups, too much padding, data after the padding, a character outside the
    // alphabet and padding inside a group.
    for (const char* bad : {"Zg=", "Z===", "====", "Zg==Zg==", "Zm9v!mFy", "Zm9", "Zm=v"})
        EXPECT_THROW(Utility::Ecryption::Base64Decrypt(bad), engine::FormatError) << bad;
}

// ---- random picks

TEST(UtilityRandom, DrawsStayInTheirRanges) {
    // A fixed seed makes a failure repeatable.
    Utility::Random::SetSeed(1234);
    for (int i = 0; i < 2000; ++i) {
        const int a = Utility::Random::GetRandom(5);
        EXPECT_TRUE(a >= 0 && a < 5);
        const int b = Utility::Random::GetRandom(-3, 3);
        EXPECT_TRUE(b >= -3 && b < 3);
        const double d = Utility::Random::GetRandomDouble();
        EXPECT_TRUE(d >= 0.0 && d < 1.0);
        // The upper bound is excluded here too, so the largest int does not come up.
        EXPECT_LT(Utility::Random::GetRandom(), 2147483647);
        EXPECT_FALSE(Utility::Random::PassedProbability(0));
        EXPECT_TRUE(Utility::Random::PassedProbability(100));
        EXPECT_FALSE(Utility::Random::PassedProbability(0.0f));
        // A chance above 100 is accepted and counts as certain.
        EXPECT_TRUE(Utility::Random::PassedProbability(100.1f));
    }
    // An empty range is no error: it returns its lower bound without drawing.
    EXPECT_EQ(Utility::Random::GetRandom(0), 0);
    EXPECT_EQ(Utility::Random::GetRandom(7, 7), 7);
    // The smallest int is written as a subtraction because its magnitude does not fit an int
    // literal. The range holds just that one value.
    EXPECT_EQ(Utility::Random::GetRandom(-2147483647 - 1, -2147483647), -2147483647 - 1);
    // A range whose end lies below its start throws.
    EXPECT_THROW(Utility::Random::GetRandom(-1), std::out_of_range);
    EXPECT_THROW(Utility::Random::GetRandom(3, 2), std::out_of_range);
}

TEST(UtilityRandom, SameSeedGivesTheSameDraws) {
    const auto draws = [] {
        std::vector<int> out;
        for (int i = 0; i < 20; ++i) out.push_back(Utility::Random::GetRandom(1000));
        return out;
    };
    Utility::Random::SetSeed(-5);
    const auto first = draws();
    // Seeding again rewinds the generator to its first draw. Negative seeds are valid.
    Utility::Random::SetSeed(-5);
    EXPECT_EQ(draws(), first);
}

TEST(UtilityRandom, WeightIndexIsWhereTheDrawFallsInTheRunningTotal) {
    // The running totals are 3 and 4, so draws 0 to 2 fall on index 0 and draw 3 falls on index 1.
    const std::vector<std::int32_t> weights{3, 1};
    for (const auto& [draw, index] : {std::pair{0, 0}, {1, 0}, {2, 0}, {3, 1}})
        EXPECT_EQ(Utility::Random::GetWeightIndex(weights, draw), index) << draw;
    // The totals are 0, 2, 2, 3. Draw 2 is first exceeded at index 3, so the entries of weight 0
    // are passed over.
    EXPECT_EQ(Utility::Random::GetWeightIndex({0, 2, 0, 1}, 2), 3);

    engine::LogCapture log;
    // Without any weight there is nothing to pick, so each call returns -1 and warns once.
    EXPECT_EQ(Utility::Random::GetWeight({0, 0}), -1);
    EXPECT_EQ(Utility::Random::GetWeight({}), -1);
    EXPECT_EQ(log.Count("TQ.There was an error calculating the weight"), 2);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);

    for (int i = 0; i < 200; ++i) {
        const int picked = Utility::Random::GetWeight({0, 5, 0});
        ASSERT_EQ(picked, 1);
        // The second argument is the sum of the weights, supplied by the caller.
        const int either = Utility::Random::GetWeight({3, 1}, 4);
        ASSERT_TRUE(either == 0 || either == 1);
    }
}

TEST(UtilityRandom, DistinctIndicesAndSwapsKeepEveryItem) {
    const std::vector<std::string> items{"a", "b", "c"};
    for (int i = 0; i < 50; ++i) {
        std::vector<int> all = Utility::Random::GetRadoms(items, 3);
        // The picks come in random order, so they are sorted before the comparison. Three of three
        // must be every index once.
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all, (std::vector<int>{0, 1, 2}));
        const std::vector<int> two = Utility::Random::GetRadoms(items, 2);
        ASSERT_EQ(two.size(), 2u);
        ASSERT_NE(two[0], two[1]);
    }
    EXPECT_TRUE(Utility::Random::GetRadoms(items, 0).empty());

    engine::LogCapture log;
    // Asking for more than there are gives nothing at all, not a shorter list.
    EXPECT_TRUE(Utility::Random::GetRadoms(items, 4).empty());
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"TQ.get error count > list.Length"});

    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);
    Utility::Random::DisorderList(list);
    // Sorting back to 0 to 9 proves that the shuffle lost and doubled nothing. It does not test
    // that the order changed.
    std::sort(list.begin(), list.end());
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(list, expected);
}

}  // namespace
