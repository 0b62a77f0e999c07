#pragma once
// The first session of the install and the player's play time. Times are raw UTC clock ticks
// (100 ns since 0001-01-01). The boot starts the session once per run; play time counts from
// there, and a read before it is 0 and adds nothing to the stored total.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Kvt {

class Tracker {
public:
    Tracker() = delete;

    // Keys of the main save store.
    static constexpr std::string_view PrefsFirstSessionTime = "VQN_FirstSessionTime";                  // long ticks
    static constexpr std::string_view PrefsFirstSessionBuildVersion = "VQN_FirstSessionBuildVersion";  // text
    static constexpr std::string_view PrefsActiveTime = "VQN_PlayActiveTime";                          // long ticks

    // Once per run: notes the start, and on the install's first session stores its time and the
    // app's version.
    static void InitializeSession();
    // The save store is open.
    static bool IsReady();
    // Ticks since the measurement started; the first read starts it.
    static std::int64_t CurrentPlayTimeActive();
    // Adds the ticks since the last read to the stored active time and returns the new total.
    static std::int64_t PlayTimeActive();
    // The larger of the time since the first session and the active time.
    static std::int64_t PlayTimeTotal();
    static void ForceResetInstantiateTime();
    // This run is the install's first session.
    static bool IsFirstSession() { return isFirstSession; }

    // A fresh run (tests; the game never calls it).
    static void ResetRun();

private:
    static inline std::optional<std::int64_t> instantiateTime;
    static inline std::optional<std::int64_t> lastTrackTime;  // set: the session started this run
    static inline float lastUserUpdate = 0;                   // not used
    static inline bool isFirstSession = false;
};

}  // namespace Kvt
