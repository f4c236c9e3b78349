/*
 * Finds A1 references in formula text and converts formulas between A1 and R1C1 notation. Scanning
 * works in layers: scanReferences walks the text, steps over string literals and names and splits
 * off a sheet part, readRange decides whether a reference follows, and readPoint reads one
 * endpoint of it. toR1C1 builds on that scan and rewrites the spans it reports, while fromR1C1 has
 * a small scanner of its own. Both conversions copy the text between references unchanged and
 * return a text without a leading "=" as it is.
 */
#include "spreadsheet/detail/formula_refs.h"

#include <cctype>

namespace spreadsheet::detail {

namespace {

// Bytes from 0x80 up count as name characters, so the letters of a UTF-8 name stay together. The
// cast is needed because std::isalnum is undefined for negative values.
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '\\' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// One A1 endpoint at text[i]: "$A$1", "A1", "A", "1" (kinds as flags).
struct Point {
    // Rows and columns count from 1; 0 means the endpoint has no such part, as the row in "A" or
    // the column in "1".
    int row = 0, column = 0;
    bool rowAbsolute = false, columnAbsolute = false;
    // Index just past the last character that was read.
    std::size_t end = 0;
};

// Reads an optional "$", up to three letters, another optional "$" and up to seven digits, and
// needs at least a row or a column. What follows the endpoint is not judged here; readRange does
// that. When this returns false, p may be partly filled.
bool readPoint(std::string_view text, std::size_t i, Point& p) {
    std::size_t k = i;
    if (k < text.size() && text[k] == '$') {
        p.columnAbsolute = true;
        ++k;
    }
    std::size_t letters = k;
    while (k < text.size() && std::isalpha(static_cast<unsigned char>(text[k]))) ++k;
    if (k - letters > 3) return false;
    if (k > letters) {
        p.column = columnNumber(text.substr(letters, k - letters));
        if (!p.column) return false;
    } else {
        // With no letters the "$" already read belongs to the row, as in "$1".
        p.rowAbsolute = p.columnAbsolute;
        p.columnAbsolute = false;
    }
    if (k < text.size() && text[k] == '$' && p.column) {
        p.rowAbsolute = true;
        ++k;
    }
    std::size_t digits = k;
    while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
    // Seven digits at most also keeps std::stoi below from overflowing.
    if (k - digits > 7) return false;
    if (k > digits) {
        int row = std::stoi(std::string(text.substr(digits, k - digits)));
        if (row < 1 || row > maxRows) return false;
        p.row = row;
    }
    if (!p.row && !p.column) return false;
    p.end = k;
    return true;
}

// A reference starting at i (after any sheet part); end of it in `end`.
bool readRange(std::string_view text, std::size_t i, Rect& rect, std::size_t& end) {
    Point a;
    if (!readPoint(text, i, a)) return false;
    // A single cell is treated as a range whose two ends are equal.
    Point b = a;
    bool range = false;
    if (a.end < text.size() && text[a.end] == ':') {
        Point second;
        // When the text after the colon is no endpoint, as in "A1:Total", the reference ends
        // before the colon and stays the single cell A1.
        if (readPoint(text, a.end + 1, second)) {
            b = second;
            range = true;
        }
    }
    std::size_t stop = range ? b.end : a.end;
    // The match must end where the word ends. "LOG10(" would otherwise read as column LOG, row 10,
    // and a sheet called Q1 in "Q1!A1" as a cell.
    if (stop < text.size() && (isNameChar(text[stop]) || text[stop] == '(' || text[stop] == '!'))
        return false;
    bool aCell = a.row && a.column, bCell = b.row && b.column;
    if (aCell && bCell) {
        // The corners are put in order, so "C3:A1" gives the same rectangle as "A1:C3".
        rect = {std::min(a.row, b.row), std::min(a.column, b.column), std::max(a.row, b.row),
                std::max(a.column, b.column)};
    } else if (range && !a.row && !b.row) {
        // Whole columns such as "B:D" cover all rows. The range flag is required because a lone
        // "B" is a name.
        rect = {1, std::min(a.column, b.column), maxRows, std::max(a.column, b.column)};
    } else if (range && !a.column && !b.column) {
        rect = {std::min(a.row, b.row), 1, std::max(a.row, b.row), maxColumns};
    } else {
        // Mixed ends such as "A1:B", and a lone letter or number, are not references.
        return false;
    }
    end = stop;
    return true;
}

}  // namespace

// The results come in text order and do not overlap, which toR1C1 depends on when it copies the
// text between them.
std::vector<FormulaRef> scanReferences(std::string_view text) {
    std::vector<FormulaRef> refs;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"') {
                    // A doubled quote stands for one quote inside the literal and does not end it.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            ++i;
            continue;
        }
        // In the middle of a name no reference can begin.
        if (i > 0 && isNameChar(text[i - 1])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        std::string sheet;
        std::size_t at = i;
        if (c == '\'') {
            std::size_t k = i + 1;
            std::string name;
            bool closed = false;
            for (; k < text.size(); ++k) {
                if (text[k] == '\'') {
                    // A doubled apostrophe is part of the name: 'It''s'!A1 names the sheet It's.
                    if (k + 1 < text.size() && text[k + 1] == '\'') {
                        name += '\'';
                        ++k;
                        continue;
                    }
                    closed = true;
                    break;
                }
                name += text[k];
            }
            if (closed && k + 1 < text.size() && text[k + 1] == '!') {
                sheet = name;
                at = k + 2;
            } else {
                // A quoted part without a "!" after it is no sheet name and is skipped whole.
                i = k + 1;
                continue;
            }
        } else if (isNameChar(c) || c == '$') {
            std::size_t k = i;
            while (k < text.size() && isNameChar(text[k])) ++k;
            if (k < text.size() && text[k] == '!' && k > i) {
                sheet = std::string(text.substr(i, k - i));
                at = k + 1;
            }
        } else {
            ++i;
            continue;
        }
        Rect rect;
        std::size_t end = 0;
        if (readRange(text, at, rect, end)) {
            // The span begins at the sheet part, not at the cell.
            refs.push_back({start, end, sheet, rect});
            i = end;
            continue;
        }
        // Not a reference: skip the whole name.
        std::size_t k = at == i ? i + 1 : at;
        while (k < text.size() && isNameChar(text[k])) ++k;
        // k lies past the starting position in both cases, so the loop moves on.
        i = k;
    }
    return refs;
}

