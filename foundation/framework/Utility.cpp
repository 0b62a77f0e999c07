/*
 * Implements the helpers as thin methods over a few file-local functions. Log calls meet in Write,
 * which checks the channel's switch; stamps are made by RoundedUnits and turned back into clock
 * readings by ToLocal; countdown texts are filled in by Composite. The MD5 methods differ only in
 * the feeding step they hand to Md5Hex, which runs it on one shared context. Random picks draw
 * from one generator, made at first use and restarted by SetSeed, except the float
 * PassedProbability, which keeps its own. Neither the context nor the generators are locked.
 */
#include "foundation/framework/Utility.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace TiravoFramework {
namespace {

using engine::FormatError;
using Ticks = Utility::DateTime::Ticks;

// ---- log channels

void Write(bool on, engine::LogLevel level, std::string_view prefix, std::string_view text) {
    // A closed channel returns before the line is joined, though the caller has already built its
    // text.
    if (!on) return;
    std::string line(prefix);
    line += text;
    engine::Log::Write(level, line);
}

// ---- time

Utility::DateTime::Utc UtcNow() {
    return std::chrono::floor<Ticks>(engine::Clock::Current().UtcNow());
}

// Seconds east of UTC of the device's time zone at that instant.
std::int64_t LocalOffsetSeconds(Utility::DateTime::Utc utc) {
    // Flooring keeps instants before 1970 in their own second: half a second before the epoch
    // becomes -1, where truncation would give 0.
    const std::time_t t = static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(utc).time_since_epoch().count());
    std::tm local{};
    // localtime_r returns null when the year does not fit its result; the offset is then 0 and the
    // local reading equals UTC.
    return localtime_r(&t, &local) ? local.tm_gmtoff : 0;
}

// The offset is looked up for the instant being converted, not for now, so a summer date gets
// summer time even when converted in winter.
Utility::DateTime::Local ToLocal(Utility::DateTime::Utc utc) {
    return Utility::DateTime::Local(utc.time_since_epoch() + std::chrono::seconds(LocalOffsetSeconds(utc)));
}

// The tick difference as a double count of units, rounded half to even.
std::int64_t RoundedUnits(Ticks since, double ticksPerUnit) {
    // nearbyint follows the current rounding mode, which is half to even by default: 25,000 ticks
    // at 10,000 per unit is 2.5 and gives 2, while 35,000 is 3.5 and gives 4.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(since.count()) / ticksPerUnit));
}
constexpr double kTicksPerMillisecond = 10'000;
constexpr double kTicksPerSecond = 10'000'000;

// Stamps from outside (a server reply) are held to what 100 ns ticks can count.
std::int64_t Clamped(std::int64_t value, std::int64_t unitTicks) {
    // The division truncates, so a clamped value times unitTicks still fits 64 bits. For seconds,
    // at 10,000,000 ticks each, the limit is 922,337,203,685.
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max() / unitTicks;
    return std::clamp(value, -limit, limit);
}

// The composite format of the countdown texts: {index[,width][:D<digits> or 0...0]}, "{{" and "}}".
std::string FormatNumber(std::int64_t value, std::string_view fmt) {
    std::size_t minDigits = 0;
    if (!fmt.empty() && (fmt[0] == 'D' || fmt[0] == 'd')) {
        // A bare "D" asks for no minimum, the same as no format at all.
        const int asked = fmt.size() == 1 ? 0 : engine::NumberText::ParseInt(fmt.substr(1));
        if (asked < 0 || asked > 99) throw FormatError("unsupported number format \"" + std::string(fmt) + "\"");
        minDigits = static_cast<std::size_t>(asked);
    } else if (fmt.find_first_not_of('0') == std::string_view::npos) {
        // A run of zeros asks for as many digits as it has zeros, so "00" acts like "D2". An empty
        // format also lands here and gives 0.
        minDigits = fmt.size();
    } else {
        throw FormatError("unsupported number format \"" + std::string(fmt) + "\"");
    }
    // The magnitude is taken in unsigned arithmetic, because the lowest 64-bit value has no
    // positive counterpart to negate to.
    std::string digits = std::to_string(value < 0 ? -static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
    if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    // The sign is put on after the zeros and does not count as a digit: -5 with "D2" gives "-05".
    return value < 0 ? "-" + digits : digits;
}

std::string Composite(std::string_view format, std::initializer_list<std::int64_t> args) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested first; otherwise "{{" would be read as the start of a
        // placeholder.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '}') throw FormatError("unmatched \"}\" in \"" + std::string(format) + "\"");
        if (c != '{') {
            out += c;
            continue;
        }
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) throw FormatError("unclosed \"{\" in \"" + std::string(format) + "\"");
        std::string_view item = format.substr(i + 1, close - i - 1);
        // The loop's own increment then steps past the closing brace.
        i = close;
        std::string_view fmt;
        // The format is cut off before the width is looked for. "{0,5:D2}" splits into format "D2"
        // and item "0,5", then into width 5 and index 0; the argument 7 comes out as three blanks
        // and "07".
        if (const auto colon = item.find(':'); colon != std::string_view::npos) {
            fmt = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int width = 0;
        if (const auto comma = item.find(','); comma != std::string_view::npos) {
            width = engine::NumberText::ParseInt(item.substr(comma + 1));
            item = item.substr(0, comma);
        }
        const int index = engine::NumberText::ParseInt(item);
        if (index < 0 || static_cast<std::size_t>(index) >= args.size())
            throw FormatError("placeholder {" + std::string(item) + "} has no argument");
        std::string text = FormatNumber(*(args.begin() + index), fmt);
        const std::size_t pad = static_cast<std::size_t>(std::abs(width));
        // A positive width pads on the left, a negative one on the right. Text longer than the
        // width is kept whole.
        if (text.size() < pad) text.insert(width > 0 ? 0 : text.size(), pad - text.size(), ' ');
        out += text;
    }
    return out;
}

