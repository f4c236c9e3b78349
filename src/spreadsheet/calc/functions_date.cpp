// Date and time functions, in the workbook's date system.
#include <algorithm>
#include <array>

#include "spreadsheet/calc/date_serial.h"
#include "spreadsheet/calc/day_count.h"
#include "spreadsheet/calc/function_support.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

// Evaluates the worksheet date and time functions on serials, where the whole part counts days and
// the fraction is the time of day. A function reads its arguments through the typed helpers, hands
// back an argument's error before computing, and turns a serial into calendar parts or back with
// the date_serial helpers. The workbook's 1904 setting goes into those conversions, so both
// directions must use the same flag. Variants of one function share a worker with a selector or
// bool, and the table at the end ties worksheet names to these functions.
Value date(Evaluator& ev, const Args& args) {
    Scalar y = integerArg(ev, args, 0), m = integerArg(ev, args, 1), d = integerArg(ev, args, 2);
    // The first error in argument order is the one returned.
    for (const Scalar* s : {&y, &m, &d})
        if (s->isError()) return *s;
    int year = int(y.number());
    bool is1904 = date1904(ev);
    if (year < 0 || year > 9999) return CellError::Num;
    // A year below 1900 counts from 1900: 24 becomes 1924 and 1899 becomes 3799. The range check
    // comes first, so it applies to the year as typed.
    if (year < 1900 && !(is1904 && year >= 1904)) year += 1900;
    auto serial = serialFromDate(year, int(m.number()), int(d.number()), is1904);
    if (!serial) return CellError::Num;
    return *serial;
}

Value time(Evaluator& ev, const Args& args) {
    Scalar h = integerArg(ev, args, 0), m = integerArg(ev, args, 1), s = integerArg(ev, args, 2);
    for (const Scalar* x : {&h, &m, &s})
        if (x->isError()) return *x;
    // Only the total must not be negative, so one part may be: 1 hour and -30 minutes give 1800
    // seconds.
    double seconds = h.number() * 3600 + m.number() * 60 + s.number();
    if (seconds < 0) return CellError::Num;
    // Whole days are dropped: 27 hours are 97200 seconds, which leave 10800 and give 0.125, or
    // 3:00.
    return std::fmod(seconds, 86400) / 86400;
}

// The serial of argument 0; text dates are read as typed.
Scalar serialArg(Evaluator& ev, const Args& args) {
    Scalar s = ev.number(args[0]);
    if (s.isError()) return s;
    // Callers that take their first date through here need no check of their own for a negative
    // serial.
    if (s.number() < 0) return CellError::Num;
    return s;
}

// The selector is 0 for the year, 1 for the month and anything else for the day. A serial with no
// calendar date gives Num.
Value datePart(Evaluator& ev, const Args& args, int part) {
    Scalar s = serialArg(ev, args);
    if (s.isError()) return s;
    auto d = dateFromSerial(s.number(), date1904(ev));
    if (!d) return CellError::Num;
    return double(part == 0 ? d->year : part == 1 ? d->month : d->day);
}
Value year(Evaluator& ev, const Args& args) { return datePart(ev, args, 0); }
Value month(Evaluator& ev, const Args& args) { return datePart(ev, args, 1); }
Value day(Evaluator& ev, const Args& args) { return datePart(ev, args, 2); }

// Rounding to whole seconds comes before the split, so that a carry reaches all three parts:
// 11:59:59.7 becomes 12:00:00, and HOUR gives 12 rather than 11.
Value timePart(Evaluator& ev, const Args& args, int part) {
    Scalar s = serialArg(ev, args);
    if (s.isError()) return s;
    // Whole seconds, rounded as the application rounds them.
    double rounded = std::round(s.number() * 86400) / 86400;
    TimeOfDay t = timeFromSerial(rounded);
    return double(part == 0 ? t.hour : part == 1 ? t.minute : t.second);
}
Value hour(Evaluator& ev, const Args& args) { return timePart(ev, args, 0); }
Value minute(Evaluator& ev, const Args& args) { return timePart(ev, args, 1); }
Value second(Evaluator& ev, const Args& args) { return timePart(ev, args, 2); }

