#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sys {

// A local calendar time, as the desktop reports it.
struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 4;  // 0 = Sunday
};

// Parses "YYYY-MM-DD HH:MM:SS"; nullopt when the text is not a valid time.
// Strict: exactly that shape, digits only, a real calendar date, hour 0-23, minute and second 0-59.
// The result's dayOfWeek is computed.
std::optional<LocalTime> parseLocalTime(std::string_view text);
// The inverse of parseLocalTime: "YYYY-MM-DD HH:MM:SS" (milliseconds are dropped).
std::string formatLocalTime(const LocalTime& time);

// Civil-calendar arithmetic (proleptic Gregorian calendar, any year).
bool isLeapYear(int year);
int daysInMonth(int year, int month);
// True when the date is a real calendar date and the time of day is in range (dayOfWeek is not
// checked).
bool isValidLocalTime(const LocalTime& time);
// Days since 1970-01-01 (negative before it).
std::int64_t daysFromCivil(int year, int month, int day);
// 0 = Sunday.
int dayOfWeek(int year, int month, int day);
// Seconds since 1970-01-01 00:00:00 of the same local calendar (milliseconds are dropped).
std::int64_t toCivilSeconds(const LocalTime& time);
// The local time that many seconds after 1970-01-01 00:00:00, with dayOfWeek set.
LocalTime fromCivilSeconds(std::int64_t seconds, int millisecond = 0);

// The local clock. Hosts own it: the desktop program reads real time, tests and
// the runner advance a virtual one so that timers and dates are deterministic.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
    // Milliseconds since an arbitrary start; never goes backwards.
    virtual std::int64_t elapsedMs() const = 0;
};

class SystemClock final : public Clock {
public:
    LocalTime now() const override;
    std::int64_t elapsedMs() const override;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(LocalTime start);
    LocalTime now() const override;
    std::int64_t elapsedMs() const override { return elapsed_; }
    void advance(std::int64_t ms) { elapsed_ += ms; }
    // Moves the calendar so that now() is `time`; elapsedMs() is unchanged (it never goes
    // backwards).
    void setNow(LocalTime time);

private:
    std::int64_t startSeconds_;  // seconds since the civil epoch of `start`
    int startMs_;
    std::int64_t elapsed_ = 0;
};

}  // namespace sys
