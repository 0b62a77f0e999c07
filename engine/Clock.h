#pragma once
// The one clock source of a run. The game uses the real clock; tests use a simulated one, so a
// test can run hours of game time in milliseconds and move the calendar by hand.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds from an arbitrary start, never going back.
    virtual double MonotonicSeconds() const = 0;
    // The wall clock (UTC).
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;

    // The clock of the running engine; the real clock when none was set.
    static Clock& Current();
    static void SetCurrent(Clock* clock);

    // 100 ns ticks since 1 January of the year 1, UTC.
    std::int64_t UtcTicks() const;
    std::int64_t UnixMilliseconds() const;
};

class RealClock final : public Clock {
public:
    double MonotonicSeconds() const override;
    std::chrono::system_clock::time_point UtcNow() const override;
};

class SimClock final : public Clock {
public:
    // Starts at 2026-01-01 00:00:00 UTC unless told otherwise.
    SimClock();
    explicit SimClock(std::chrono::system_clock::time_point start);

    double MonotonicSeconds() const override { return seconds_; }
    std::chrono::system_clock::time_point UtcNow() const override;

    void Advance(double seconds) { seconds_ += seconds; }
    // Moves the wall clock only (a day change, a user changing the device clock).
    void SetUtc(std::chrono::system_clock::time_point t);

private:
    double seconds_ = 0;
    std::chrono::system_clock::time_point start_;
    double startSeconds_ = 0;
};

// Ticks between 0001-01-01 and 1970-01-01.
inline constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
std::int64_t ToTicks(std::chrono::system_clock::time_point t);
std::chrono::system_clock::time_point FromTicks(std::int64_t ticks);

}  // namespace engine
