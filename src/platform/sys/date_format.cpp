/*
 * Expands a date and time picture into text in one pass from left to right. formatDateTime settles
 * the weekday once, then splits the picture into quoted literals, runs of one picture letter and
 * other characters. appendField turns a run into a number or a locale name according to its letter
 * and length.
 */
#include "platform/sys/date_format.h"

#include <string>

namespace sys {

namespace {

// minDigits does not count the sign, which goes before the padding: -5 with two digits gives
// "-05".
void appendNumber(std::string& out, int value, int minDigits) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
    out += digits;
}

// One run of a picture letter, such as "MMMM" or "tt".
void appendField(std::string& out, char letter, std::size_t count, const LocalTime& t, int weekday,
                 const LocaleNames& names) {
    const int width = count >= 2 ? 2 : 1;
    // A month out of range falls back to January's names, which keeps the lookups in bounds; the
    // numeric forms still print the month as it is.
    const int monthIndex = t.month >= 1 && t.month <= 12 ? t.month - 1 : 0;
    switch (letter) {
        case 'y':
            if (count <= 2)
                appendNumber(out, t.year % 100, width);
            else
                appendNumber(out, t.year, 4);
            break;
        case 'M':
            if (count <= 2)
                appendNumber(out, t.month, width);
            else
                out += count == 3 ? names.shortMonths[monthIndex] : names.months[monthIndex];
            break;
        case 'd':
            if (count <= 2)
                appendNumber(out, t.day, width);
            else
                out += count == 3 ? names.shortDays[weekday] : names.days[weekday];
            break;
        case 'h': {
            // Hours 0 and 12 both read as 12, and 13 reads as 1.
            const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
            appendNumber(out, hour12, width);
            break;
        }
        case 'H':
            appendNumber(out, t.hour, width);
            break;
        case 'm':
            appendNumber(out, t.minute, width);
            break;
        case 's':
            appendNumber(out, t.second, width);
            break;
        case 't': {
            const std::string& marker = t.hour < 12 ? names.am : names.pm;
            if (count == 1)
                out += marker.substr(0, 1);
            else
                out += marker;
            break;
        }
        default:
            break;
    }
}

bool isPictureLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'h' || c == 'H' || c == 'm' || c == 's' ||
           c == 't';
}

}  // namespace

std::string formatDateTime(const LocalTime& time, std::string_view picture,
                           const LocaleNames& names) {
    const bool realDate = time.month >= 1 && time.month <= 12 && time.day >= 1 &&
                          time.day <= daysInMonth(time.year, time.month);
    // The result indexes the day-name arrays, so it must be 0 to 6. For an impossible date the
    // caller's dayOfWeek is used if it is in that range, else Sunday.
    const int weekday = realDate
                            ? dayOfWeek(time.year, time.month, time.day)
                            : (time.dayOfWeek >= 0 && time.dayOfWeek <= 6 ? time.dayOfWeek : 0);
    std::string out;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        if (c == '\'') {
            // A quoted literal runs to the next lone quote; '' stands for one quote, inside or
            // outside.
            ++i;
            // Two quotes in a row here print one quote and open no literal.
            if (i < picture.size() && picture[i] == '\'') {
                out += '\'';
                ++i;
                continue;
            }
            // A literal with no closing quote runs to the end of the picture. With both quote
            // rules, "h 'o''clock'" at 15:00 gives "3 o'clock".
            while (i < picture.size()) {
                if (picture[i] == '\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                        out += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += picture[i++];
            }
        } else if (isPictureLetter(c)) {
            // A run ends where the letter or its case changes, so "ddMM" is two fields.
            std::size_t count = 1;
            while (i + count < picture.size() && picture[i + count] == c) ++count;
            appendField(out, c, count, time, weekday, names);
            i += count;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace sys
