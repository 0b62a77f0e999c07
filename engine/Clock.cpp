/*
 * Supplies monotonic and calendar time through one replaceable current clock, and converts
 * calendar time to and from 100-nanosecond ticks. The simulated clock derives its date from its
 * own seconds counter, so both advance together.
 */
#include "engine/Clock.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {
Clock* g_current = nullptr;
}

Clock& Clock::Current() {
    static RealClock real;
    return g_current ? *g_current : real;
}
// The pointer is borrowed, so the clock must stay alive while it is current; null brings back the
// real clock.
void Clock::SetCurrent(Clock* clock) { g_current = clock; }

std::int64_t Clock::UtcTicks() const { return ToTicks(UtcNow()); }
std::int64_t Clock::UnixMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(UtcNow().time_since_epoch()).count();
}

double RealClock::MonotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
std::chrono::system_clock::time_point RealClock::UtcNow() const { return std::chrono::system_clock::now(); }

SimClock::SimClock() : SimClock(std::chrono::sys_days{std::chrono::year{2026} / 1 / 1}) {}
SimClock::SimClock(std::chrono::system_clock::time_point start) : start_(start) {}

std::chrono::system_clock::time_point SimClock::UtcNow() const {
    using namespace std::chrono;
    return start_ + duration_cast<system_clock::duration>(duration<double>(seconds_ - startSeconds_));
}
void SimClock::SetUtc(std::chrono::system_clock::time_point t) {
    start_ = t;
    // Remembering the counter makes the new date start from now: set at 100 seconds, the clock
    // reads t plus 5 seconds when the counter reaches 105.
    startSeconds_ = seconds_;
}

std::int64_t ToTicks(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    return kUnixEpochTicks + duration_cast<duration<std::int64_t, std::ratio<1, 10000000>>>(t.time_since_epoch()).count();
}
std::chrono::system_clock::time_point FromTicks(std::int64_t ticks) {
    using namespace std::chrono;
    using Ticks = duration<std::int64_t, std::ratio<1, 10000000>>;
    // The system clock spans only the years 1678 to 2262; stamps from outside are clamped.
    constexpr std::int64_t limit = duration_cast<Ticks>(system_clock::duration::max()).count();
    // Subtracting the epoch from a stamp near the integer minimum would overflow, so such stamps
    // go straight to the lower limit.
    std::int64_t since = ticks < std::numeric_limits<std::int64_t>::min() + kUnixEpochTicks ? -limit : ticks - kUnixEpochTicks;
    since = std::clamp(since, -limit, limit);
    return system_clock::time_point(duration_cast<system_clock::duration>(Ticks(since)));
}

}  // namespace engine
