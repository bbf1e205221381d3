/*
 * Checks date serials as day counts, with the time of day as the fraction. The tests cover how
 * out-of-range months and days roll over, two-digit years, weekday and month names, and text taken
 * from a swappable clock.
 */
#include "platform/vb/DateTime.h"

#include <gtest/gtest.h>

using namespace vb;

TEST(Dates, DayNumbers)
{
    EXPECT_EQ(DateSerial(1899, 12, 30), 0);
    EXPECT_EQ(DateSerial(1899, 12, 29), -1);
    EXPECT_EQ(DateSerial(2024, 1, 1), 45292);
    EXPECT_EQ(DateSerial(2024, 13, 1), DateSerial(2025, 1, 1));
    // Day 0 of a month means the last day of the month before, here the 29th in a leap year.
    EXPECT_EQ(DateSerial(2024, 3, 0), DateSerial(2024, 2, 29));
    EXPECT_EQ(DateSerial(2024, 0, 1), DateSerial(2023, 12, 1));
    // Two-digit years split: 24 lands in the 2000s and 31 in the 1900s.
    EXPECT_EQ(DateSerial(24, 1, 1), DateSerial(2024, 1, 1));
    EXPECT_EQ(DateSerial(31, 1, 1), DateSerial(1931, 1, 1));
    EXPECT_THROW(DateSerial(10000, 1, 1), RuntimeError);
    EXPECT_EQ(shortDateText(-1.25), "12/29/1899");
    // For a negative serial the size of the fraction gives the time: −1.25 is day −1 at a quarter
    // day, 6 AM, which is why addDays moves 0.25 back one day to −1.25.
    EXPECT_EQ(longTimeText(-1.25), "6:00:00 AM");
    EXPECT_EQ(Year(45292.5), 2024);
    EXPECT_EQ(Hour(45292.5), 12);
}

TEST(Dates, AddingDaysAndWeekdays)
{
    const double d = DateSerial(2024, 2, 28);
    EXPECT_EQ(addDays(d, 1), DateSerial(2024, 2, 29));
    EXPECT_EQ(addDays(d, 2), DateSerial(2024, 3, 1));
    EXPECT_EQ(addDays(DateSerial(2024, 1, 1), -1), DateSerial(2023, 12, 31));
    EXPECT_DOUBLE_EQ(addDays(0.25, -1), -1.25);    // the time of day is kept
    EXPECT_EQ(Weekday(DateSerial(2024, 1, 1)), 2); // Monday
    EXPECT_EQ(Weekday(DateSerial(2024, 1, 7)), 1); // Sunday
    EXPECT_EQ(Weekday(DateSerial(2024, 1, 6)), 7); // Saturday
    EXPECT_EQ(WeekdayName(1), "Sunday");
    EXPECT_EQ(WeekdayName(4, true), "Wed");
    EXPECT_EQ(MonthName(9), "September");
    EXPECT_EQ(MonthName(12, true), "Dec");
    EXPECT_THROW(MonthName(13), RuntimeError);
}

TEST(Dates, NowDateAndTimeComeFromTheClock)
{
    FixedClock clock(QDateTime(QDate(2024, 7, 4), QTime(15, 7, 9)));
    // setClock returns the clock it replaces, and that clock is restored at the end of the test.
    Clock* previous = setClock(&clock);
    EXPECT_EQ(CStr(Date()), "07/04/2024");
    EXPECT_EQ(CStr(Time()), "3:07:09 PM");
    EXPECT_EQ(CStr(Now()), "07/04/2024 3:07:09 PM");
    EXPECT_EQ(DateText(), "07/04/2024");
    EXPECT_EQ(TimeText(), "3:07:09 PM");
    EXPECT_EQ(Date().type(), VarType::Date);
    clock.set(QDateTime(QDate(2024, 7, 4), QTime(0, 0, 5)));
    EXPECT_EQ(TimeText(), "12:00:05 AM");
    setClock(previous);
}
