#pragma once
// Dates of the civil (proleptic Gregorian) calendar as the daily screens lay them out: how many
// days a month has, the weekday counted from Sunday, whole days since 1970-01-01 and the month's
// name, which is also the language key of its caption.
#include <chrono>
#include <cstdint>
#include <string_view>

namespace engine::Calendar {

using Date = std::chrono::year_month_day;

// 28 to 31; 0 for a month that is not 1 to 12.
int DaysInMonth(std::chrono::year year, std::chrono::month month);
// Sunday 0 to Saturday 6.
int Weekday(const Date& date);
// Whole days from 1970-01-01 (negative before it).
std::int64_t UnixDay(const Date& date);
// The last day of the month before the date's (31 December of the year before for January).
Date LastDayOfPreviousMonth(const Date& date);
// "January" to "December"; empty for a month that is not 1 to 12.
std::string_view MonthName(std::chrono::month month);

}  // namespace engine::Calendar
