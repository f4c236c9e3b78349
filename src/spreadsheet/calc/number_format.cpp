/*
 * Turns a cell value into display text under a spreadsheet format code. formatValue cuts the code
 * into sections at semicolons, parses each into a list of pieces, and picks one section by the
 * value's type, sign or condition. That section goes to the date writer or to the number writer,
 * which passes fractions on. The writers first read the pieces to settle rounding and widths, then
 * walk them again to build the text, so piece order is output order. Number writers get the
 * absolute value, and formatValue puts the minus back.
 */
#include "spreadsheet/calc/number_format.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "spreadsheet/calc/date_serial.h"

namespace spreadsheet::calc {

namespace {

// The width of a standard column in characters, as General fills it.
constexpr int generalWidth = 11;

constexpr const char* monthNames[] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};
constexpr const char* dayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};

// One parsed unit of a format code. Each digit placeholder is a piece of its own, so "0.00"
// becomes Digit, Point, Digit, Digit, while a run of one date letter such as "yyyy" is a single
// piece.
struct Piece {
    enum class Kind { Literal, Digit, Point, Comma, Percent, Exponent, Slash, Text, Date, General };
    Kind kind;
    std::string text;  // a literal; the digit placeholder; "E+"/"E-"; a date code, lower case
};

// A bracketed test such as [>=100]. An operator that matches none of the five comparisons, which
// includes "=", is tested for equality.
struct Condition {
    std::string op;
    double operand = 0;
    bool holds(double x) const {
        if (op == "<") return x < operand;
        if (op == "<=") return x <= operand;
        if (op == ">") return x > operand;
        if (op == ">=") return x >= operand;
        if (op == "<>") return x != operand;
        return x == operand;
    }
};

// One part of a format code between semicolons. isDate sends a number to formatDate, hasAmPm puts
// hours on the 12-hour clock, and hasText lets a lone section format text values.
struct Section {
    std::vector<Piece> pieces;
    // Lower case; empty when the section sets no color.
    std::string color;
    std::optional<Condition> condition;
    bool isDate = false;
    bool hasText = false;
    bool hasAmPm = false;
};

