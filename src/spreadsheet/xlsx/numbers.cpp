/*
 * Parses with from_chars, which ignores the locale and stops at the first character that does not
 * fit, so "12pt" reads as 12. integer goes through number and then clampToInt.
 */
#include "spreadsheet/xlsx/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace spreadsheet::xlsx {

double number(std::string_view text, double fallback) {
    double value = fallback;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range || !std::isfinite(value)) return fallback;
    return value;
}

int clampToInt(double value) {
    // Without this, fmin would pass over the NaN and the result would be the largest int.
    if (std::isnan(value)) return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return int(std::fmax(lowest, std::fmin(highest, std::trunc(value))));
}

int integer(std::string_view text, int fallback) {
    // NaN marks "no number", so that a real 0 is not taken for the fallback.
    double value = number(text, std::numeric_limits<double>::quiet_NaN());
    return std::isnan(value) ? fallback : clampToInt(value);
}

unsigned hexadecimal(std::string_view text) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() ? value : 0;
}

}  // namespace spreadsheet::xlsx