// ---- hashing

struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// One hasher, made once and reused.
EVP_MD_CTX* Md5() {
    static const std::unique_ptr<EVP_MD_CTX, MdCtxFree> _md5(EVP_MD_CTX_new());
    return _md5.get();
}

// Runs one digest: init, feed, final. Init restarts the shared context, so an earlier run that
// broke off leaves nothing behind. A feed must not start another digest, as that would reset the
// one in progress. Failure at any step gives an empty string, which no real digest can be.
template <class Feed>
std::string Md5Hex(Feed&& feed) {
    EVP_MD_CTX* ctx = Md5();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) || !feed(ctx) || !EVP_DigestFinal_ex(ctx, digest, &size)) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, so the byte 0xA3 becomes "a3".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// A character's position is its 6-bit value: encoding indexes this table and decoding searches it.
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// ---- random

// s_Random: seeded from the local clock's ticks, cut to 32 bits.
std::mt19937_64& Generator(std::optional<std::int32_t> reseed = std::nullopt) {
    // Runs at the first call only, even when that call brings a seed; the seed below then replaces
    // this one.
    static std::mt19937_64 s_Random = [] {
        const auto utc = UtcNow();
        const std::int64_t localTicks = engine::ToTicks(std::chrono::system_clock::time_point(utc.time_since_epoch())) +
                                        LocalOffsetSeconds(utc) * 10'000'000;
        return std::mt19937_64(static_cast<std::uint32_t>(localTicks));
    }();
    // The cast maps negative seeds to large unsigned ones, -1 to 4294967295. A seed fixes the
    // engine's sequence, but the standard leaves the distributions' method open, so picks may
    // differ between standard libraries.
    if (reseed) s_Random.seed(static_cast<std::uint32_t>(*reseed));
    return s_Random;
}

}  // namespace

// ---------------------------------------------------------------- Debug

void Utility::Debug::LogFM(std::string_view text) { Write(IsLogFM, engine::LogLevel::Info, "TQFM.", text); }
// Building a string_view from a null pointer is undefined, hence the swap for empty text. String
// literals also come here, as the closer match.
void Utility::Debug::LogFM(const char* text) { LogFM(std::string_view(text ? text : "")); }
void Utility::Debug::LogSDK(std::string_view text) { Write(IsLogSDK, engine::LogLevel::Info, "TQSDK.", text); }
void Utility::Debug::Log(std::string_view text) { Write(IsLogGame, engine::LogLevel::Info, "TQ.", text); }
void Utility::Debug::LogWarning(std::string_view text) { Write(IsLogGame, engine::LogLevel::Warning, "TQ.", text); }
void Utility::Debug::LogError(std::string_view text) { Write(IsLogGame, engine::LogLevel::Error, "TQ.", text); }
// The warnings and errors raised by the hashing and random helpers use the game channel, so this
// silences them too.
void Utility::Debug::Release() { IsLogFM = IsLogSDK = IsLogGame = false; }

// ---------------------------------------------------------------- DateTime

