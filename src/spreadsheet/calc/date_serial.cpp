/*
 * Converts between calendar dates, text and serial day numbers in two date systems. serialFromDate
 * and dateFromSerial are the two directions of one mapping, and both step around day 60 of the
 * 1900 system, which has no civil date. Text goes through split into runs of digits and letters,
 * which timeFromText and dateFromText then interpret by count and kind; serialFromText tries them
 * in a fixed order and adds their results. Failure is an empty optional, never an error value, and
 * nothing is kept between calls.
 */
#include "spreadsheet/calc/date_serial.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/sys/clock.h"

namespace spreadsheet::calc {

namespace {

constexpr double lastSerial1900 = 2958465;  // 9999-12-31

// Serial 0 of each system. The 1900 system starts from 1899-12-31 so that 1900-01-01 comes out as
// 1.
std::int64_t startDays(bool date1904) {
    return date1904 ? sys::daysFromCivil(1904, 1, 1) : sys::daysFromCivil(1899, 12, 31);
}

}  // namespace

std::optional<double> serialFromDate(int year, int month, int day, bool date1904) {
    // Counting in months from year 0 makes the month carry into the year: year 2023, month 13
    // gives 24288 months, so y is 2024 and m is 1. The division rounds down for negative counts
    // too, which keeps m within 1 to 12.
    int months = year * 12 + (month - 1);
    int y = months >= 0 ? months / 12 : -((-months + 11) / 12);
    int m = months - y * 12 + 1;
    if (y < 0 || y > 9999) return std::nullopt;
    // The day is added to the first of the month, so any day number carries by itself: March 0 is
    // the day before March 1.
    std::int64_t days = sys::daysFromCivil(y, m, 1) + day - 1;
    double serial = double(days - startDays(date1904));
    // 1900-03-01 is 60 real days after the start but must be 61, as 60 is taken by the day that
    // never was. No date therefore yields 60 here.
    if (!date1904 && serial >= 60) serial += 1;
    // 1904-01-01 is day 1462 of the 1900 system, so the same last date has a serial smaller by
    // 1462.
    if (serial < 0 || serial > lastSerial1900 - (date1904 ? 1462 : 0)) return std::nullopt;
    return serial;
}

std::optional<CivilDate> dateFromSerial(double serial, bool date1904) {
    double whole = std::floor(serial);
    if (whole < 0 || whole > lastSerial1900) return std::nullopt;
    if (!date1904) {
        if (whole == 0) return CivilDate{1900, 1, 0};
        if (whole == 60) return CivilDate{1900, 2, 29};
        // Undoes the extra day serialFromDate adds: serial 61 becomes 60 real days, 1900-03-01.
        // Serials 0 and 60 were answered above because no civil date matches them.
        if (whole > 60) whole -= 1;
    }
    std::int64_t days = startDays(date1904) + std::int64_t(whole);
    auto t = sys::fromCivilSeconds(days * 86400);
    return CivilDate{t.year, t.month, t.day};
}

// The remainder is taken twice so that numbers below 1 stay in range: serial 0 gives -1, then 6,
// then 7. From serial 61 on the result is the true weekday, 61 being Thursday 1900-03-01.
int weekdayOfSerial(double serial, bool date1904) {
    auto whole = std::int64_t(std::floor(serial));
    if (date1904) whole += 1462;  // the same day in the 1900 system
    // Day 1 of the 1900 system is taken for a Sunday.
    return int(((whole - 1) % 7 + 7) % 7) + 1;
}

namespace {

// The month named by its English name or first three letters; 0 for none.
int monthNamed(std::string_view word) {
    static constexpr std::string_view names[] = {"january",   "february", "march",    "april",
                                                 "may",       "june",     "july",     "august",
                                                 "september", "october",  "november", "december"};
    std::string lower(word);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.size() < 3) return 0;
    for (int i = 0; i < 12; ++i)
        if (names[i] == lower || names[i].substr(0, 3) == lower) return i + 1;
    return 0;
}

// Splits a text into numbers and words, dropping separators; the
// separators between the first two parts tell the date's layout.
struct Parts {
    std::vector<std::string> items;
    std::string separators;
};

// A change between digits and letters ends a part just as a separator does, so 9Jun1969 yields 9,
// Jun and 1969. Spaces and commas are not recorded as separators; timeFromText looks for a colon
// among those that are.
Parts split(std::string_view text) {
    Parts p;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) p.items.push_back(current);
        current.clear();
    };
    for (char c : text) {
        bool alnum = std::isalnum(static_cast<unsigned char>(c));
        bool kind =
            !current.empty() && bool(std::isdigit(static_cast<unsigned char>(current[0]))) !=
                                    bool(std::isdigit(static_cast<unsigned char>(c)));
        if (!alnum || kind) {
            flush();
            if (!alnum && c != ' ' && c != ',') p.separators += c;
        }
        if (alnum) current += c;
    }
    flush();
    return p;
}