Value weekday(Evaluator& ev, const Args& args) {
    Scalar s = serialArg(ev, args);
    if (s.isError()) return s;
    Scalar type = integerArg(ev, args, 1, 1);
    if (type.isError()) return type;
    // The other numberings are rotations of this one, so they depend on Sunday being 1.
    int w = weekdayOfSerial(s.number(), date1904(ev));  // 1 = Sunday
    switch (int(type.number())) {
        case 1:
            return double(w);
        case 2:
            // Monday is 1 and Sunday 7: w = 2 gives 7 % 7 + 1 = 1, and w = 1 gives 6 + 1 = 7. Type
            // 3 is the same rotation counted from 0.
            return double((w + 5) % 7 + 1);
        case 3:
            return double((w + 5) % 7);
        default:
            return CellError::Num;
    }
}

Value now(Evaluator& ev, const Args&) { return ev.source().now(); }
Value today(Evaluator& ev, const Args&) { return std::floor(ev.source().now()); }

Value monthsLater(Evaluator& ev, const Args& args, bool endOfMonth) {
    Scalar s = serialArg(ev, args);
    if (s.isError()) return s;
    Scalar months = integerArg(ev, args, 1);
    if (months.isError()) return months;
    bool is1904 = date1904(ev);
    auto d = dateFromSerial(s.number(), is1904);
    if (!d) return CellError::Num;
    // The sum may fall outside 1 to 12, and serialFromDate() is left to carry it into the
    // neighbouring years.
    int m = d->month + int(months.number());
    std::optional<double> serial;
    if (endOfMonth) {
        // Day 0 of the following month is the last day of month m.
        serial = serialFromDate(d->year, m + 1, 0, is1904);
    } else {
        // The same day, or the month's last when it is shorter.
        auto last = serialFromDate(d->year, m + 1, 0, is1904);
        // For 31 January plus one month this asks for 31 February, which runs over into March. The
        // smaller of the two serials is then the last day of February.
        auto same = serialFromDate(d->year, m, d->day, is1904);
        if (last && same) serial = std::min(*last, *same);
    }
    if (!serial) return CellError::Num;
    return *serial;
}
Value edate(Evaluator& ev, const Args& args) { return monthsLater(ev, args, false); }
Value eomonth(Evaluator& ev, const Args& args) { return monthsLater(ev, args, true); }

// The order of the dates is not checked here; the count comes from days360Between() as it is, and
// the method argument defaults to false.
Value days360(Evaluator& ev, const Args& args) {
    Scalar a = numberArg(ev, args, 0), b = numberArg(ev, args, 1);
    Scalar european = booleanArg(ev, args, 2, false);
    for (const Scalar* s : {&a, &b, &european})
        if (s->isError()) return *s;
    auto days = days360Between(a.number(), b.number(), european.boolean(), date1904(ev));
    if (!days) return CellError::Num;
    return *days;
}

// Both functions parse the text the same way and keep opposite halves: a serial of 45000.75 gives
// 45000 for DATEVALUE and 0.75 for TIMEVALUE. Text that cannot be read gives Value, not Num.
Value dateValue(Evaluator& ev, const Args& args, bool timePart) {
    Scalar t = textArg(ev, args, 0);
    if (t.isError()) return t;
    auto serial = serialFromText(t.text(), date1904(ev));
    if (!serial) return CellError::Value;
    return timePart ? *serial - std::floor(*serial) : std::floor(*serial);
}
Value datevalue(Evaluator& ev, const Args& args) { return dateValue(ev, args, false); }
Value timevalue(Evaluator& ev, const Args& args) { return dateValue(ev, args, true); }

// The week of the year: week 1 holds 1 January; weeks start on Sunday (type
// 1) or Monday (type 2).
Value weeknum(Evaluator& ev, const Args& args) {
    Scalar s = serialArg(ev, args);
    if (s.isError()) return s;
    Scalar type = integerArg(ev, args, 1, 1);
    if (type.isError()) return type;
    if (type.number() != 1 && type.number() != 2) return CellError::Num;
    bool is1904 = date1904(ev);
    auto d = dateFromSerial(s.number(), is1904);
    if (!d) return CellError::Num;
    double first = serialFromDate(d->year, 1, 1, is1904).value_or(0);
    int offset = weekdayOfSerial(first, is1904) - 1;  // 0 = Sunday
    // Rotates the offset so that Monday is 0 and Sunday 6.
    if (type.number() == 2) offset = (offset + 6) % 7;
    // The offset pads the first week back to its starting weekday. If 1 January is a Wednesday,
    // type 1 has offset 3: Saturday the 4th gives (3 + 3) / 7, week 1, and Sunday the 5th gives 7
    // / 7, week 2.
    return std::floor((std::floor(s.number()) - first + offset) / 7) + 1;
}

