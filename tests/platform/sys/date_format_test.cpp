/*
 * Checks how formatDateTime turns a picture such as "hh':'mm tt" into text. Letter runs become
 * date and time parts, quoted stretches are copied, and names come from a LocaleNames, with
 * English as the default.
 */
#include "platform/sys/date_format.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

LocalTime at(int year, int month, int day, int hour, int minute, int second = 0) {
    LocalTime t;
    t.year = year, t.month = month, t.day = day, t.hour = hour, t.minute = minute,
    t.second = second;
    return t;  // dayOfWeek deliberately left at its default: the formatter computes it
}

TEST(DateFormat, PicturesOfTheParts) {
    struct Case {
        LocalTime time;
        const char* picture;
        const char* expected;
    };
    // The 12-hour clock has no zero: 00:07 prints as 12:07 AM and 12:00 as 12:00 PM. Spaces in a
    // picture are kept, at its ends too.
    const Case cases[] = {
        {at(2007, 1, 5, 15, 45), "ddd',' MMMM dd',' yyyy  'at'  ", "Fri, January 05, 2007  at  "},
        {at(2007, 1, 5, 15, 45), "hh':'mm tt", "03:45 PM"},
        {at(2007, 1, 5, 15, 15), "MMM dd, yyyy", "Jan 05, 2007"},
        {at(2007, 1, 5, 15, 15), " 'at' hh':'mm tt", " at 03:15 PM"},
        {at(2007, 3, 14, 17, 5), "yyyyMMdd", "20070314"},
        {at(2007, 3, 14, 17, 5), "HHmm", "1705"},
        {at(2007, 3, 14, 7, 5, 9), "HHmmss", "070509"},
        {at(2007, 3, 14, 0, 7), "hh':'mm tt", "12:07 AM"},
        {at(2007, 3, 14, 12, 0), "hh':'mm tt", "12:00 PM"},
        {at(2008, 12, 31, 9, 3, 4), "MMMM d, dddd", "December 31, Wednesday"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDateTime(c.time, c.picture), c.expected) << c.picture;
}

TEST(DateFormat, PictureLanguage) {
    const LocalTime t = at(2009, 2, 3, 8, 4, 6);
    struct Case {
        const char* picture;
        const char* expected;
    };
    // The length of a run picks the form: yyy already gives the full year, and five Ms act like
    // four. A doubled quote yields one quote, inside or outside quoted text, and an unclosed quote
    // runs to the end.
    const Case cases[] = {
        {"y yy yyy yyyy", "9 09 2009 2009"},
        {"M MM MMM MMMM MMMMM", "2 02 Feb February February"},
        {"d dd ddd dddd", "3 03 Tue Tuesday"},
        {"h hh H HH", "8 08 8 08"},
        {"m mm s ss", "4 04 6 06"},
        {"t tt", "A AM"},
        {"'yyyy'", "yyyy"},
        {"'o''clock' ''", "o'clock '"},
        {"'unterminated", "unterminated"},
        {"[x/y-z]", "[x/9-z]"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(formatDateTime(t, c.picture), c.expected) << c.picture;
}

TEST(DateFormat, OtherLocaleNames) {
    // Months count from 0 for January and days from 0 for Sunday, so shortDays[5] is Friday.
    LocaleNames german;
    german.months[0] = "Januar";
    german.shortDays[5] = "Fr";
    german.pm = "nachm.";
    EXPECT_EQ(formatDateTime(at(2007, 1, 5, 15, 45), "ddd, d. MMMM yyyy h:mm tt", german),
              "Fr, 5. Januar 2007 3:45 nachm.");
}

}  // namespace
}  // namespace sys