std::int64_t Utility::DateTime::GetTimeStamp() { return GetTimeStamp(UtcNow()); }
std::int64_t Utility::DateTime::GetTimeStamp(Utc time) {
    return RoundedUnits(time - s_startTime, kTicksPerMillisecond);
}
// Takes the clock reading as if it were UTC, with no zone correction. In a zone 8 hours ahead,
// stamp 0 turned local by TimeStampToTime reads 08:00, and comes back from here as 28,800,000.
std::int64_t Utility::DateTime::GetTimeStamp(Local time) {
    return RoundedUnits(time.time_since_epoch() - s_startTime.time_since_epoch(), kTicksPerMillisecond);
}
std::int64_t Utility::DateTime::GetTimeStampSecond() { return GetTimeStampSecond(UtcNow()); }
std::int64_t Utility::DateTime::GetTimeStampSecond(Utc time) {
    return RoundedUnits(time - s_startTime, kTicksPerSecond);
}
std::int64_t Utility::DateTime::GetTimeStampSecond(Local time) {
    return RoundedUnits(time.time_since_epoch() - s_startTime.time_since_epoch(), kTicksPerSecond);
}

Utility::DateTime::Local Utility::DateTime::TimeStampToTime(std::int64_t timeStamp) {
    // The clamp comes before the conversion to ticks, where a huge stamp would overflow.
    return ToLocal(s_startTime + std::chrono::milliseconds(Clamped(timeStamp, 10'000)));
}
Utility::DateTime::Local Utility::DateTime::TimeStampToTimeSecond(std::int64_t timeStamp) {
    return ToLocal(s_startTime + std::chrono::seconds(Clamped(timeStamp, 10'000'000)));
}

std::string Utility::DateTime::FormatLeftTimeToMinutes(std::int32_t left, std::string_view format) {
    // Minutes do not roll over into hours: 3,725 gives 62 and 5. Division truncates towards zero,
    // so a negative time carries the sign in both parts: -65 gives -1 and -5.
    return Composite(format, {left / 60, left % 60});
}
std::string Utility::DateTime::FormatLeftTimeToHoure(std::int32_t left, std::string_view format) {
    // 3,725 gives 1, 2 and 5.
    return Composite(format, {left / 3600, left % 3600 / 60, left % 3600 % 60});
}

// ---------------------------------------------------------------- Ecryption

std::string Utility::Ecryption::MD5HashString(std::string_view str) {
    return Md5Hex([&](EVP_MD_CTX* ctx) { return EVP_DigestUpdate(ctx, str.data(), str.size()) == 1; });
}

std::string Utility::Ecryption::MD5HashBytes(const std::vector<std::uint8_t>* bytes) {
    // Only null gives no digest; an empty vector yields the MD5 of zero bytes.
    if (!bytes) return {};
    return Md5Hex([&](EVP_MD_CTX* ctx) { return EVP_DigestUpdate(ctx, bytes->data(), bytes->size()) == 1; });
}

std::string Utility::Ecryption::MD5HashFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A missing path or a directory returns here, before the error log below.
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return {};
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    std::string hex;
    if (file) {
        hex = Md5Hex([&](EVP_MD_CTX* ctx) {
            // Reading in blocks keeps memory use the same for a file of any size.
            std::array<char, 64 * 1024> buffer;
            std::size_t n;
            while ((n = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0)
                if (EVP_DigestUpdate(ctx, buffer.data(), n) != 1) return false;
            // fread returns 0 both at the end and on an error. Without this check, a file that
            // failed halfway would get the digest of its first part.
            return std::ferror(file.get()) == 0;
        });
    }
    // Covers a failed open, a failed read and a failed hash alike, since each leaves hex empty.
    if (hex.empty()) Debug::LogError("File is Error:" + path);
    return hex;
}

std::string Utility::Ecryption::Base64Encrypt(std::string_view str) {
    std::string out;
    // Each started group of 3 bytes takes 4 characters, so 4 bytes need 8.
    out.reserve((str.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < str.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, str.size() - i);
        std::uint32_t group = 0;
        // Bytes past the end count as zero. The cast to unsigned char stops a byte of 0x80 or more
        // from sign-extending over the rest of the group.
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(str[i + k]) : 0u);
        // n bytes fill n + 1 characters and "=" fills the rest. "M" is 0x4D, the group is
        // 0x4D0000, its first two values are 19 and 16, and the result is "TQ==".
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[group >> (18 - 6 * k) & 63] : '=';
    }
    return out;
}

std::string Utility::Ecryption::Base64Decrypt(std::string_view str) {
    // Blanks between the characters are allowed, as line-wrapped Base64 has them.
    std::string clean;
    for (const char c : str)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
    const auto fail = [&] { return FormatError("the text is not valid Base64"); };
    // Padding is required, so unpadded text is refused here. Empty text passes and decodes to
    // nothing.
    if (clean.size() % 4 != 0) throw fail();
    // At most two "=" count as padding. A third, or one further in, is looked up as data below and
    // throws.
    std::size_t padding = 0;
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
    std::string out;
    out.reserve(clean.size() / 4 * 3);
    const std::size_t dataEnd = clean.size() - padding;
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::size_t value = 0;
            if (i + k < dataEnd) {
                value = kBase64.find(clean[i + k]);
                if (value == std::string_view::npos) throw fail();
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // Only the last group is short: "TQ==" has two paddings, so it gives one byte, "M".
        const std::size_t bytes = i + 4 < clean.size() ? 3 : 3 - padding;
        for (std::size_t k = 0; k < bytes; ++k) out += static_cast<char>(group >> (16 - 8 * k) & 255);
    }
    return out;
}

// ---------------------------------------------------------------- Random

void Utility::Random::SetSeed(std::int32_t seed) { Generator(seed); }

std::int32_t Utility::Random::GetRandom() {
    // The distribution includes both bounds, hence the - 1.
    return std::uniform_int_distribution<std::int32_t>(0, std::numeric_limits<std::int32_t>::max() - 1)(Generator());
}
std::int32_t Utility::Random::GetRandom(std::int32_t maxValue) {
    if (maxValue < 0) throw std::out_of_range("GetRandom: maxValue must not be negative");
    return GetRandom(0, maxValue);
}
std::int32_t Utility::Random::GetRandom(std::int32_t minValue, std::int32_t maxValue) {
    if (minValue > maxValue) throw std::out_of_range("GetRandom: minValue is above maxValue");
    // Equal bounds would give the distribution an upper bound below its lower one, which is
    // undefined. Nothing is drawn here, so the generator's sequence does not advance.
    if (minValue == maxValue) return minValue;
    return static_cast<std::int32_t>(
        std::uniform_int_distribution<std::int64_t>(minValue, std::int64_t{maxValue} - 1)(Generator()));
}
double Utility::Random::GetRandomDouble() {
    // The top 53 bits are what a double holds exactly; scaled by 2^-53, the largest result is 1 -
    // 2^-53, so 1 is not reached.
    return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}

int Utility::Random::GetWeight(const std::vector<std::int32_t>& weights, std::int32_t sum) {
    if (sum == -1) {
        std::uint32_t total = 0;  // wraps like the 32-bit sum it stands for
        for (const std::int32_t w : weights) total += static_cast<std::uint32_t>(w);
        sum = static_cast<std::int32_t>(total);
    }
    // A sum above the real total leaves draws that no weight holds: weights 1 and 2 with sum 10
    // give -1 for draws 3 to 9. A total of 0 draws 0 and also ends in -1; a negative sum other
    // than -1 throws.
    return GetWeightIndex(weights, GetRandom(0, sum));
}

int Utility::Random::GetWeightIndex(const std::vector<std::int32_t>& weights, std::int32_t r) {
    // 64 bits wide, so a running total past the 32-bit range does not wrap.
    std::int64_t before = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // Each weight owns a half-open range. With weights 2, 0 and 3, draws 0 and 1 give index 0
        // and draws 2 to 4 give index 2; a weight of 0 has an empty range and is never picked.
        if (before <= r && r < before + weights[i]) return static_cast<int>(i);
        before += weights[i];
    }
    Debug::LogWarning("There was an error calculating the weight");
    return -1;
}

// The draw is 0 to 99, so 0 or less never passes and 100 or more always does.
bool Utility::Random::PassedProbability(std::int32_t probability) { return GetRandom(0, 100) < probability; }

bool Utility::Random::PassedProbability(float probability) {
    // SetSeed does not reach this engine, so these results cannot be replayed from a seed.
    static std::mt19937 engineRandom{std::random_device{}()};
    constexpr std::uint32_t kSteps = 1u << 24;  // every float step of the closed range 0..1
    const float draw = static_cast<float>(std::uniform_int_distribution<std::uint32_t>(0, kSteps)(engineRandom)) /
                       static_cast<float>(kSteps) * 100.0f;
    // The comparison is strict: 0 never passes, and a draw of exactly 100 fails a probability of
    // 100.
    return draw < probability;
}

std::vector<int> Utility::Random::DistinctIndices(std::size_t length, std::int32_t count) {
    std::vector<int> result;
    // A count of zero or less skips this and the drawing loop, giving an empty result without a
    // warning.
    if (count > 0 && static_cast<std::size_t>(count) > length) {
        Debug::LogWarning("get error count > list.Length");
        return result;
    }
    std::vector<int> candidates(length);
    for (std::size_t i = 0; i < length; ++i) candidates[i] = static_cast<int>(i);
    for (std::int32_t i = 0; i < count; ++i) {
        // p is a position among the indices still left, and erasing the pick is what keeps results
        // distinct. From 0, 1, 2, 3 a first p of 1 picks 1, and a second p of 1 picks 2 from 0, 2,
        // 3.
        const std::int32_t p = GetRandom(0, static_cast<std::int32_t>(candidates.size()));
        result.push_back(candidates[p]);
        candidates.erase(candidates.begin() + p);
    }
    return result;
}

}  // namespace TiravoFramework