Value datedif(Evaluator& ev, const Args& args) {
    Scalar a = serialArg(ev, args), b = numberArg(ev, args, 1);
    Scalar unit = textArg(ev, args, 2);
    for (const Scalar* x : {&a, &b, &unit})
        if (x->isError()) return *x;
    bool is1904 = date1904(ev);
    auto d1 = dateFromSerial(a.number(), is1904), d2 = dateFromSerial(b.number(), is1904);
    // The months and day counts below rely on the first date not being after the second.
    if (!d1 || !d2 || a.number() > b.number()) return CellError::Num;
    std::string u = unit.text();
    // Units match in either case. The cast is needed because toupper() is undefined for negative
    // char values.
    for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
    // Whole months: the last one counts only once the starting day is reached, so 31 January to 28
    // February gives 0. Fourteen months give 1 for "Y" and 2 for "YM".
    int months = (d2->year - d1->year) * 12 + d2->month - d1->month - (d2->day < d1->day ? 1 : 0);
    if (u == "D") return std::floor(b.number()) - std::floor(a.number());
    if (u == "M") return double(months);
    if (u == "Y") return double(months / 12);
    if (u == "YM") return double(months % 12);
    if (u == "MD") {
        if (d2->day >= d1->day) return double(d2->day - d1->day);
        // Counts from the starting day in the month before the end date: 20 January to 5 March
        // runs from 20 February, 13 days in a common year. For an end in January the month passed
        // is 0, meaning December before.
        auto start = serialFromDate(d2->year, d2->month - 1, d1->day, is1904);
        return std::floor(b.number()) - start.value_or(0);
    }
    if (u == "YD") {
        // The year of the last anniversary on or before the end date. From 10 November 2021 to 5
        // February 2023 it is 2022, and the result is 87 days.
        int year =
            d2->year -
            ((d2->month < d1->month || (d2->month == d1->month && d2->day < d1->day)) ? 1 : 0);
        auto start = serialFromDate(year, d1->month, d1->day, is1904);
        return std::floor(b.number()) - start.value_or(0);
    }
    return CellError::Num;
}

// Weekends of NETWORKDAYS.INTL and WORKDAY.INTL by number (1: Saturday and
// Sunday … 7: Friday and Saturday; 11-17: one day), as flags Sunday first.
std::optional<std::array<bool, 7>> weekend(Evaluator& ev, const Args& args, std::size_t i) {
    std::array<bool, 7> days{true, false, false, false, false, false, true};
    // Without the argument, Saturday and Sunday are off.
    if (!given(args, i)) return days;
    Scalar code = ev.scalar(args[i]);
    // Seven-character text is taken as a day pattern before any attempt to read it as a number.
    if (code.isText() && code.text().size() == 7) {
        // "0000011": Monday first, 1 for a day off.
        for (int d = 0; d < 7; ++d)
            days[std::size_t((d + 1) % 7)] = code.text()[std::size_t(d)] == '1';
        return days;
    }
    Scalar n = toNumber(code);
    if (n.isError()) return std::nullopt;
    int w = int(n.number());
    days.fill(false);
    if (w >= 1 && w <= 7) {
        // 1 is Saturday and Sunday, 2 Sunday and Monday, …
        days[std::size_t((w + 5) % 7)] = true;
        days[std::size_t((w + 6) % 7)] = true;
    } else if (w >= 11 && w <= 17) {
        // 11 is Sunday alone and 17 Saturday alone.
        days[std::size_t((w - 11) % 7)] = true;
    } else {
        return std::nullopt;
    }
    return days;
}

// Counts working days with both ends included, so a single working day gives 1. Reversed dates
// give the same count negated: Monday to Friday is 5, Friday back to Monday -5.
Value networkdaysWith(Evaluator& ev, const Args& args, bool intl) {
    Scalar a = serialArg(ev, args), b = numberArg(ev, args, 1);
    if (a.isError()) return a;
    if (b.isError()) return b;
    // Index 99 lies past any argument the table admits, so the plain form gets the default
    // weekend.
    auto off = weekend(ev, args, intl ? 2 : 99);
    if (!off) return CellError::Num;
    std::size_t holidayArg = intl ? 3 : 2;
    std::vector<double> holidays;
    if (given(args, holidayArg)) {
        auto n = collectNumbers(ev, Args{args[holidayArg]});
        if (n.error) return *n.error;
        // Holidays lose their time of day because they are compared for equality with whole days.
        for (double h : n.values) holidays.push_back(std::floor(h));
    }
    double start = std::floor(a.number()), end = std::floor(b.number());
    double sign = 1;
    if (start > end) {
        std::swap(start, end);
        sign = -1;
    }
    bool is1904 = date1904(ev);
    double count = 0;
    for (double d = start; d <= end; ++d) {
        // weekdayOfSerial() counts from 1 for Sunday, the flags from index 0.
        if ((*off)[std::size_t(weekdayOfSerial(d, is1904) - 1)]) continue;
        if (std::find(holidays.begin(), holidays.end(), d) != holidays.end()) continue;
        ++count;
    }
    return sign * count;
}
Value networkdays(Evaluator& ev, const Args& args) { return networkdaysWith(ev, args, false); }
Value networkdaysIntl(Evaluator& ev, const Args& args) { return networkdaysWith(ev, args, true); }

