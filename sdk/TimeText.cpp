/*
 * Turns a local time point into fixed-width text, with Split as the shared first step: it yields
 * calendar and clock numbers, and each formatter only adds its own pattern.
 */
#include "sdk/TimeText.h"

#include <chrono>
#include <cstdio>

namespace TiravoSDK {
namespace {

struct Parts {
    int year;
    unsigned month, day;
    long hours, minutes, seconds;
};

Parts Split(TimeText::Local time) {
    using namespace std::chrono;
    // Flooring rounds toward the past, so the remainder after the day is never negative: one
    // second before 1970 gives 1969-12-31 and 23:59:59.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<seconds>(time - day)};
    return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
            static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
            static_cast<long>(clock.seconds().count())};
}

}  // namespace

std::string TimeText::Date(Local time) {
    const Parts p = Split(time);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", p.year, p.month, p.day);
    return text;
}

std::string TimeText::DateTime(Local time) {
    const Parts p = Split(time);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld", p.year, p.month, p.day, p.hours, p.minutes, p.seconds);
    return text;
}

std::string TimeText::FileStamp(Local time) {
    const Parts p = Split(time);
    char text[48];
    // Hyphens stand in for the colons and the space of DateTime, because some file systems refuse
    // a colon in a file name.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u-%02ld-%02ld-%02ld", p.year, p.month, p.day, p.hours, p.minutes, p.seconds);
    return text;
}

TimeText::Local TimeText::LocalNow() {
    using TiravoFramework::Utility;
    return Utility::DateTime::TimeStampToTime(Utility::DateTime::GetTimeStamp());
}

}  // namespace TiravoSDK
