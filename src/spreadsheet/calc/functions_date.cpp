// Date and time functions, in the workbook's date system.
#include "spreadsheet/calc/date_serial.h"
#include "spreadsheet/calc/function_support.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

bool system1904(Evaluator& ev) { return ev.source().workbook().date1904; }

Value date(Evaluator& ev, const Args& args) {
    Scalar y = integerArg(ev, args, 0), m = integerArg(ev, args, 1), d = integerArg(ev, args, 2);
    for (const Scalar* s : {&y, &m, &d})
        if (s->isError()) return *s;
    int year = int(y.number());
    bool is1904 = system1904(ev);
    if (year < 0 || year > 9999) return CellError::Num;
    if (year < 1900 && !(is1904 && year >= 1904)) year += 1900;
    auto serial = serialFromDate(year, int(m.number()), int(d.number()), is1904);
    if (!serial) return CellError::Num;
    return *serial;
}

Value time(Evaluator& ev, const Args& args) {
    Scalar h = integerArg(ev, args, 0), m = integerArg(ev, args, 1), s = integerArg(ev, args, 2);
    for (const Scalar* x : {&h, &m, &s})
        if (x->isError()) return *x;
    double seconds = h.number() * 3600 + m.number() * 60 + s.number();
    if (seconds < 0) return CellError::Num;
    return std::fmod(seconds, 86400) / 86400;
}

// The serial of argument 0; text dates are read as typed.
Scalar serialArg(Evaluator& ev, const Args& args) {
    Scalar s = ev.number(args[0]);
    if (s.isError()) return s;
    if (s.number() < 0) return CellError::Num;
    return s;
}

Value datePart(Evaluator& ev, const Args& args, int part) {
    Scalar s = serialArg(ev, args);
    if (s.isError()) return s;
    auto d = dateFromSerial(s.number(), system1904(ev));
    if (!d) return CellError::Num;
    return double(part == 0 ? d->year : part == 1 ? d->month : d->day);
}
Value year(Evaluator& ev, const Args& args) { return datePart(ev, args, 0); }
Value month(Evaluator& ev, const Args& args) { return datePart(ev, args, 1); }
Value day(Evaluator& ev, const Args& args) { return datePart(ev, args, 2); }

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
    int w = weekdayOfSerial(s.number(), system1904(ev));  // 1 = Sunday
    switch (int(type.number())) {
        case 1:
            return double(w);
        case 2:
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
    bool is1904 = system1904(ev);
    auto d = dateFromSerial(s.number(), is1904);
    if (!d) return CellError::Num;
    int m = d->month + int(months.number());
    std::optional<double> serial;
    if (endOfMonth) {
        serial = serialFromDate(d->year, m + 1, 0, is1904);
    } else {
        // The same day, or the month's last when it is shorter.
        auto last = serialFromDate(d->year, m + 1, 0, is1904);
        auto same = serialFromDate(d->year, m, d->day, is1904);
        if (last && same) serial = std::min(*last, *same);
    }
    if (!serial) return CellError::Num;
    return *serial;
}
Value edate(Evaluator& ev, const Args& args) { return monthsLater(ev, args, false); }
Value eomonth(Evaluator& ev, const Args& args) { return monthsLater(ev, args, true); }

Value days360(Evaluator& ev, const Args& args) {
    Scalar a = numberArg(ev, args, 0), b = numberArg(ev, args, 1);
    Scalar european = booleanArg(ev, args, 2, false);
    for (const Scalar* s : {&a, &b, &european})
        if (s->isError()) return *s;
    bool is1904 = system1904(ev);
    auto d1 = dateFromSerial(a.number(), is1904), d2 = dateFromSerial(b.number(), is1904);
    if (!d1 || !d2) return CellError::Num;
    int day1 = d1->day, day2 = d2->day;
    if (european.boolean()) {
        day1 = std::min(day1, 30);
        day2 = std::min(day2, 30);
    } else {
        auto lastOfMonth = [&](const CivilDate& d) {
            auto next = serialFromDate(d.year, d.month + 1, 0, is1904);
            auto self = serialFromDate(d.year, d.month, d.day, is1904);
            return next && self && *next == *self;
        };
        if (d1->month == 2 && lastOfMonth(*d1)) day1 = 30;
        if (day1 == 31) day1 = 30;
        if (day2 == 31 && day1 >= 30) day2 = 30;
    }
    return double((d2->year - d1->year) * 360 + (d2->month - d1->month) * 30 + (day2 - day1));
}

const Function functions[] = {
    {"DATE", 3, 3, date},       {"TIME", 3, 3, time},         {"YEAR", 1, 1, year},
    {"MONTH", 1, 1, month},     {"DAY", 1, 1, day},           {"HOUR", 1, 1, hour},
    {"MINUTE", 1, 1, minute},   {"SECOND", 1, 1, second},     {"WEEKDAY", 1, 2, weekday},
    {"NOW", 0, 0, now, true},   {"TODAY", 0, 0, today, true}, {"EDATE", 2, 2, edate},
    {"EOMONTH", 2, 2, eomonth}, {"DAYS360", 2, 3, days360},
};

}  // namespace

std::span<const Function> dateFunctions() { return functions; }

}  // namespace spreadsheet::calc