// Only s is folded, so prefix must be given in lower case.
bool startsWithFolded(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
    // behavior is undefined.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reads the text between square brackets as a color, a condition, an elapsed time or a currency
// symbol, in that order. Content that fits none of them adds nothing to the section.
void bracket(Section& section, std::string_view inside) {
    std::string l = lower(inside);
    static constexpr std::string_view colors[] = {"black",   "blue", "cyan",  "green",
                                                  "magenta", "red",  "white", "yellow"};
    for (auto c : colors)
        if (l == c) {
            section.color = l;
            return;
        }
    if (l.substr(0, 5) == "color") {
        section.color = l;
        return;
    }
    if (!inside.empty() && (inside[0] == '<' || inside[0] == '>' || inside[0] == '=')) {
        Condition c;
        std::size_t n = 1;
        // The operator is two characters long when the second is '=' or '>', so ">=5" splits into
        // ">=" and "5", and ">5" into ">" and "5".
        if (inside.size() > 1 && (inside[1] == '=' || inside[1] == '>')) n = 2;
        c.op = std::string(inside.substr(0, n));
        // atof gives 0 when no number follows the operator.
        c.operand = std::atof(std::string(inside.substr(n)).c_str());
        section.condition = c;
        return;
    }
    if (l == "h" || l == "hh" || l == "m" || l == "mm" || l == "s" || l == "ss") {
        // The unit goes in front in brackets, so "hh" is stored as "[h]hh"; formatDate gets the
        // minimum width from what follows the first three characters. The leading '[' also keeps
        // "[m]" out of the month-or-minute pass in parseSection.
        section.pieces.push_back({Piece::Kind::Date, "[" + l.substr(0, 1) + "]" + l});
        section.isDate = true;
        return;
    }
    if (!inside.empty() && inside[0] == '$') {
        auto dash = inside.find('-');
        // Keeps what stands between '$' and the dash, so "$EUR-407" gives "EUR". Without a dash,
        // npos - 1 is still larger than any length, and substr runs to the end.
        section.pieces.push_back({Piece::Kind::Literal, std::string(inside.substr(1, dash - 1))});
    }
}

// Scans a section from left to right, each branch consuming its characters and moving i past them.
// A second pass over the finished pieces then tells minutes from months, which needs the neighbors
// on both sides.
Section parseSection(std::string_view s) {
    Section section;
    // Joins neighboring literals into one piece. formatFraction relies on this to read a fixed
    // denominator such as 16, whose digits arrive here one at a time.
    auto literal = [&](std::string text) {
        if (!section.pieces.empty() && section.pieces.back().kind == Piece::Kind::Literal)
            section.pieces.back().text += text;
        else
            section.pieces.push_back({Piece::Kind::Literal, std::move(text)});
    };
    for (std::size_t i = 0; i < s.size();) {
        char c = s[i];
        char lc = char(std::tolower(static_cast<unsigned char>(c)));
        if (c == '"') {
            auto close = s.find('"', i + 1);
            // An unclosed quote runs to the end of the section. i then lands one past the size,
            // which the loop test handles.
            if (close == std::string_view::npos) close = s.size();
            literal(std::string(s.substr(i + 1, close - i - 1)));
            i = close + 1;
        } else if (c == '\\' && i + 1 < s.size()) {
            literal(std::string(1, s[i + 1]));
            i += 2;
        } else if (c == '_' && i + 1 < s.size()) {
            // The code asks for a gap as wide as the next character; plain text gives one space
            // for it.
            literal(" ");
            i += 2;
        } else if (c == '*' && i + 1 < s.size()) {
            i += 2;  // a fill to the cell's width; a text has no width
        } else if (c == '[') {
            auto close = s.find(']', i);
            if (close == std::string_view::npos) close = s.size();
            bracket(section, s.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '0' || c == '#' || c == '?') {
            section.pieces.push_back({Piece::Kind::Digit, std::string(1, c)});
            ++i;
        } else if (c == '.') {
            section.pieces.push_back({Piece::Kind::Point, "."});
            ++i;
        } else if (c == ',') {
            section.pieces.push_back({Piece::Kind::Comma, ","});
            ++i;
        } else if (c == '%') {
            section.pieces.push_back({Piece::Kind::Percent, "%"});
            ++i;
        } else if (lc == 'e' && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            // Tested before the lone 'e' further down, so "0E+0" has an exponent and not a year.
            section.pieces.push_back({Piece::Kind::Exponent, std::string("E") + s[i + 1]});
            i += 2;
        } else if (c == '/') {
            section.pieces.push_back({Piece::Kind::Slash, "/"});
            ++i;
        } else if (c == '@') {
            section.pieces.push_back({Piece::Kind::Text, "@"});
            section.hasText = true;
            ++i;
        } else if (startsWithFolded(s.substr(i), "general")) {
            section.pieces.push_back({Piece::Kind::General, ""});
            i += 7;
        } else if (startsWithFolded(s.substr(i), "am/pm")) {
            // Stored in lower case however it was typed, since formatDate compares it with "am/pm"
            // exactly.
            section.pieces.push_back({Piece::Kind::Date, "am/pm"});
            section.isDate = section.hasAmPm = true;
            i += 5;
        } else if (startsWithFolded(s.substr(i), "a/p")) {
            // The case of the first letter decides the case of the letter shown.
            section.pieces.push_back({Piece::Kind::Date, s[i] == 'a' ? "a/p" : "A/P"});
            section.isDate = section.hasAmPm = true;
            i += 3;
        } else if (lc == 'e') {
            // The era year, which in the Gregorian calendar is the year.
            std::size_t j = i;
            while (j < s.size() && std::tolower(static_cast<unsigned char>(s[j])) == 'e') ++j;
            section.pieces.push_back({Piece::Kind::Date, "yyyy"});
            section.isDate = true;
            i = j;
        } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's') {
            std::size_t j = i;
            while (j < s.size() && std::tolower(static_cast<unsigned char>(s[j])) == lc) ++j;
            // The whole run is one piece in lower case, because its length selects the style: "mm"
            // is a two-digit month and "mmm" a short name.
            section.pieces.push_back({Piece::Kind::Date, lower(s.substr(i, j - i))});
            section.isDate = true;
            i = j;
        } else {
            // Multi-byte characters and plain symbols show as they are.
            std::size_t j = i + 1;
            while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
            literal(std::string(s.substr(i, j - i)));
            i = j;
        }
    }
    // "m" next to hours or seconds means minutes.
    std::vector<std::size_t> dates;
    // Only date pieces are listed, so separators do not hide a neighbor: in "h:mm" the piece
    // before "mm" is "h".
    for (std::size_t i = 0; i < section.pieces.size(); ++i)
        if (section.pieces[i].kind == Piece::Kind::Date) dates.push_back(i);
    for (std::size_t k = 0; k < dates.size(); ++k) {
        auto& p = section.pieces[dates[k]];
        // Three or more letters can only be a month name, so they are never taken as minutes.
        if (p.text[0] != 'm' || p.text.size() > 2) continue;
        bool afterHour = k > 0 && (section.pieces[dates[k - 1]].text[0] == 'h' ||
                                   section.pieces[dates[k - 1]].text.substr(0, 3) == "[h]");
        bool beforeSecond =
            k + 1 < dates.size() && (section.pieces[dates[k + 1]].text[0] == 's' ||
                                     section.pieces[dates[k + 1]].text.substr(0, 3) == "[s]");
        // From here on 'n' stands for minutes and 'm' for months: "m/d h:mm" ends up with the date
        // pieces m, d, h and nn.
        if (afterHour || beforeSecond) p.text = p.text.size() == 1 ? "n" : "nn";
    }
    return section;
}

// Cuts a code at the semicolons that stand outside quotes and brackets and are not escaped by a
// backslash. Empty parts count as sections, so "0;;" gives three, the last two of which show
// nothing for negative numbers and zero.
std::vector<Section> parseSections(std::string_view code) {
    std::vector<Section> sections;
    std::size_t start = 0;
    bool quoted = false;
    int brackets = 0;
    for (std::size_t i = 0; i <= code.size(); ++i) {
        // The step at i == code.size() closes the last section, which has no semicolon after it.
        if (i == code.size() || (code[i] == ';' && !quoted && brackets == 0)) {
            sections.push_back(parseSection(code.substr(start, i - start)));
            start = i + 1;
            continue;
        }
        char c = code[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\\')
            ++i;
        else if (!quoted && c == '[')
            ++brackets;
        else if (!quoted && c == ']' && brackets > 0)
            --brackets;
    }
    return sections;
}

// Rounds to `decimals` places on the digits the number shows (2.675 to 2.68).
double roundShown(double x, int decimals) {
    double p = std::pow(10.0, decimals);
    double scaled = x * p;
    // Many decimal halves are stored slightly low: 1.005 * 100 comes out just under 100.5 and
    // would round to 100. Adding a few units in the last place lifts it over the half, giving
    // 1.01. The addition takes the value's sign, so negative numbers round alike.
    scaled += std::copysign(std::fabs(scaled) * DBL_EPSILON * 4, scaled);
    return std::round(scaled) / p;
}

// Rounds before printing, because "%.*f" alone would decide a half by its binary value. With zero
// decimals the result has no point, which callers check for.
std::string fixed(double x, int decimals) {
    // A double has up to 309 digits before the point; snprintf cuts what goes beyond the buffer.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, roundShown(x, decimals));
    return buffer;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[std::size_t(i)];
        // A comma follows when the digits still to come form whole groups of three: in "1234567"
        // six are left after the 1 and three after the 4.
        int left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// Writes a date or time section. The serial is rounded before it is split into date and time, so a
// carry reaches each field: 23:59:59.7 shown in whole seconds becomes midnight of the next day
// instead of second 60.
std::string formatDate(const Section& section, double serial, bool date1904) {
    // Round to the smallest unit shown: fractions of seconds, else seconds.
    int fractionDigits = 0;
    bool hasTime = false;
    for (std::size_t i = 0; i < section.pieces.size(); ++i) {
        const auto& p = section.pieces[i];
        if (p.kind == Piece::Kind::Date &&
            (p.text[0] == 'h' || p.text[0] == 'n' || p.text[0] == 's' || p.text[0] == '['))
            hasTime = true;
        if (p.kind == Piece::Kind::Point) {
            int n = 0;
            while (i + 1 + std::size_t(n) < section.pieces.size() &&
                   section.pieces[i + 1 + std::size_t(n)].kind == Piece::Kind::Digit &&
                   section.pieces[i + 1 + std::size_t(n)].text == "0")
                ++n;
            // Capped at three, as the fraction is printed from whole milliseconds.
            fractionDigits = std::max(fractionDigits, std::min(n, 3));
        }
    }
    // A format with no time field skips the rounding, so a moment just before midnight is not
    // pushed into the next day here.
    if (hasTime) {
        // A serial counts days and a day has 86400 seconds; with two fraction digits the unit is a
        // hundredth of a second.
        double unit = std::pow(10.0, -fractionDigits) / 86400.0;
        serial = std::round(serial / unit) * unit;
    }
    auto date = dateFromSerial(serial, date1904);
    // A serial with no date, or a negative one, shows as ten '#' marks, as formatValue does when
    // no section fits.
    if (!date || serial < 0) return std::string(10, '#');
    TimeOfDay t = timeFromSerial(serial);
    // Minus one makes a zero-based index into dayNames, which starts with Sunday.
    int weekday = weekdayOfSerial(serial, date1904) - 1;
    auto two = [](int v) {
        char b[16];
        std::snprintf(b, sizeof b, "%02d", v);
        return std::string(b);
    };
    std::string out;
    for (std::size_t i = 0; i < section.pieces.size(); ++i) {
        const auto& p = section.pieces[i];
        const std::string& c = p.text;
        switch (p.kind) {
            case Piece::Kind::Date:
                if (c == "am/pm")
                    out += t.hour < 12 ? "AM" : "PM";
                else if (c == "a/p")
                    out += t.hour < 12 ? "a" : "p";
                else if (c == "A/P")
                    out += t.hour < 12 ? "A" : "P";
                else if (c[0] == '[') {
                    // Elapsed time counts the whole serial, days included, so 1.5 under "[h]"
                    // shows 36 and not 12.
                    double total = serial * 24;
                    if (c[1] == 'm') total *= 60;
                    if (c[1] == 's') total *= 3600;
                    // The small addition keeps a product that falls a hair short of a whole
                    // number, such as 35.999999999999, from being cut to 35.
                    auto whole = static_cast<long long>(std::floor(total + 1e-9));
                    std::string digits = std::to_string(whole);
                    // The text is "[h]" plus the letters typed, so the length less three is the
                    // minimum width: 5 under "[hh]" shows 05.
                    std::size_t width = c.size() - 3;
                    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
                    out += digits;
                } else if (c[0] == 'y')
                    out += c.size() <= 2 ? two(date->year % 100) : std::to_string(date->year);
                else if (c[0] == 'm') {
                    // One letter gives the plain number, two a padded one, three a short name and
                    // more the full name, except that five give only the initial.
                    if (c.size() == 1)
                        out += std::to_string(date->month);
                    else if (c.size() == 2)
                        out += two(date->month);
                    else if (c.size() == 3)
                        out += std::string(monthNames[date->month - 1]).substr(0, 3);
                    else if (c.size() == 5)
                        out += monthNames[date->month - 1][0];
                    else
                        out += monthNames[date->month - 1];
                } else if (c[0] == 'd') {
                    if (c.size() == 1)
                        out += std::to_string(date->day);
                    else if (c.size() == 2)
                        out += two(date->day);
                    else if (c.size() == 3)
                        out += std::string(dayNames[weekday]).substr(0, 3);
                    else
                        out += dayNames[weekday];
                } else if (c[0] == 'h') {
                    int h = t.hour;
                    // Hours 0 and 12 both show as 12 on this clock, and 15 shows as 3.
                    if (section.hasAmPm) h = h % 12 == 0 ? 12 : h % 12;
                    out += c.size() == 1 ? std::to_string(h) : two(h);
                } else if (c[0] == 'n')
                    out += c.size() == 1 ? std::to_string(t.minute) : two(t.minute);
                else if (c[0] == 's')
                    out += c.size() == 1 ? std::to_string(t.second) : two(t.second);
                break;
            // Writes the fraction of a second and moves i over the "0" pieces it uses, or the
            // Digit case would print them again. Padding to three digits puts tenths in b[0], so 7
            // ms reads "007". Placeholders past the third add nothing.
            case Piece::Kind::Point: {
                out += '.';
                char b[8];
                std::snprintf(b, sizeof b, "%03d", t.millisecond);
                int n = 0;
                while (i + 1 < section.pieces.size() &&
                       section.pieces[i + 1].kind == Piece::Kind::Digit &&
                       section.pieces[i + 1].text == "0") {
                    if (n < 3) out += b[n];
                    ++n;
                    ++i;
                }
                break;
            }
            // In a date these stand for themselves: the '/' of "d/m/yyyy" is a Slash piece and is
            // read as a fraction bar only in a number section.
            case Piece::Kind::Digit:
            case Piece::Kind::Literal:
            case Piece::Kind::Slash:
            case Piece::Kind::Comma:
            case Piece::Kind::Percent:
                out += c;
                break;
            default:
                break;
        }
    }
    return out;
}

// The best fraction n/d of x with d at most maxDenominator.
std::pair<long long, long long> bestFraction(double x, long long maxDenominator) {
    // Starts from the nearest whole number over 1, then tries each larger denominator with its
    // nearest numerator. For 0.33 and a limit of 9, 1/2 replaces 0/1, 1/3 replaces 1/2, and
    // nothing later comes closer.
    long long bestN = std::llround(x), bestD = 1;
    double bestError = std::fabs(x - double(bestN));
    for (long long d = 2; d <= maxDenominator && bestError > 1e-12; ++d) {
        long long n = std::llround(x * double(d));
        double error = std::fabs(x - double(n) / double(d));
        // The margin stops rounding noise from replacing a fraction by a multiple of itself, such
        // as 1/3 by 2/6.
        if (error < bestError - 1e-15) {
            bestError = error;
            bestN = n;
            bestD = d;
        }
    }
    return {bestN, bestD};
}

// '0' pads with a zero, '?' with a space and '#' with nothing, so 7 under "000" gives "007".
// Digits wider than the pattern come back whole, so a narrow pattern never cuts a number.
std::string placeholders(const std::string& digits, const std::string& pattern, bool leftAlign) {
    // Pads digits to the pattern's width with what its placeholders show.
    std::string out = digits;
    if (out.size() >= pattern.size()) return out;
    std::string pad;
    std::size_t missing = pattern.size() - out.size();
    for (std::size_t i = 0; i < missing; ++i) {
        // The unfilled places are the first ones of the pattern when digits sit at the right, and
        // the last ones when they sit at the left, as a denominator does.
        char p = leftAlign ? pattern[out.size() + i] : pattern[i];
        if (p == '0')
            pad += '0';
        else if (p == '?')
            pad += ' ';
    }
    return leftAlign ? out + pad : pad + out;
}

// Shows x as a fraction, working outward from the slash to find numerator, denominator and an
// optional whole part. The search for the slash has no end test, so the section must contain one;
// formatNumberSection checks this before the call.
std::string formatFraction(const Section& section, double x) {
    const auto& ps = section.pieces;
    std::size_t slash = 0;
    while (ps[slash].kind != Piece::Kind::Slash) ++slash;
    std::size_t numStart = slash;
    while (numStart > 0 && ps[numStart - 1].kind == Piece::Kind::Digit) --numStart;
    std::string numPattern, denPattern, intPattern;
    for (std::size_t i = numStart; i < slash; ++i) numPattern += ps[i].text;
    std::size_t denEnd = slash + 1;
    long long fixedDenominator = 0;
    if (denEnd < ps.size() && ps[denEnd].kind == Piece::Kind::Literal &&
        std::isdigit(static_cast<unsigned char>(ps[denEnd].text[0]))) {
        fixedDenominator = std::atoll(ps[denEnd].text.c_str());
        ++denEnd;
    } else {
        while (denEnd < ps.size() && ps[denEnd].kind == Piece::Kind::Digit)
            denPattern += ps[denEnd++].text;
    }
    std::size_t intEnd = numStart;
    while (intEnd > 0 && ps[intEnd - 1].kind == Piece::Kind::Literal) --intEnd;
    for (std::size_t i = 0; i < intEnd; ++i)
        if (ps[i].kind == Piece::Kind::Digit) intPattern += ps[i].text;
    bool hasInteger = !intPattern.empty();
    // Without a whole part the fraction carries everything: 1.5 under "?/?" shows 3/2.
    double whole = hasInteger ? std::floor(x) : 0;
    double fraction = x - whole;
    long long maxDen = 1;
    for (std::size_t i = 0; i < denPattern.size(); ++i) maxDen *= 10;
    auto [n, d] = fixedDenominator ? std::pair{std::llround(fraction * double(fixedDenominator)),
                                               fixedDenominator}
                                   : bestFraction(fraction, std::max(1LL, maxDen - 1));
    // Rounding can fill the fraction up: 2.99 under "# ?/?" comes out as 2 and 1/1, which must
    // show as 3.
    if (n == d && hasInteger) {
        whole += 1;
        n = 0;
    }
    std::string out;
    bool intWritten = false;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const auto& p = ps[i];
        if (i < intEnd) {
            if (p.kind == Piece::Kind::Digit) {
                if (!intWritten) {
                    // A zero whole part is left to its placeholders, so 0.5 under "# ?/?" shows no
                    // 0 before 1/2. When the fraction is zero too, a 0 is needed or nothing would
                    // show.
                    std::string digits = whole == 0 ? "" : fixed(whole, 0);
                    if (digits.empty() && n == 0) digits = "0";
                    out += placeholders(digits, intPattern, false);
                    intWritten = true;
                }
            } else {
                out += p.text;
            }
        } else if (i < numStart) {
            // With no fraction to show, the gap becomes spaces of the same length, which keeps
            // whole numbers in line with those that have a fraction.
            if (n != 0 || !hasInteger)
                out += p.text;
            else
                out += std::string(p.text.size(), ' ');
        } else if (i == numStart) {
            if (n == 0 && hasInteger) {
                // Blanks the numerator, the slash and the denominator at the width of their
                // patterns.
                out += std::string(
                    numPattern.size() + 1 +
                        (fixedDenominator ? std::to_string(d).size() : denPattern.size()),
                    ' ');
            } else {
                out += placeholders(std::to_string(n), numPattern, false) + "/" +
                       (fixedDenominator ? std::to_string(d)
                                         : placeholders(std::to_string(d), denPattern, true));
            }
            // Moves to the last piece of the denominator; the loop's own step then goes past it.
            i = denEnd - 1;
        } else {
            out += p.text;
        }
    }
    return out;
}

// Writes a section that holds no date field. It scales x, sorts the placeholders into integer,
// decimal and exponent patterns, turns x into digit strings, fits these to the patterns, and then
// walks the pieces to put each field in place.
std::string formatNumberSection(const Section& section, double x) {
    const auto& ps = section.pieces;
    bool hasDigits = false, hasSlash = false, scientific = false;
    for (const auto& p : ps) {
        if (p.kind == Piece::Kind::Digit) hasDigits = true;
        if (p.kind == Piece::Kind::Slash) hasSlash = true;
        if (p.kind == Piece::Kind::Exponent) scientific = true;
        // Applied once for each percent sign and before the fraction branch, so 0.5 becomes 50
        // under "0%".
        if (p.kind == Piece::Kind::Percent) x *= 100;
    }
    if (hasSlash && hasDigits) return formatFraction(section, x);

    // Placeholders before the point (or exponent), after it, and of the exponent.
    std::string intPattern, decPattern, expPattern;
    bool grouping = false, afterPoint = false, afterExponent = false;
    int scale = 0;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const auto& p = ps[i];
        // For "0.00E+00" the three patterns come out as "0", "00" and "00".
        if (p.kind == Piece::Kind::Digit) {
            (afterExponent ? expPattern : afterPoint ? decPattern : intPattern) += p.text;
        } else if (p.kind == Piece::Kind::Point && !afterExponent) {
            afterPoint = true;
        } else if (p.kind == Piece::Kind::Exponent) {
            afterExponent = true;
        } else if (p.kind == Piece::Kind::Comma && !afterExponent) {
            // Between digits it groups thousands; after the last it divides by 1000.
            bool digitAfter = false;
            // Looks past further commas to the next other piece. In "#,##0" that is a digit, so
            // thousands are grouped; in "0.0,," there is none, so both commas scale and 1500000
            // shows as 1.5.
            for (std::size_t j = i + 1; j < ps.size(); ++j) {
                if (ps[j].kind == Piece::Kind::Digit) {
                    digitAfter = true;
                    break;
                }
                if (ps[j].kind != Piece::Kind::Comma) break;
            }
            if (digitAfter && !afterPoint && !intPattern.empty())
                grouping = true;
            else if (!digitAfter && !(intPattern.empty() && decPattern.empty()))
                ++scale;
        }
    }
    for (int i = 0; i < scale; ++i) x /= 1000;
    int decimals = int(decPattern.size());

    std::string intDigits, decDigits, exponentMark, exponentDigits;
    if (scientific) {
        // "##0.0E+0" keeps exponents to multiples of three; "00.0E+0" shows
        // two integer digits.
        int exponent = x == 0 ? 0 : int(std::floor(std::log10(x)));
        int intWidth = std::max<int>(1, int(intPattern.size()));
        bool engineering = intPattern.size() > 1 && intPattern.front() == '#';
        // For 12345 the exponent is 4. Under "##0.0E+0" it drops to 3, the multiple of three
        // below, giving 12.3E+3. Using floor keeps this right for small numbers: 0.012 has
        // exponent -2, which goes to -3 and gives 12.0E-3, where truncation would give 0.
        int step = engineering ? intWidth : 1;
        if (engineering)
            exponent = int(std::floor(double(exponent) / step)) * step;
        else
            exponent -= intWidth - 1;
        std::string m = fixed(x == 0 ? 0 : x / std::pow(10.0, exponent), decimals);
        // Rounding can carry into an extra digit: 9.99 under "0.0E+0" prints as 10.0. The exponent
        // then goes up a step and the mantissa is worked out again as 1.0.
        if (x != 0 && std::atof(m.c_str()) >= std::pow(10.0, intWidth)) {
            exponent += step;
            m = fixed(x / std::pow(10.0, exponent), decimals);
        }
        auto point = m.find('.');
        intDigits = m.substr(0, point);
        if (point != std::string::npos) decDigits = m.substr(point + 1);
        std::string e = std::to_string(std::abs(exponent));
        std::size_t width = std::max<std::size_t>(1, expPattern.size());
        if (e.size() < width) e.insert(0, width - e.size(), '0');
        // "E+" shows a plus for exponents of zero and above, while "E-" shows a sign only for
        // negative ones.
        bool plus = false;
        for (const auto& p : ps)
            if (p.kind == Piece::Kind::Exponent) plus = p.text == "E+";
        exponentMark = std::string("E") + (exponent < 0 ? "-" : plus ? "+" : "");
        exponentDigits = e;
    } else {
        std::string m = fixed(x, decimals);
        auto point = m.find('.');
        intDigits = m.substr(0, point);
        if (point != std::string::npos) decDigits = m.substr(point + 1);
    }
    // Dropping a lone zero lets the placeholders decide whether it shows: 0.5 is ".50" under
    // "#.00", while "0.00" pads the zero back in.
    if (intDigits == "0") intDigits.clear();
    std::string intField = placeholders(intDigits, intPattern, false);
    if (grouping) {
        // Leading spaces from '?' placeholders are set aside, or they would be counted as digits
        // and draw commas.
        std::size_t firstDigit = intField.find_first_not_of(' ');
        if (firstDigit != std::string::npos)
            intField = intField.substr(0, firstDigit) + groupThousands(intField.substr(firstDigit));
    }
    // Decimal places: '#' drops trailing zeros, '?' turns them into spaces.
    std::string decField;
    // The last place that must show, because its digit is not zero or its placeholder is '0'; all
    // places before it are kept as well. For 1.5 under "0.0?#" this is the first decimal, so the
    // '?' gives a space and the '#' nothing.
    int lastKept = -1;
    for (int i = 0; i < decimals; ++i)
        if (decDigits[std::size_t(i)] != '0' || decPattern[std::size_t(i)] == '0') lastKept = i;
    for (int i = 0; i < decimals; ++i) {
        if (i <= lastKept)
            decField += decDigits[std::size_t(i)];
        else if (decPattern[std::size_t(i)] == '?')
            decField += ' ';
    }

    std::string out;
    // Each field is written whole at the first of its placeholders, and these flags keep the later
    // ones from writing it again.
    bool intWritten = false, decWritten = false, expWritten = false;
    afterPoint = afterExponent = false;
    for (const auto& p : ps) {
        switch (p.kind) {
            case Piece::Kind::Digit:
                if (afterExponent) {
                    if (!expWritten) out += exponentDigits;
                    expWritten = true;
                } else if (afterPoint) {
                    if (!decWritten) out += decField;
                    decWritten = true;
                } else if (!intWritten) {
                    out += intField;
                    intWritten = true;
                }
                break;
            case Piece::Kind::Point:
                if (!afterExponent) {
                    // A code that opens with the point has no integer placeholder, yet the integer
                    // digits must not be lost: 12.5 under ".00" shows 12.50.
                    if (!intWritten) {
                        out += intField;
                        intWritten = true;
                    }
                    out += '.';
                    afterPoint = true;
                }
                break;
            case Piece::Kind::Exponent:
                // The mantissa has to stand before the mark even when no placeholder has written
                // it, as with "E+00", where 1234 shows as 1E+03.
                if (!intWritten) out += intField;
                if (afterPoint && !decWritten) out += decField;
                intWritten = decWritten = true;
                out += exponentMark;
                afterExponent = true;
                break;
            case Piece::Kind::General:
                // General within a longer code, such as General "kg", sets its own precision; x
                // already carries any percent or comma scaling.
                out += formatGeneral(x);
                break;
            // Commas have had their effect above, as grouping or scaling, and do not show
            // themselves.
            case Piece::Kind::Comma:
                break;
            case Piece::Kind::Date:
            case Piece::Kind::Text:
                break;
            default:
                out += p.text;
                break;
        }
    }
    return out;
}

// Picks the section for x and sets negate when the caller must add the minus. Without conditions
// the sections serve positive, negative and zero values in that order, and a section meant for
// negatives gets no minus, because its own text marks the sign.
const Section* sectionFor(const std::vector<Section>& sections, double x, bool& negate) {
    negate = false;
    bool conditional = false;
    for (const auto& s : sections)
        if (s.condition) conditional = true;
    if (conditional) {
        // A fourth section is for text, so at most three compete for a number.
        std::size_t numeric = std::min<std::size_t>(sections.size(), 3);
        for (std::size_t i = 0; i < numeric; ++i) {
            const auto& s = sections[i];
            if (s.condition && s.condition->holds(x)) {
                // A '<' test against zero or less is treated as a section for negatives, so
                // "[<0](0);0" shows -5 as (5). Under "[<100]0" the minus is still added.
                negate = x < 0 && !(s.condition->op[0] == '<' && s.condition->operand <= 0);
                return &s;
            }
            if (!s.condition) {
                // A section without a condition takes what the earlier ones refused; only in first
                // place does it have the minus added.
                negate = x < 0 && i == 0;
                return &s;
            }
        }
        // No section accepts x, which formatValue shows as '#' marks.
        return nullptr;
    }
    // A lone section serves every number and has the minus added. With two sections, zero goes to
    // the first.
    if (sections.size() == 1 || (x > 0) || (x == 0 && sections.size() < 3)) {
        negate = x < 0;
        return &sections[0];
    }
    if (x < 0) return &sections[1];
    return &sections[2];
}

}  // namespace