bool isNumber(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// Needs a colon and at least hours and minutes as numbers; a word may follow only as the last part
// and only if it is AM or PM.
std::optional<double> timeFromText(std::string_view text) {
    Parts p = split(text);
    if (p.items.empty() || p.items.size() > 4 || p.separators.find(':') == std::string::npos)
        return std::nullopt;
    int h = 0, m = 0, s = 0;
    std::size_t i = 0;
    int* fields[] = {&h, &m, &s};
    for (; i < p.items.size() && i < 3 && isNumber(p.items[i]); ++i)
        *fields[i] = std::atoi(p.items[i].c_str());
    if (i < 2) return std::nullopt;
    if (i < p.items.size()) {
        std::string word = p.items[i];
        for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
        if ((word != "AM" && word != "PM") || h > 12 || i + 1 != p.items.size())
            return std::nullopt;
        // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and
        // 11 PM is 23.
        h = h % 12 + (word == "PM" ? 12 : 0);
    }
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    return (h * 3600 + m * 60 + s) / 86400.0;
}

// The layout is chosen from the kinds of the three parts alone, not from their separators. A
// leading four-digit number means year first; otherwise three numbers are month, day, year.
std::optional<double> dateFromText(std::string_view text, bool date1904) {
    Parts p = split(text);
    if (p.items.size() != 3) return std::nullopt;
    const auto& a = p.items[0];
    const auto& b = p.items[1];
    const auto& c = p.items[2];
    int year = 0, month = 0, day = 0;
    if (isNumber(a) && a.size() == 4 && isNumber(b) && isNumber(c)) {
        year = std::atoi(a.c_str());  // 1969-06-09
        month = std::atoi(b.c_str());
        day = std::atoi(c.c_str());
    } else if (isNumber(a) && isNumber(b) && isNumber(c)) {
        month = std::atoi(a.c_str());  // 6/9/1969
        day = std::atoi(b.c_str());
        year = std::atoi(c.c_str());
    } else if (isNumber(a) && monthNamed(b) && isNumber(c)) {
        day = std::atoi(a.c_str());  // 9-Jun-1969
        month = monthNamed(b);
        year = std::atoi(c.c_str());
    } else if (monthNamed(a) && isNumber(b) && isNumber(c)) {
        month = monthNamed(a);  // June 9, 1969
        day = std::atoi(b.c_str());
        year = std::atoi(c.c_str());
    } else {
        return std::nullopt;
    }
    // Two-digit years fall within 1930 to 2029: 29 becomes 2029 and 30 becomes 1930.
    if (year < 100) year += year < 30 ? 2000 : 1900;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return serialFromDate(year, month, day, date1904);
}

}  // namespace

std::optional<double> serialFromText(std::string_view text, bool date1904) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Time goes first because dateFromText ignores separators and would read 11:23:45 as November
    // 23, 1945.
    if (auto time = timeFromText(text)) return time;
    if (auto date = dateFromText(text, date1904)) return date;
    // A date, a space and a time.
    for (std::size_t space = text.rfind(' '); space != std::string_view::npos && space > 0;
         space = text.rfind(' ', space - 1)) {
        // Splitting starts at the last space and moves left, since either half may contain spaces.
        // In "1969-06-09 11:23 PM" the split before PM fails and the next one succeeds.
        auto date = dateFromText(text.substr(0, space), date1904);
        auto time = timeFromText(text.substr(space + 1));
        if (date && time) return *date + *time;
        if (space == 0) break;
    }
    return std::nullopt;
}

TimeOfDay timeFromSerial(double serial) {
    // Taking the floor keeps the fraction positive for negative serials too: -0.25 gives 0.75,
    // which is 18:00.
    double fraction = serial - std::floor(serial);
    auto ms = std::int64_t(std::llround(fraction * 86400000.0));
    // A fraction just under 1 can round up to a full day, which would give hour 24; it is held at
    // 23:59:59.999.
    if (ms >= 86400000) ms = 86399999;
    TimeOfDay t;
    t.millisecond = int(ms % 1000);
    auto seconds = ms / 1000;
    t.second = int(seconds % 60);
    t.minute = int(seconds / 60 % 60);
    t.hour = int(seconds / 3600);
    return t;
}

}  // namespace spreadsheet::calc
