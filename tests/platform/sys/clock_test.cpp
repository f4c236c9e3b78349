/*
 * Checks calendar arithmetic without waiting for real time. A VirtualClock starts at a given
 * LocalTime and moves through advance or setNow, and the tests read the result back through now
 * and elapsedMs. Further tests cover the day and second conversions, the strict text parser and
 * the system clock.
 */
#include "platform/sys/clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sys {
namespace {

// Leaves dayOfWeek unset, so a weekday a test later reads from now() was worked out by the clock
// and not copied from the input.
LocalTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    LocalTime t;
    t.year = year, t.month = month, t.day = day, t.hour = hour, t.minute = minute,
    t.second = second;
    return t;
}

TEST(Clock, VirtualClockCrossesMonthYearAndLeapBoundaries) {
    struct Case {
        LocalTime start;
        std::int64_t advanceMs;
        const char* expected;
        int dayOfWeek;
    };
    // Weekdays count from Sunday as 0. Both century rules appear: 2000 has a 29 February, 1900 has
    // none. From 10 March 2024 the next leap day is already past, so 366 days end one day beyond
    // the anniversary. The LL there matters, because 366 * 86400000 overflows a 32-bit int.
    const Case cases[] = {
        {at(2007, 1, 31, 23, 59, 59), 1000, "2007-02-01 00:00:00", 4},
        {at(2007, 12, 31, 23, 59, 59), 1000, "2008-01-01 00:00:00", 2},
        {at(2008, 2, 28, 12), 86400000, "2008-02-29 12:00:00", 5},
        {at(2007, 2, 28, 12), 86400000, "2007-03-01 12:00:00", 4},
        {at(2000, 2, 28), 86400000, "2000-02-29 00:00:00", 2},
        {at(1900, 2, 28), 86400000, "1900-03-01 00:00:00", 4},
        {at(1969, 12, 31, 23, 59, 59), 1000, "1970-01-01 00:00:00", 4},
        {at(2007, 1, 5, 15, 45), 0, "2007-01-05 15:45:00", 5},
        {at(2024, 3, 10, 8, 30), 366LL * 86400000, "2025-03-11 08:30:00", 2},
    };
    for (const Case& c : cases) {
        VirtualClock clock(c.start);
        clock.advance(c.advanceMs);
        const LocalTime now = clock.now();
        EXPECT_EQ(formatLocalTime(now), c.expected) << formatLocalTime(c.start);
        EXPECT_EQ(now.dayOfWeek, c.dayOfWeek) << c.expected;
        EXPECT_EQ(clock.elapsedMs(), c.advanceMs);
    }
}

// 990 + 25 is 1015 ms: one second carries and 15 ms stay. That second turns 15:45:59 into
// 15:46:00.
TEST(Clock, MillisecondsCarryIntoSeconds) {
    LocalTime start = at(2007, 1, 5, 15, 45, 59);
    start.millisecond = 990;
    VirtualClock clock(start);
    clock.advance(25);
    EXPECT_EQ(formatLocalTime(clock.now()), "2007-01-05 15:46:00");
    EXPECT_EQ(clock.now().millisecond, 15);
}

TEST(Clock, SetNowMovesTheCalendarButNotElapsedTime) {
    VirtualClock clock(at(2007, 1, 5));
    clock.advance(5000);
    // Moves the date backwards, yet elapsedMs stays at 5000, so code measuring durations is not
    // disturbed by a calendar change. Later advances count from the new date.
    clock.setNow(at(2006, 6, 1, 23, 59, 59));
    EXPECT_EQ(clock.elapsedMs(), 5000);
    EXPECT_EQ(formatLocalTime(clock.now()), "2006-06-01 23:59:59");
    clock.advance(1000);
    EXPECT_EQ(formatLocalTime(clock.now()), "2006-06-02 00:00:00");
}

TEST(Clock, CivilArithmetic) {
    EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(daysFromCivil(1969, 12, 31), -1);
    // 30 years of 365 days, 7 leap days from 1972 to 1996, then 31 + 29 days: 10950 + 7 + 60 =
    // 11017.
    EXPECT_EQ(daysFromCivil(2000, 3, 1), 11017);
    EXPECT_EQ(dayOfWeek(2007, 1, 5), 5);
    EXPECT_EQ(dayOfWeek(1600, 1, 1), 6);
    EXPECT_EQ(daysInMonth(2100, 2), 28);
    EXPECT_EQ(daysInMonth(2400, 2), 29);
    // Negative seconds lie before 1970 and must round down to the earlier day, not towards zero.
    for (std::int64_t s : {-86401LL, -1LL, 0LL, 951782400LL, 4102444799LL})
        EXPECT_EQ(toCivilSeconds(fromCivilSeconds(s)), s);
}

TEST(Clock, ParseLocalTimeAcceptsTheExactShape) {
    const std::optional<LocalTime> t = parseLocalTime("2008-02-29 23:59:58");
    ASSERT_TRUE(t);
    EXPECT_EQ(formatLocalTime(*t), "2008-02-29 23:59:58");
    EXPECT_EQ(t->dayOfWeek, 5);
}

TEST(Clock, ParseLocalTimeRejectsBadText) {
    // Covers wrong lengths, separators and signs, then fields out of range, including days the
    // month lacks. "+1" has the right width, but a lenient number parser would take it.
    for (const char* bad : {"",
                            "2007-01-05",
                            "2007-01-05 15:45",
                            "2007-01-05 15:45:00 ",
                            " 2007-01-05 15:45:00",
                            "2007-1-05 15:45:00",
                            "2007/01/05 15:45:00",
                            "2007-01-05T15:45:00",
                            "2007-13-01 00:00:00",
                            "2007-00-10 00:00:00",
                            "2007-02-29 00:00:00",
                            "2007-04-31 00:00:00",
                            "2007-01-00 00:00:00",
                            "2007-01-05 24:00:00",
                            "2007-01-05 12:60:00",
                            "2007-01-05 12:00:60",
                            "2007-01-05 +1:00:00",
                            "2007-01-05 1a:00:00",
                            "-007-01-05 10:00:00",
                            "2007-01-05 10:00:00x"})
        EXPECT_FALSE(parseLocalTime(bad)) << bad;
}

TEST(Clock, SystemClockIsPlausible) {
    SystemClock clock;
    const LocalTime now = clock.now();
    EXPECT_TRUE(isValidLocalTime(now));
    EXPECT_GE(now.year, 2020);
    EXPECT_EQ(now.dayOfWeek, dayOfWeek(now.year, now.month, now.day));
    const std::int64_t first = clock.elapsedMs();
    // Two reads may fall in the same millisecond, so equal is allowed and only going backwards
    // fails.
    EXPECT_GE(clock.elapsedMs(), first);
}

}  // namespace
}  // namespace sys
