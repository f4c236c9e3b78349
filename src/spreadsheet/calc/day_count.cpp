/*
 * Counts days and year fractions between two serials under the numbered bases, and moves serials
 * by months. Serials are turned into calendar dates, adjusted by each basis's month-end rules and
 * then counted, either as 30-day months or as plain serial differences. Month ends are found by
 * asking serialFromDate for day 0 of the following month, so leap years need no table here. The
 * functions hold no state, and the date system must be the one the serials were made in.
 */
#include "spreadsheet/calc/day_count.h"

#include <algorithm>
#include <cmath>

#include "spreadsheet/calc/date_serial.h"

namespace spreadsheet::calc {

// The order of the dates is kept, so a start after the end gives a negative count. An end on the
// 31st is cut to 30 only when the start counts as 30: January 31 to March 31 is 60 days, January
// 15 to March 31 is 76.
std::optional<double> days360Between(double start, double end, bool european, bool is1904) {
    auto d1 = dateFromSerial(start, is1904), d2 = dateFromSerial(end, is1904);
    if (!d1 || !d2) return std::nullopt;
    int day1 = d1->day, day2 = d2->day;
    if (european) {
        day1 = std::min(day1, 30);
        day2 = std::min(day2, 30);
    } else {
        auto lastOfMonth = [&](const CivilDate& d) {
            auto next = serialFromDate(d.year, d.month + 1, 0, is1904);
            auto self = serialFromDate(d.year, d.month, d.day, is1904);
            return next && self && *next == *self;
        };
        // Must come before the test of day2, which looks at the adjusted day1: from February 28 to
        // March 31, 2023 both days become 30, giving 30 days.
        if (d1->month == 2 && lastOfMonth(*d1)) day1 = 30;
        if (day1 == 31) day1 = 30;
        if (day2 == 31 && day1 >= 30) day2 = 30;
    }
    return double((d2->year - d1->year) * 360 + (d2->month - d1->month) * 30 + (day2 - day1));
}

std::optional<double> yearFraction(double start, double end, int basis, bool is1904) {
    double s = std::floor(start), e = std::floor(end);
    // The dates are put in order first, so the fraction is never negative.
    if (s > e) std::swap(s, e);
    auto d1 = dateFromSerial(s, is1904), d2 = dateFromSerial(e, is1904);
    if (!d1 || !d2) return std::nullopt;
    auto lastOfFebruary = [&](const CivilDate& d) {
        return d.month == 2 &&
               serialFromDate(d.year, 3, 0, is1904) == serialFromDate(d.year, 2, d.day, is1904);
    };
    switch (basis) {
        case 0: {
            int day1 = d1->day, day2 = d2->day;
            if (day1 == 31 || lastOfFebruary(*d1)) day1 = 30;
            if (day2 == 31 && day1 >= 30) day2 = 30;
            // Here an end on the last of February also becomes 30, which days360Between does not
            // do. From 2023-02-28 to 2024-02-29 this gives 360 days, that one 359.
            if (lastOfFebruary(*d1) && lastOfFebruary(*d2)) day2 = 30;
            return ((d2->year - d1->year) * 360 + (d2->month - d1->month) * 30 + day2 - day1) /
                   360.0;
        }
        case 1: {
            // Hides the function of the same name and takes a calendar year. In the 1900 system
            // the year 1900 measures 366, as its serials include day 60.
            auto yearLength = [&](int y) {
                return serialFromDate(y + 1, 1, 1, is1904).value_or(0) -
                       serialFromDate(y, 1, 1, is1904).value_or(0);
            };
            double average = 0;
            // True up to and including the first anniversary of the start; later ends use the
            // average length of the years touched.
            bool withinAYear =
                d2->year == d1->year ||
                (d2->year == d1->year + 1 &&
                 (d2->month < d1->month || (d2->month == d1->month && d2->day <= d1->day)));
            if (withinAYear) {
                bool leap = yearLength(d1->year) == 366 || yearLength(d2->year) == 366;
                if (d1->year != d2->year) {
                    leap = false;
                    // A 29 February between the dates counts.
                    for (int y = d1->year; y <= d2->year; ++y) {
                        auto feb29 = serialFromDate(y, 2, 29, is1904);
                        // February 29 of a common year carries over to March 1, so converting back
                        // and checking the month tells whether the year really has that day.
                        auto d = feb29 ? dateFromSerial(*feb29, is1904) : std::nullopt;
                        if (d && d->month == 2 && *feb29 >= s && *feb29 <= e) leap = true;
                    }
                }
                average = leap ? 366 : 365;
            } else {
                for (int y = d1->year; y <= d2->year; ++y) average += yearLength(y);
                // From 2020-01-01 to 2022-01-01 the years average (366 + 365 + 365) / 3, about
                // 365.33, so 731 days give slightly more than 2.
                average /= d2->year - d1->year + 1;
            }
            return (e - s) / average;
        }
        case 2:
            return (e - s) / 360;
        case 3:
            return (e - s) / 365;
        case 4: {
            int day1 = std::min(d1->day, 30), day2 = std::min(d2->day, 30);
            return ((d2->year - d1->year) * 360 + (d2->month - d1->month) * 30 + day2 - day1) /
                   360.0;
        }
        default:
            return std::nullopt;
    }
}

// Keeps the sign, unlike yearFraction. If a 30/360 date is out of range, the plain difference is
// returned, with its fraction.
double daysByBasis(double start, double end, int basis, bool is1904) {
    if (basis == 0 || basis == 4)
        return days360Between(start, end, basis == 4, is1904).value_or(end - start);
    return std::floor(end) - std::floor(start);
}

double yearLength(int basis) { return basis == 3 ? 365 : 360; }

// The month may run past 12 or below 1, as serialFromDate carries it into the year. The time of
// day is dropped.
std::optional<double> addMonths(double serial, int months, bool toMonthEnd, bool is1904) {
    auto d = dateFromSerial(serial, is1904);
    if (!d) return std::nullopt;
    auto last = serialFromDate(d->year, d->month + months + 1, 0, is1904);
    if (toMonthEnd || !last) return last;
    auto same = serialFromDate(d->year, d->month + months, d->day, is1904);
    if (!same) return std::nullopt;
    // A day the target month lacks spills into the next month, and the smaller serial brings it
    // back: January 31, 2023 plus one month gives March 3 against February 28, so February 28.
    return std::min(*last, *same);
}

bool isMonthEnd(double serial, bool is1904) {
    auto d = dateFromSerial(serial, is1904);
    // An empty optional never equals a number, so a month end beyond the range gives false.
    return d && serialFromDate(d->year, d->month + 1, 0, is1904) == std::floor(serial);
}

}  // namespace spreadsheet::calc