// Shows a number in at most generalWidth characters, sign included. It uses plain digits while
// they fit and keep as many significant digits as scientific notation would, and scientific
// notation otherwise.
std::string formatGeneral(double x) {
    if (x == 0) return "0";
    if (!std::isfinite(x)) return "#NUM!";
    bool negative = x < 0;
    double a = std::fabs(x);
    int width = generalWidth - (negative ? 1 : 0);
    int exponent = int(std::floor(std::log10(a)));
    int expDigits = std::abs(exponent) >= 100 ? 3 : 2;
    // Two places go to the first digit and the point, two to 'E' and its sign, and the rest of the
    // exponent to its digits. A width of 11 leaves 11 - 2 - 2 - 2 + 1 = 6 significant digits, as
    // in 1.23457E+15.
    int scientificDigits = width - 2 - 2 - expDigits + 1;  // significant digits shown
    bool scientific = exponent >= width;
    if (!scientific && exponent < 0) {
        int decimals = width - 2;
        // Zeros after the point use up places. At width 11 there are 9 decimals: 0.0001234 has
        // exponent -4 and room for 6 significant digits, so it stays plain, while 0.00001234 has
        // room for 5 and becomes 1.234E-05.
        int significant = decimals + exponent + 1;
        scientific = significant < scientificDigits;
    }
    std::string out;
    if (!scientific) {
        int intDigits = std::max(1, exponent + 1);
        int decimals = std::max(0, width - intDigits - 1);
        out = fixed(a, decimals);
        // Zeros are trimmed only behind a point; those of 1200 belong to the number.
        if (out.find('.') != std::string::npos) {
            while (out.back() == '0') out.pop_back();
            if (out.back() == '.') out.pop_back();
        }
        // Rounding can add a digit: 99999999999.9 turns into 100000000000, which is 12 characters
        // wide, and so shows as 1E+11.
        if (int(out.size()) > width) scientific = true;
    }
    if (scientific) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*E", std::max(0, scientificDigits - 1), a);
        std::string s = buffer;
        auto e = s.find('E');
        std::string mantissa = s.substr(0, e), exp = s.substr(e + 1);
        if (mantissa.find('.') != std::string::npos) {
            while (mantissa.back() == '0') mantissa.pop_back();
            if (mantissa.back() == '.') mantissa.pop_back();
        }
        char sign = exp[0];
        std::string digits = exp.substr(1);
        while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
        out = mantissa + "E" + sign + digits;
    }
    return negative ? "-" + out : out;
}

