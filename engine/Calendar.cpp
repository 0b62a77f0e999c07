/*
 * Answers date questions through the standard chrono calendar types, with each function a separate
 * calculation that keeps no state.
 */
#include "engine/Calendar.h"

#include <array>

namespace engine::Calendar {

using namespace std::chrono;

int DaysInMonth(year y, month m) {
    if (!m.ok() || !y.ok()) return 0;
    return static_cast<int>(static_cast<unsigned>(year_month_day_last{y / m / last}.day()));
}

// Going through sys_days carries a surplus day into the next month, so 31 April counts as 1 May.
int Weekday(const Date& date) { return static_cast<int>(weekday{sys_days{date}}.c_encoding()); }

std::int64_t UnixDay(const Date& date) { return sys_days{date}.time_since_epoch().count(); }

Date LastDayOfPreviousMonth(const Date& date) {
    // Month arithmetic carries into the year: January 2025 gives December 2024, and March 2024
    // gives February, whose last day is 29.
    const year_month previous = year_month{date.year(), date.month()} - months{1};
    return Date{year_month_day_last{previous.year(), month_day_last{previous.month()}}};
}

std::string_view MonthName(month m) {
    static constexpr std::array<std::string_view, 12> names{"January", "February", "March",     "April",   "May",      "June",
                                                            "July",    "August",   "September", "October", "November", "December"};
    if (!m.ok()) return {};
    return names[static_cast<unsigned>(m) - 1];
}

}  // namespace engine::Calendar
