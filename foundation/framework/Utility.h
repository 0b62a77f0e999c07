#pragma once
// The framework's small helpers: log channels, Unix time stamps, MD5 and Base64, random picks.
// Everything runs on the main thread; the hasher and the generator are shared.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/NumberText.h"

namespace TiravoFramework {

class Utility {
public:
    Utility() = delete;

    // Three channels, each with its own switch: framework "TQFM.", SDK "TQSDK.", game "TQ.".
    class Debug {
    public:
        static inline bool IsLogFM = true;
        static inline bool IsLogSDK = true;
        static inline bool IsLogGame = true;

        static void LogFM(std::string_view text);
        static void LogFM(const char* text);  // null writes the bare prefix
        static void LogSDK(std::string_view text);
        static void Log(std::string_view text);
        static void LogWarning(std::string_view text);
        static void LogError(std::string_view text);
        static void Release();
    };

    // Unix stamps are rounded to the nearest whole unit, halves to the even neighbour.
    class DateTime {
    public:
        using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;  // 100 ns
        using Utc = std::chrono::sys_time<Ticks>;
        using Local = std::chrono::local_time<Ticks>;

        // 1 January 1970, 00:00:00; stamps of a time compare its clock reading with this one.
        static constexpr Utc s_startTime{};

        static std::int64_t GetTimeStamp();  // milliseconds, now (UTC)
        static std::int64_t GetTimeStamp(Utc time);
        static std::int64_t GetTimeStamp(Local time);
        static std::int64_t GetTimeStampSecond();  // seconds, now (UTC)
        static std::int64_t GetTimeStampSecond(Utc time);
        static std::int64_t GetTimeStampSecond(Local time);
        // A Unix stamp as the device's local date and time.
        static Local TimeStampToTime(std::int64_t timeStamp);
        static Local TimeStampToTimeSecond(std::int64_t timeStamp);
        // format gets {0} minutes and {1} seconds; placeholders may ask digits, as in "{0:D2}".
        static std::string FormatLeftTimeToMinutes(std::int32_t left, std::string_view format);
        // format gets {0} hours, {1} minutes and {2} seconds.
        static std::string FormatLeftTimeToHoure(std::int32_t left, std::string_view format);
    };

    // Digests and encodings, not secrecy: Base64 hides nothing.
    class Ecryption {
    public:
        // 32 lower-case hexadecimal digits.
        static std::string MD5HashString(std::string_view str);
        // "" when bytes is null (absent).
        static std::string MD5HashBytes(const std::vector<std::uint8_t>* bytes);
        // "" when there is no file; "" and a game-channel error when it cannot be read.
        static std::string MD5HashFile(const std::string& path);
        static std::string Base64Encrypt(std::string_view str);
        // Throws engine::FormatError on text that is not Base64.
        static std::string Base64Decrypt(std::string_view str);
    };

    class Random {
    public:
        static void SetSeed(std::int32_t seed);
        // 0 <= r < 2147483647.
        static std::int32_t GetRandom();
        // 0 <= r < maxValue (0 when maxValue is 0); a negative maxValue throws std::out_of_range.
        static std::int32_t GetRandom(std::int32_t maxValue);
        // minValue <= r < maxValue (minValue when equal); minValue > maxValue throws std::out_of_range.
        static std::int32_t GetRandom(std::int32_t minValue, std::int32_t maxValue);
        // 0 <= d < 1.
        static double GetRandomDouble();
        // Index of a weight drawn in proportion to it; sum -1 means the total of the weights.
        // -1 (and a warning) when no weight matches.
        static int GetWeight(const std::vector<std::int32_t>& weights, std::int32_t sum = -1);
        // The index whose share of the running total holds the draw r; -1 (and a warning) when none.
        static int GetWeightIndex(const std::vector<std::int32_t>& weights, std::int32_t r);
        // A draw from 0 to 100 (exclusive) below probability.
        static bool PassedProbability(std::int32_t probability);
        // A uniform float from 0 to 100 (inclusive) below probability, from a generator of its own.
        static bool PassedProbability(float probability);

        // As many random swaps as the list has items (not a uniform shuffle).
        template <class T>
        static void DisorderList(std::vector<T>& list) {
            const auto count = static_cast<std::int32_t>(list.size());
            for (std::int32_t i = 0; i < count; ++i) {
                const std::int32_t a = GetRandom(0, count);
                const std::int32_t b = GetRandom(0, count);
                std::swap(list[a], list[b]);
            }
        }

        // count distinct indices into the array, in the order drawn; empty (and a warning) when
        // count is more than the array holds.
        template <class Container>
        static std::vector<int> GetRadoms(const Container& array, std::int32_t count) {
            return DistinctIndices(std::size(array), count);
        }

    private:
        static std::vector<int> DistinctIndices(std::size_t length, std::int32_t count);
    };

    // Size, alpha, sorting and colour helpers for UI objects (UtilityRectUI.h).
    class RectUI;
};

}  // namespace TiravoFramework