// One section with a date or time field is enough. Letters in quotes do not count, since they
// parse as literals.
bool isDateFormat(std::string_view code) {
    for (const auto& s : parseSections(code))
        if (s.isDate) return true;
    return false;
}

// The order of the type tests matters: value.number() is read only after empty, error, boolean and
// text values have returned. A color is set only once a parsed section is applied.
FormattedText formatValue(const Scalar& value, std::string_view code, bool date1904) {
    FormattedText out;
    if (value.isEmpty()) return out;
    if (value.isError() || value.isBoolean()) {
        out.text = value.toText();
        return out;
    }
    // The length test is needed because the prefix alone would also match a longer code such as
    // General "kg", which has to be parsed.
    if (code.empty() || (startsWithFolded(code, "general") && code.size() == 7)) {
        out.text = value.isNumber() ? formatGeneral(value.number()) : value.text();
        return out;
    }
    auto sections = parseSections(code);
    if (value.isText()) {
        // Text uses the fourth section, or a lone section that contains '@'; otherwise it shows
        // unchanged. An empty fourth section, as in "0;0;0;", hides it.
        const Section* s = sections.size() >= 4                          ? &sections[3]
                           : sections.size() == 1 && sections[0].hasText ? &sections[0]
                                                                         : nullptr;
        if (!s) {
            out.text = value.text();
            return out;
        }
        out.color = s->color;
        // Digit placeholders and other pieces show nothing for a text.
        for (const auto& p : s->pieces) {
            if (p.kind == Piece::Kind::Text)
                out.text += value.text();
            else if (p.kind == Piece::Kind::Literal)
                out.text += p.text;
        }
        return out;
    }
    double x = value.number();
    bool negate = false;
    const Section* s = sectionFor(sections, x, negate);
    if (!s) {
        out.text = std::string(10, '#');
        return out;
    }
    out.color = s->color;
    // A date section gets x with its sign, as formatDate handles negative serials itself, and
    // negate is not used.
    if (s->isDate) {
        out.text = formatDate(*s, x, date1904);
        return out;
    }
    bool hasNumber = false;
    // A section of literals alone takes no minus: under "low" in quotes, -3 shows as low.
    for (const auto& p : s->pieces)
        if (p.kind == Piece::Kind::Digit || p.kind == Piece::Kind::General) hasNumber = true;
    std::string text = formatNumberSection(*s, std::fabs(x));
    // A negative number that rounds to zero shows no sign.
    bool allZero = text.find_first_of("123456789") == std::string::npos;
    // So -0.001 under "0.00" shows 0.00 and not -0.00.
    out.text = (negate && hasNumber && !allZero ? "-" : "") + text;
    return out;
}

}  // namespace spreadsheet::calc
