// Calendar arithmetic of the daily screens: month lengths through leap years, weekdays from
// Sunday, unix days on both sides of 1970, the month before across a year end, month names.
#include "engine/Calendar.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
namespace Calendar = engine::Calendar;

TEST(CalendarTest, MonthsWeekdaysAndUnixDays) {
    struct Month {
        int y;
        unsigned m;
        int days;
    };
    for (auto [y, m, days] : {Month{2027, 2, 28}, {2028, 2, 29}, {2100, 2, 28}, {2000, 2, 29}, {2030, 6, 30}, {2030, 12, 31}, {2030, 13, 0}})
        EXPECT_EQ(Calendar::DaysInMonth(year{y}, month{m}), days) << y << "-" << m;

    struct Day {
        year_month_day date;
        int weekday;
        long long unixDay;
    };
    for (const Day& d : {Day{1970y / January / 1d, 4, 0}, {1969y / December / 31d, 3, -1}, {2026y / February / 1d, 0, 20485},
                         {2026y / August / 1d, 6, 20666}, {2030y / June / 15d, 6, 22080}}) {
        EXPECT_EQ(Calendar::Weekday(d.date), d.weekday) << d.unixDay;
        EXPECT_EQ(Calendar::UnixDay(d.date), d.unixDay);
    }

    EXPECT_EQ(Calendar::LastDayOfPreviousMonth(2028y / January / 15d), 2027y / December / 31d);
    EXPECT_EQ(Calendar::LastDayOfPreviousMonth(2028y / March / 1d), 2028y / February / 29d);
    EXPECT_EQ(Calendar::MonthName(January), "January");
    EXPECT_EQ(Calendar::MonthName(December), "December");
    EXPECT_EQ(Calendar::MonthName(month{13}), "");
}

}  // namespace
