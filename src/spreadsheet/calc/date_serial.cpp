#include "spreadsheet/calc/date_serial.h"

#include <cmath>

#include "platform/sys/clock.h"

namespace spreadsheet::calc {

namespace {

constexpr double lastSerial1900 = 2958465;  // 9999-12-31

std::int64_t startDays(bool date1904) {
    return date1904 ? sys::daysFromCivil(1904, 1, 1) : sys::daysFromCivil(1899, 12, 31);
}

}  // namespace

std::optional<double> serialFromDate(int year, int month, int day, bool date1904) {
    int months = year * 12 + (month - 1);
    int y = months >= 0 ? months / 12 : -((-months + 11) / 12);
    int m = months - y * 12 + 1;
    if (y < 0 || y > 9999) return std::nullopt;
    std::int64_t days = sys::daysFromCivil(y, m, 1) + day - 1;
    double serial = double(days - startDays(date1904));
    if (!date1904 && serial >= 60) serial += 1;
    if (serial < 0 || serial > lastSerial1900 - (date1904 ? 1462 : 0)) return std::nullopt;
    return serial;
}

std::optional<CivilDate> dateFromSerial(double serial, bool date1904) {
    double whole = std::floor(serial);
    if (whole < 0 || whole > lastSerial1900) return std::nullopt;
    if (!date1904) {
        if (whole == 0) return CivilDate{1900, 1, 0};
        if (whole == 60) return CivilDate{1900, 2, 29};
        if (whole > 60) whole -= 1;
    }
    std::int64_t days = startDays(date1904) + std::int64_t(whole);
    auto t = sys::fromCivilSeconds(days * 86400);
    return CivilDate{t.year, t.month, t.day};
}

int weekdayOfSerial(double serial, bool date1904) {
    auto whole = std::int64_t(std::floor(serial));
    if (date1904) whole += 1462;  // the same day in the 1900 system
    // Day 1 of the 1900 system is taken for a Sunday.
    return int(((whole - 1) % 7 + 7) % 7) + 1;
}

TimeOfDay timeFromSerial(double serial) {
    double fraction = serial - std::floor(serial);
    auto ms = std::int64_t(std::llround(fraction * 86400000.0));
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