Value workdayWith(Evaluator& ev, const Args& args, bool intl) {
    Scalar a = serialArg(ev, args), n = integerArg(ev, args, 1);
    if (a.isError()) return a;
    if (n.isError()) return n;
    auto off = weekend(ev, args, intl ? 2 : 99);
    // With every day off the loop below would never count down, so that pattern is refused.
    if (!off || std::all_of(off->begin(), off->end(), [](bool b) { return b; }))
        return CellError::Num;
    std::size_t holidayArg = intl ? 3 : 2;
    std::vector<double> holidays;
    if (given(args, holidayArg)) {
        auto h = collectNumbers(ev, Args{args[holidayArg]});
        if (h.error) return *h.error;
        for (double x : h.values) holidays.push_back(std::floor(x));
    }
    bool is1904 = date1904(ev);
    double day = std::floor(a.number());
    int left = int(std::fabs(n.number()));
    double step = n.number() < 0 ? -1 : 1;
    // The starting day is not counted: one workday after a Friday steps over Saturday and Sunday
    // to Monday. With a count of 0 the start is returned even if it is a day off.
    while (left > 0) {
        day += step;
        if ((*off)[std::size_t(weekdayOfSerial(day, is1904) - 1)]) continue;
        if (std::find(holidays.begin(), holidays.end(), day) != holidays.end()) continue;
        --left;
    }
    return day;
}
Value workday(Evaluator& ev, const Args& args) { return workdayWith(ev, args, false); }
Value workdayIntl(Evaluator& ev, const Args& args) { return workdayWith(ev, args, true); }

// The fraction of a year between two dates, by day-count basis.
Value yearfrac(Evaluator& ev, const Args& args) {
    Scalar a = serialArg(ev, args), b = numberArg(ev, args, 1);
    Scalar basis = integerArg(ev, args, 2, 0);
    for (const Scalar* x : {&a, &b, &basis})
        if (x->isError()) return *x;
    auto fraction = yearFraction(a.number(), b.number(), int(basis.number()), date1904(ev));
    if (!fraction) return CellError::Num;
    return *fraction;
}

// The numbers are the fewest and most arguments. Functions that index args directly, as
// serialArg() does with args[0], need the minimum to cover that index; optional arguments go
// through helpers with a default.
const Function functions[] = {
    {"DATEVALUE", 1, 1, datevalue},
    {"TIMEVALUE", 1, 1, timevalue},
    {"WEEKNUM", 1, 2, weeknum},
    {"DATEDIF", 3, 3, datedif},
    {"NETWORKDAYS", 2, 3, networkdays},
    {"NETWORKDAYS.INTL", 2, 4, networkdaysIntl},
    {"WORKDAY", 2, 3, workday},
    {"WORKDAY.INTL", 2, 4, workdayIntl},
    {"YEARFRAC", 2, 3, yearfrac},
    {"DATE", 3, 3, date},
    {"TIME", 3, 3, time},
    {"YEAR", 1, 1, year},
    {"MONTH", 1, 1, month},
    {"DAY", 1, 1, day},
    {"HOUR", 1, 1, hour},
    {"MINUTE", 1, 1, minute},
    {"SECOND", 1, 1, second},
    {"WEEKDAY", 1, 2, weekday},
    {"NOW", 0, 0, now, true},
    {"TODAY", 0, 0, today, true},
    {"EDATE", 2, 2, edate},
    {"EOMONTH", 2, 2, eomonth},
    {"DAYS360", 2, 3, days360},
};

}  // namespace

std::span<const Function> dateFunctions() { return functions; }

}  // namespace spreadsheet::calc
