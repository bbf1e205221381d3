#pragma once
// Dates as the run time keeps them: a day number whose whole part counts days from
// 30 December 1899 (day 0) and whose fraction is the time of day. Valid dates run from
// 1 January 100 to 31 December 9999.

#include "platform/vb/Variant.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <utility>

namespace vb {

// The day number of a calendar date. Months and days out of their range roll over into
// the next or previous year or month (DateSerial(2024, 13, 1) is 1 January 2025,
// DateSerial(2024, 3, 0) is 29 February 2024); years 0-29 are 2000-2029 and 30-99 are
// 1930-1999. A result outside the valid dates raises "Invalid procedure call" (5).
double DateSerial(int year, int month, int day);
double TimeSerial(int hour, int minute, int second);

QDate toQDate(double dayNumber);  // the date part; invalid outside the valid dates
double fromQDate(const QDate& d); // invalid dates raise "Invalid procedure call" (5)

int Year(double dayNumber);
int Month(double dayNumber);
int Day(double dayNumber);
int Hour(double dayNumber);
int Minute(double dayNumber);
int Second(double dayNumber);

// MM/DD/YYYY of the date part.
QString shortDateText(double dayNumber);
// h:mm:ss AM/PM of the time part (12:00:00 AM for midnight).
QString longTimeText(double dayNumber);
// The general date form of CStr: the date, the time, or both (day 0 shows only its time).
QString generalDateText(double dayNumber);

// The day `days` days later (earlier when negative), keeping the time of day. A result
// outside the valid dates raises "Invalid procedure call" (5).
double addDays(double dayNumber, int days);

// The weekday, Sunday = 1 ... Saturday = 7.
int Weekday(double dayNumber);
// English names: WeekdayName(1) is "Sunday", MonthName(1) is "January"; abbreviated to
// three letters on request. A number out of range raises "Invalid procedure call" (5).
QString WeekdayName(int weekday, bool abbreviate = false);
QString MonthName(int month, bool abbreviate = false);

// The clock behind Now, Date and Time. The default reads the system's local time; tests
// install a fixed one.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime t) : m_t(std::move(t)) {}
    QDateTime now() const override { return m_t; }
    void set(const QDateTime& t) { m_t = t; }

private:
    QDateTime m_t;
};

// Installs a clock (not owned) and returns the previous one; nullptr restores the
// system clock.
Clock* setClock(Clock* c);

// Date values (VarType::Date): now, today (no time of day), the time of day (day 0).
// CStr gives "MM/DD/YYYY h:mm:ss AM/PM", "MM/DD/YYYY" and "h:mm:ss AM/PM".
Variant Now();
Variant Date();
Variant Time();
// The same as texts: MM/DD/YYYY and h:mm:ss AM/PM.
QString DateText();
QString TimeText();

// Reads a date text as IsDate describes it; false when it is none.
bool parseDateText(const QString& text, double* dayNumber);

} // namespace vb
