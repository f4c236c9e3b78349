#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/sys/clock.h"

namespace sys {

// The locale's names used by date and time pictures.
struct LocaleNames {
    std::array<std::string, 12> months{"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
    std::array<std::string, 12> shortMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 7> days{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> shortDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::string am = "AM";
    std::string pm = "PM";
};

// Formats a local time with a date/time picture:
//   y year mod 100, yy the same in two digits, yyy and longer the full year (at least four digits);
//   M month, MM two digits, MMM short name, MMMM (and longer) full name;
//   d day, dd two digits, ddd short day name, dddd (and longer) full day name;
//   h / hh 12-hour, H / HH 24-hour, m / mm minutes, s / ss seconds (single letter: no padding);
//   t first character of AM/PM, tt (and longer) AM/PM;
//   'text' is literal ('' is a quote); every other character is literal.
// The day of the week is computed from the date, so LocalTime::dayOfWeek need not be set.
std::string formatDateTime(const LocalTime& time, std::string_view picture,
                           const LocaleNames& names = {});

}  // namespace sys
