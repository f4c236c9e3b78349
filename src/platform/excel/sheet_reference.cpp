/*
 * Turns a sheet name into the prefix that goes before a cell address, quoting it unless it can
 * stand bare. sheetPrefix first tests the characters, then asks two readers whether the whole name
 * would parse as a cell address. Both readers take their numbers through digitsUpTo, which holds
 * them to the grid limits.
 */
#include "platform/excel/sheet_reference.h"

namespace excel {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Digits from `at`, as a number no larger than `limit`; -1 when there are
// none or the number is larger. `at` moves past them.
long long digitsUpTo(std::string_view text, std::size_t& at, long long limit) {
    long long value = 0;
    std::size_t start = at;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        value = value * 10 + (text[at] - '0');
        // Checking after each digit keeps value small, so a long run of digits cannot overflow it.
        if (value > limit) return -1;
    }
    return at == start ? -1 : value;
}

// "A1" to "XFD1048576".
bool readsAsA1Cell(std::string_view name) {
    std::size_t at = 0;
    long long column = 0;
    for (; at < name.size() && isLetter(name[at]); ++at) {
        // Letters count in base 26 with A as 1, so XFD is 24*676 + 6*26 + 4 = 16384, the last
        // column.
        column = column * 26 + (upper(name[at]) - 'A' + 1);
        if (column > 16384) return false;
    }
    if (at == 0) return false;
    long long row = digitsUpTo(name, at, 1048576);
    return row >= 1 && at == name.size();
}

// "R", "C", "RC", "R2", "C3", "R2C3" in either case.
bool readsAsR1C1Cell(std::string_view name) {
    std::size_t at = 0;
    bool any = false;
    if (at < name.size() && upper(name[at]) == 'R') {
        ++at;
        any = true;
        // A number is optional, but one that is present must be at least 1, so R0 is no address.
        if (at < name.size() && isDigit(name[at]) && digitsUpTo(name, at, 1048576) < 1)
            return false;
    }
    if (at < name.size() && upper(name[at]) == 'C') {
        ++at;
        any = true;
        if (at < name.size() && isDigit(name[at]) && digitsUpTo(name, at, 16384) < 1) return false;
    }
    return any && at == name.size();
}

}  // namespace

std::string sheetPrefix(std::string_view sheetName) {
    bool plain = !sheetName.empty() && !isDigit(sheetName.front());
    for (char c : sheetName)
        if (!(isLetter(c) || isDigit(c) || c == '_' || c == '.' ||
              static_cast<unsigned char>(c) >= 0x80))
            plain = false;
    // Sheet1 stays bare because SHEE already passes column 16384, while Q1 gets apostrophes.
    if (plain && (readsAsA1Cell(sheetName) || readsAsR1C1Cell(sheetName))) plain = false;
    if (plain) return std::string(sheetName) + "!";
    std::string quoted = "'";
    for (char c : sheetName) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return quoted + "'!";
}

}  // namespace excel