std::string toR1C1(std::string_view formula, CellRef at) {
    if (formula.empty() || formula.front() != '=') return std::string(formula);
    std::string out;
    std::size_t last = 0;
    for (const FormulaRef& ref : scanReferences(formula)) {
        out += formula.substr(last, ref.begin - last);
        std::string_view refText = formula.substr(ref.begin, ref.end - ref.begin);
        // The last "!" is the separator, since a quoted sheet name may contain one itself.
        auto bang = refText.rfind('!');
        if (bang != std::string_view::npos) out += refText.substr(0, bang + 1);
        std::string_view body = bang == std::string_view::npos ? refText : refText.substr(bang + 1);
        // Rebuild each endpoint with its own absolute marks.
        auto endpoint = [&](std::string_view part) {
            Point p;
            // The endpoint is read again because the rectangle has lost the "$" marks and the
            // order in which the corners were written. The result needs no test, as scanReferences
            // accepted this same text.
            readPoint(part, 0, p);
            std::string s;
            // Seen from B2, "$A1" becomes "R[-1]C1": row 1 - 2 = -1 is relative and column 1
            // absolute. A relative part with offset 0 is written as a bare "R" or "C".
            if (p.row) {
                s += "R";
                if (p.rowAbsolute)
                    s += std::to_string(p.row);
                else if (p.row != at.row)
                    s += "[" + std::to_string(p.row - at.row) + "]";
            }
            if (p.column) {
                s += "C";
                if (p.columnAbsolute)
                    s += std::to_string(p.column);
                else if (p.column != at.column)
                    s += "[" + std::to_string(p.column - at.column) + "]";
            }
            return s;
        };
        auto colon = body.find(':');
        out += endpoint(body.substr(0, colon));
        if (colon != std::string_view::npos) out += ":" + endpoint(body.substr(colon + 1));
        last = ref.end;
    }
    out += formula.substr(last);
    return out;
}

std::string fromR1C1(std::string_view formula, CellRef at) {
    if (formula.empty() || formula.front() != '=') return std::string(formula);
    std::string out;
    std::size_t i = 0;
    // Reads what follows an R or C and moves k past it: "[n]" is an offset from base, plain digits
    // are absolute, and nothing at all means base itself.
    auto readPart = [&](std::size_t& k, int base, int& value, bool& absolute) {
        absolute = false;
        value = base;
        if (k < formula.size() && formula[k] == '[') {
            std::size_t close = formula.find(']', k);
            if (close == std::string_view::npos) return false;
            // An empty or non-numeric bracket makes std::stoi throw; the text is then left
            // unconverted.
            try {
                value = base + std::stoi(std::string(formula.substr(k + 1, close - k - 1)));
            } catch (...) {
                return false;
            }
            k = close + 1;
        } else if (k < formula.size() && std::isdigit(static_cast<unsigned char>(formula[k]))) {
            std::size_t d = k;
            while (k < formula.size() && std::isdigit(static_cast<unsigned char>(formula[k]))) ++k;
            value = std::stoi(std::string(formula.substr(d, k - d)));
            absolute = true;
        }
        return true;
    };
    while (i < formula.size()) {
        char c = formula[i];
        if (c == '"') {
            // A doubled quote inside a literal simply reads as two literals side by side, which
            // copies to the same text.
            std::size_t k = i + 1;
            while (k < formula.size() && formula[k] != '"') ++k;
            out += formula.substr(i, k - i + 1);
            i = k + 1;
            continue;
        }
        bool boundary = i == 0 || !isNameChar(formula[i - 1]);
        if (boundary && (c == 'R' || c == 'r')) {
            std::size_t k = i + 1;
            int row = 0, column = 0;
            bool rowAbs = false, colAbs = false;
            if (readPart(k, at.row, row, rowAbs) && k < formula.size() &&
                (formula[k] == 'C' || formula[k] == 'c')) {
                ++k;
                // The match must end at a word end and lie on the sheet. Seen from row 1, "R[-1]C"
                // would be row 0, so it is copied as it stands.
                if (readPart(k, at.column, column, colAbs) &&
                    (k >= formula.size() || !isNameChar(formula[k])) && row >= 1 &&
                    row <= maxRows && column >= 1 && column <= maxColumns) {
                    // Seen from B2, "R[-1]C1" gives row 1 relative and column 1 absolute, hence
                    // "$A1".
                    out += (colAbs ? "$" : "") + columnLetters(column) + (rowAbs ? "$" : "") +
                           std::to_string(row);
                    i = k;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace spreadsheet::detail
