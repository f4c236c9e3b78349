#pragma once

#include <optional>
#include <string_view>

// Dates and times as serial numbers: whole days since the date system's
// start, the time of day as the fraction. In the 1900 system day 1 is
// 1900-01-01 and day 60 is 1900-02-29, a day that never was but that the
// application counts; in the 1904 system day 0 is 1904-01-01.
namespace spreadsheet::calc {

struct CivilDate {
    int year = 1900, month = 1, day = 0;
};

// The serial of a date; months and days beyond their range carry over
// (month 13 is January of the next year, day 0 the last of the previous
// month). nullopt before the system's start or after 9999-12-31.
std::optional<double> serialFromDate(int year, int month, int day, bool date1904);
// The date of a serial's whole part; nullopt when out of range.
std::optional<CivilDate> dateFromSerial(double serial, bool date1904);
// 1 for Sunday to 7 for Saturday.
int weekdayOfSerial(double serial, bool date1904);

// The time of day of a serial, rounded to the millisecond.
struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};
TimeOfDay timeFromSerial(double serial);

// A date or time written as text ("June 9, 1969", "6/9/1969", "1969-06-09",
// "9-Jun-1969", "11:23:45 PM", "1969-06-09 08:30") as a serial; nullopt when
// the text is none of these.
std::optional<double> serialFromText(std::string_view text, bool date1904);

}  // namespace spreadsheet::calc
