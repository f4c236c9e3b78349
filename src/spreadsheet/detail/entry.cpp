/*
 * Turns the text typed into a cell into the value or formula it stands for. parseEntry tries the
 * readings in a fixed order and returns at the first that fits, with plain text as the last
 * resort. parseNumber copies the accepted characters into a plain form that std::from_chars can
 * read; when it refuses, the text simply falls through to the next reading.
 */
#include "spreadsheet/detail/entry.h"

#include <charconv>
#include <cmath>

#include "spreadsheet/detail/text.h"

namespace spreadsheet::detail {

namespace {

// The value of number counts only when this returns true. Outer spaces are dropped, but a space
// inside is refused, so "50 %" is not a number.
bool parseNumber(std::string_view text, double& number) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    bool percent = false;
    if (text.back() == '%') {
        percent = true;
        text.remove_suffix(1);
    }
    std::string cleaned;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) cleaned += text[i++];
    // Thousands separators are accepted between groups of three digits.
    std::size_t digitsSinceComma = 0;
    bool sawComma = false, sawPoint = false, sawDigit = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            cleaned += c;
            sawDigit = true;
            ++digitsSinceComma;
        } else if (c == ',' && !sawPoint && sawDigit) {
            // "1,23,456" fails at its second comma because only two digits followed the first.
            if (sawComma && digitsSinceComma != 3) return false;
            sawComma = true;
            digitsSinceComma = 0;
        } else if (c == '.' && !sawPoint) {
            if (sawComma && digitsSinceComma != 3) return false;
            sawPoint = true;
            // The last group was checked just above; clearing the flag keeps the decimals of
            // "1,234.5" from being tested as a group.
            sawComma = false;
            cleaned += c;
        } else if ((c == 'e' || c == 'E') && sawDigit) {
            if (sawComma && digitsSinceComma != 3) return false;
            sawComma = false;
            cleaned += text.substr(i);
            break;
        } else {
            return false;
        }
    }
    if (sawComma && digitsSinceComma != 3) return false;
    if (!sawDigit) return false;
    const char* begin = cleaned.data();
    // std::from_chars takes a leading minus but not a plus.
    if (*begin == '+') ++begin;
    const char* end = cleaned.data() + cleaned.size();
    auto result = std::from_chars(begin, end, number);
    // Trailing characters, as in "1e5x", and values too large for a double, as in "1e999", are
    // refused here.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(number)) return false;
    if (percent) number /= 100;
    return true;
}

}  // namespace

Entry parseEntry(std::string_view text) {
    Entry entry;
    if (text.empty()) return entry;
    if (text.front() == '\'') {
        entry.value = std::string(text.substr(1));
        return entry;
    }
    // A lone "=" is not a formula and ends up as text.
    if (text.front() == '=' && text.size() > 1) {
        entry.formula = std::string(text);
        return entry;
    }
    double number = 0;
    if (parseNumber(text, number)) {
        entry.value = number;
        return entry;
    }
    if (equalsFolded(text, "TRUE")) {
        entry.value = true;
        return entry;
    }
    if (equalsFolded(text, "FALSE")) {
        entry.value = false;
        return entry;
    }
    excel::CellError error;
    if (excel::parseCellError(text, error)) {
        entry.value = error;
        return entry;
    }
    entry.value = std::string(text);
    return entry;
}

}  // namespace spreadsheet::detail
