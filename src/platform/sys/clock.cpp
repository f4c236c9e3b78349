/*
 * Converts between calendar fields and counts of days or seconds from 1970-01-01, reads and prints
 * the fixed 19-character time text, and builds the two clocks on that. daysFromCivil and
 * civilFromDays are inverses and carry the calendar arithmetic; toCivilSeconds and
 * fromCivilSeconds add the time of day. No time zone enters these sums: only SystemClock::now()
 * asks the system for local time. VirtualClock stores a calendar start and an elapsed count and
 * adds them whenever now() is called.
 */
#include "platform/sys/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace sys {

namespace {

constexpr std::int64_t secondsPerDay = 86400;

// Floor division, so that times before 1970 land on the right day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // C++ division rounds toward zero, so a negative inexact quotient is lowered by one: -1 /
    // 86400 gives 0 and becomes -1.
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

struct CivilDate {
    int year;
    int month;
    int day;
};

// Days since 1970-01-01 to a proleptic Gregorian date (eras of 400 years).
CivilDate civilFromDays(std::int64_t days) {
    // Counts from 0000-03-01 instead, so that a leap day is the last day of its counting year. Day
    // 0 becomes 719468: era 4, day 135080 of the era, year 369, day 306 of the year, month index
    // 10, which is 1970-01-01.
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. The last term keeps the era's final day,
    // 146096, in year 399 instead of starting a year 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Five months from March on, or from August on, last 153 days together, which lets a linear
    // formula find the month without a table.
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;  // 0 = March
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// Exactly `count` ASCII digits at text[pos...]; -1 otherwise.
int readDigits(std::string_view text, std::size_t pos, std::size_t count) {
    if (pos + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table lookup, which would otherwise be read out of bounds.
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

bool isValidLocalTime(const LocalTime& t) {
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= daysInMonth(t.year, t.month) &&
           t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 59 && t.millisecond >= 0 && t.millisecond <= 999;
}

std::int64_t daysFromCivil(int year, int month, int day) {
    // January and February count as months 10 and 11 of the previous year, matching civilFromDays.
    // 2000-02-29 becomes year 1999, day 365 of that year, and gives 11016.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int dayOfWeek(int year, int month, int day) {
    // 1970-01-01 was a Thursday.
    const std::int64_t days = daysFromCivil(year, month, day);
    // Equals (days + 4) modulo 7 with a result of 0 to 6 even before 1970: day 3 gives 0, a
    // Sunday, and day -1 gives 3, a Wednesday.
    return static_cast<int>(days - floorDiv(days + 4, 7) * 7 + 4);
}

std::int64_t toCivilSeconds(const LocalTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * secondsPerDay + t.hour * 3600 + t.minute * 60 +
           t.second;
}

LocalTime fromCivilSeconds(std::int64_t seconds, int millisecond) {
    // Rounding down keeps secondOfDay within 0 to 86399: -1 second is day -1 at 23:59:59.
    const std::int64_t days = floorDiv(seconds, secondsPerDay);
    const std::int64_t secondOfDay = seconds - days * secondsPerDay;
    const CivilDate date = civilFromDays(days);
    LocalTime t;
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    t.hour = static_cast<int>(secondOfDay / 3600);
    t.minute = static_cast<int>(secondOfDay / 60 % 60);
    t.second = static_cast<int>(secondOfDay % 60);
    t.millisecond = millisecond;
    t.dayOfWeek = dayOfWeek(date.year, date.month, date.day);
    return t;
}

std::optional<LocalTime> parseLocalTime(std::string_view text) {
    // "YYYY-MM-DD HH:MM:SS"
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    LocalTime t;
    t.year = readDigits(text, 0, 4);
    t.month = readDigits(text, 5, 2);
    t.day = readDigits(text, 8, 2);
    t.hour = readDigits(text, 11, 2);
    t.minute = readDigits(text, 14, 2);
    t.second = readDigits(text, 17, 2);
    // A -1 from readDigits marks a character that is no digit; numbers out of range, such as month
    // 13, are left to isValidLocalTime.
    if (t.year < 0 || t.month < 0 || t.day < 0 || t.hour < 0 || t.minute < 0 || t.second < 0)
        return std::nullopt;
    if (!isValidLocalTime(t)) return std::nullopt;
    t.dayOfWeek = dayOfWeek(t.year, t.month, t.day);
    return t;
}

std::string formatLocalTime(const LocalTime& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return buffer;
}

LocalTime SystemClock::now() const {
    // Seconds and milliseconds are both taken from this one reading, so they cannot come from
    // different moments.
    const auto point = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(point);
    const auto sinceEpoch = point.time_since_epoch();
    const int ms =
        static_cast<int>((std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch) %
                          std::chrono::seconds(1))
                             .count());
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    LocalTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    // The remainder is negative only for a system time before 1970.
    t.millisecond = ms < 0 ? 0 : ms;
    t.dayOfWeek = local.tm_wday;
    return t;
}

std::int64_t SystemClock::elapsedMs() const {
    // steady_clock is monotonic, so setting the system time does not disturb the elapsed count.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

VirtualClock::VirtualClock(LocalTime start)
    : startSeconds_(toCivilSeconds(start)), startMs_(start.millisecond) {}

LocalTime VirtualClock::now() const {
    // Adding everything in milliseconds first lets a carry reach the larger fields: a start at
    // 00:00:59.900 advanced by 250 reads 00:01:00.150.
    const std::int64_t totalMs = startSeconds_ * 1000 + startMs_ + elapsed_;
    const std::int64_t seconds = floorDiv(totalMs, 1000);
    return fromCivilSeconds(seconds, static_cast<int>(totalMs - seconds * 1000));
}

void VirtualClock::setNow(LocalTime time) {
    // now() adds elapsed_ again, so it is subtracted here. With 5000 ms elapsed, setting 12:00:00
    // stores a start of 11:59:55.
    const std::int64_t targetMs = toCivilSeconds(time) * 1000 + time.millisecond - elapsed_;
    startSeconds_ = floorDiv(targetMs, 1000);
    startMs_ = static_cast<int>(targetMs - startSeconds_ * 1000);
}

}  // namespace sys
