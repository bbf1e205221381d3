/*
 * Converts between day numbers and calendar dates and times through QDate, counting days from
 * kDayZero. split is the core: it separates the whole day from the seconds of the day. The field
 * functions, the text formatters and addDays all go through split, and checkedDate turns a date
 * outside 100–9999 into Overflow. DateSerial and TimeSerial build day numbers. Now, Date and Time
 * read whichever Clock setClock installed. parseDateText turns typed date and time texts into day
 * numbers with the same two-digit year window.
 */
#include "platform/vb/DateTime.h"

#include "platform/vb/Variant.h"

#include <QRegularExpression>
#include <cmath>

namespace vb {

namespace {

const QDate kDayZero(1899, 12, 30);
const QDate kFirstDate(100, 1, 1);
const QDate kLastDate(9999, 12, 31);

struct Parts
{
    QDate date;
    int seconds = 0; // of the day
};

Parts split(double x)
{
    // 3e6 is above the largest valid day number, so huge or non-finite values give an invalid date
    // before any conversion.
    if (!std::isfinite(x) || std::fabs(x) > 3.0e6)
        return {};
    double whole = std::trunc(x);
    // Only the fraction's magnitude counts, rounded to whole seconds: -1.25 is day -1 at 6:00
    // (0.25 * 86400 = 21600 seconds).
    long long secs = std::llround(std::fabs(x - whole) * 86400.0);
    // Rounding can reach a full day: 0.9999999 rounds to 86400 seconds, so the value becomes
    // midnight of the next day (one day further from zero for negative values).
    if (secs >= 86400) {
        secs = 0;
        whole += x < 0 ? -1 : 1;
    }
    Parts p;
    p.date = kDayZero.addDays(static_cast<qint64>(whole));
    if (p.date < kFirstDate || p.date > kLastDate)
        p.date = QDate();
    p.seconds = static_cast<int>(secs);
    return p;
}

double combine(double day, double timeFraction)
{
    // This mirrors split for negative day numbers: day -1 with a time of 0.25 gives -1.25.
    return day < 0 ? day - timeFraction : day + timeFraction;
}

int expandYear(int year, int digits)
{
    // digits is the number of digits actually written, so "05" becomes 2005 while "0005" stays
    // year 5 and later fails the range check.
    if (digits <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

} // namespace

double DateSerial(int year, int month, int day)
{
    if (year >= 0 && year < 100)
        year = expandYear(year, 2);
    // Months roll over into years, then days roll over from the first of the month.
    long long m0 = static_cast<long long>(month) - 1;
    // This is floor division, so month 0 goes back a year. For example, month 0 gives m0 = -1, y =
    // year - 1 and m = 12. Month 13 gives y = year + 1 and m = 1.
    long long y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    int m = static_cast<int>(((m0 % 12) + 12) % 12) + 1;
    // The year is checked before building QDate; a day count that leaves the range afterwards is
    // caught by fromQDate.
    if (y < 100 || y > 9999)
        raise(errInvalidProcedureCall);
    const QDate first(static_cast<int>(y), m, 1);
    const QDate d = first.addDays(static_cast<qint64>(day) - 1);
    return fromQDate(d);
}

double TimeSerial(int hour, int minute, int second)
{
    const long long secs = 3600LL * hour + 60LL * minute + second;
    // This is floor division, so rest stays within 0..86399. TimeSerial(0, 0, -1) gives days = -1
    // and rest = 86399, which adds up to just under zero.
    const long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    const long long rest = secs - days * 86400;
    return static_cast<double>(days) + static_cast<double>(rest) / 86400.0;
}

QDate toQDate(double dayNumber)
{
    return split(dayNumber).date;
}

double fromQDate(const QDate& d)
{
    if (!d.isValid() || d < kFirstDate || d > kLastDate)
        raise(errInvalidProcedureCall);
    // For example, 1 January 1900 is day 2.
    return static_cast<double>(kDayZero.daysTo(d));
}

// The caller's Parts is filled so that the time fields stay available; the returned reference
// points into that Parts.
static const QDate& checkedDate(double dayNumber, Parts& p)
{
    p = split(dayNumber);
    if (!p.date.isValid())
        raise(errOverflow);
    return p.date;
}

int Year(double dayNumber)
{
    Parts p;
    return checkedDate(dayNumber, p).year();
}
int Month(double dayNumber)
{
    Parts p;
    return checkedDate(dayNumber, p).month();
}
int Day(double dayNumber)
{
    Parts p;
    return checkedDate(dayNumber, p).day();
}
int Hour(double dayNumber)
{
    Parts p;
    checkedDate(dayNumber, p);
    return p.seconds / 3600;
}
int Minute(double dayNumber)
{
    Parts p;
    checkedDate(dayNumber, p);
    return p.seconds / 60 % 60;
}
int Second(double dayNumber)
{
    Parts p;
    checkedDate(dayNumber, p);
    return p.seconds % 60;
}

QString shortDateText(double dayNumber)
{
    Parts p;
    const QDate& d = checkedDate(dayNumber, p);
    return QString::asprintf("%02d/%02d/%04d", d.month(), d.day(), d.year());
}

QString longTimeText(double dayNumber)
{
    Parts p;
    checkedDate(dayNumber, p);
    const int h = p.seconds / 3600;
    // Hour 0 shows as 12 AM, and hour 13 as 1 PM.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    return QString::asprintf("%d:%02d:%02d %s", h12, p.seconds / 60 % 60, p.seconds % 60,
                             h < 12 ? "AM" : "PM");
}

QString generalDateText(double dayNumber)
{
    Parts p;
    checkedDate(dayNumber, p);
    // A value on day 0 counts as a time only, so day 0 at midnight prints "12:00:00 AM".
    const bool hasDate = p.date != kDayZero;
    if (hasDate && p.seconds == 0)
        return shortDateText(dayNumber);
    if (!hasDate)
        return longTimeText(dayNumber);
    return shortDateText(dayNumber) + QLatin1Char(' ') + longTimeText(dayNumber);
}

double addDays(double dayNumber, int days)
{
    const Parts p = split(dayNumber);
    if (!p.date.isValid())
        raise(errInvalidProcedureCall);
    const double day = fromQDate(p.date.addDays(days));
    // The time of day is re-attached with combine, so a negative result keeps its time the same
    // way split read it.
    return combine(day, p.seconds / 86400.0);
}

int Weekday(double dayNumber)
{
    Parts p;
    // QDate counts Monday 1 to Sunday 7; % 7 + 1 turns Sunday into 1 and Monday into 2.
    return checkedDate(dayNumber, p).dayOfWeek() % 7 + 1;
}

QString WeekdayName(int weekday, bool abbreviate)
{
    static const char* const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    if (weekday < 1 || weekday > 7)
        raise(errInvalidProcedureCall);
    const QString n = QString::fromLatin1(names[weekday - 1]);
    return abbreviate ? n.left(3) : n;
}

QString MonthName(int month, bool abbreviate)
{
    static const char* const names[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
    if (month < 1 || month > 12)
        raise(errInvalidProcedureCall);
    const QString n = QString::fromLatin1(names[month - 1]);
    return abbreviate ? n.left(3) : n;
}

namespace {

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

SystemClock g_systemClock;
// While this is null, nowDayNumber reads g_systemClock.
Clock* g_clock = nullptr;

double nowDayNumber()
{
    const QDateTime t = (g_clock ? g_clock : &g_systemClock)->now();
    // Milliseconds are dropped by the integer division before the seconds become a fraction of the
    // day.
    return fromQDate(t.date()) + t.time().msecsSinceStartOfDay() / 1000 / 86400.0;
}

} // namespace

Clock* setClock(Clock* c)
{
    Clock* previous = g_clock;
    g_clock = c;
    return previous;
}

Variant Now()
{
    return Variant::fromDate(nowDayNumber());
}
Variant Date()
{
    return Variant::fromDate(std::floor(nowDayNumber()));
}
Variant Time()
{
    const double n = nowDayNumber();
    return Variant::fromDate(n - std::floor(n));
}
QString DateText()
{
    return shortDateText(nowDayNumber());
}
QString TimeText()
{
    return longTimeText(nowDayNumber());
}

bool parseDateText(const QString& text, double* dayNumber)
{
    static const QRegularExpression dateRe(
        QStringLiteral("^(\\d{1,4})[/.\\-](\\d{1,2})[/.\\-](\\d{1,4})"));
    static const QRegularExpression timeRe(
        QStringLiteral("^(\\d{1,2})(?::(\\d{1,2})(?::(\\d{1,2}))?)?\\s*([AaPp][Mm])?$"));

    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    double day = 0;
    QString rest = s;
    const auto dm = dateRe.match(s);
    if (dm.hasMatch()) {
        const QString a = dm.captured(1), b = dm.captured(2), c = dm.captured(3);
        int y, m, d;
        // A first field of three or more digits is a year (YYYY-MM-DD); otherwise the order is
        // month, day, year.
        if (a.size() >= 3) { // year first
            if (c.size() > 2)
                return false;
            y = a.toInt();
            m = b.toInt();
            d = c.toInt();
        } else {
            if (a.size() > 2)
                return false;
            m = a.toInt();
            d = b.toInt();
            y = expandYear(c.toInt(), static_cast<int>(c.size()));
        }
        const QDate date(y, m, d);
        if (!date.isValid() || date < kFirstDate || date > kLastDate)
            return false;
        day = static_cast<double>(kDayZero.daysTo(date));
        rest = s.mid(dm.capturedLength()).trimmed();
        if (rest.isEmpty()) {
            *dayNumber = day;
            return true;
        }
        // Text after the date must start with whitespace: in "1/2/20245" the regex takes 2024, and
        // the trailing 5 rejects the whole text.
        if (dm.capturedLength() < s.size() && !s.at(dm.capturedLength()).isSpace())
            return false;
    }
    const auto tm = timeRe.match(rest);
    // A lone number is not a time: "12" fails, while "3 PM" and "3:15" pass.
    if (!tm.hasMatch() || (tm.captured(2).isEmpty() && tm.captured(4).isEmpty()))
        return false;
    int h = tm.captured(1).toInt();
    const int mi = tm.captured(2).isEmpty() ? 0 : tm.captured(2).toInt();
    const int se = tm.captured(3).isEmpty() ? 0 : tm.captured(3).toInt();
    const QString ampm = tm.captured(4).toUpper();
    if (!ampm.isEmpty()) {
        if (h > 12)
            return false;
        // 12 AM is hour 0, and 12 PM becomes 12 again once 12 is added back.
        if (h == 12)
            h = 0;
        if (ampm == QLatin1String("PM"))
            h += 12;
    }
    // The date part is already valid here, so only the clock fields remain to check.
    if (h > 23 || mi > 59 || se > 59)
        return false;
    *dayNumber = combine(day, (h * 3600 + mi * 60 + se) / 86400.0);
    return true;
}

} // namespace vb
