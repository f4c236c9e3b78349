/*
 * Rewrites formula text as if its cell had moved by some rows and columns: relative A1 references
 * shift, parts marked with $ stay, and the rest is copied unchanged. shiftFormula scans from left
 * to right, jumping over quoted text and brackets and cutting out tokens. parseRefToken decides
 * whether a token has the form of a reference, and appendMoved writes it shifted or reports that
 * it left the grid, which becomes #REF!.
 */
#include "spreadsheet/xlsx/formula_shift.h"

#include "spreadsheet/address.h"

namespace spreadsheet::xlsx {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isTokenChar(char c) {
    // Bytes from 0x80 up belong to non-ASCII characters in names; without them a name such as éA1
    // would be split and its A1 shifted.
    return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '$' || c == '\\' || c == '?' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// A token split into its column and row parts; either may be absent.
struct RefToken {
    bool columnAbsolute = false, rowAbsolute = false;
    int column = 0, row = 0;
};

// Needs a fresh RefToken, since fields are set but not cleared beforehand. "$AB$12" gives column
// 28 and row 12, both absolute. A bare "5" passes as a row, which the caller moves only in a
// range.
bool parseRefToken(std::string_view t, RefToken& ref) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '$') {
        ref.columnAbsolute = true;
        ++i;
    }
    std::size_t letters = i;
    while (i < t.size() && isLetter(t[i])) ++i;
    if (i - letters > 3) return false;
    if (i > letters) {
        ref.column = columnNumber(t.substr(letters, i - letters));
        if (ref.column == 0) return false;
    } else if (ref.columnAbsolute) {
        // "$5" is an absolute row.
        ref.columnAbsolute = false;
        ref.rowAbsolute = true;
    }
    if (i < t.size() && t[i] == '$') {
        if (ref.rowAbsolute || ref.column == 0) return false;
        ref.rowAbsolute = true;
        ++i;
    }
    std::size_t digits = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    // The whole token must be used up, and the limit of 7 digits keeps stoi from overflowing.
    if (i != t.size() || i - digits > 7) return false;
    if (i > digits) {
        ref.row = std::stoi(std::string(t.substr(digits, i - digits)));
        if (ref.row < 1 || ref.row > maxRows) return false;
    } else if (ref.rowAbsolute) {
        return false;
    }
    return ref.column != 0 || ref.row != 0;
}

// Appends the moved token; false when it leaves the grid.
bool appendMoved(std::string& out, RefToken ref, int rows, int columns) {
    // Both parts are checked before anything is written, so a false result leaves out unchanged
    // for the caller's #REF!. A1 moved by 2 rows and 1 column gives B3, and $A1 gives $A3.
    if (ref.column) {
        if (!ref.columnAbsolute) ref.column += columns;
        if (ref.column < 1 || ref.column > maxColumns) return false;
    }
    if (ref.row) {
        if (!ref.rowAbsolute) ref.row += rows;
        if (ref.row < 1 || ref.row > maxRows) return false;
    }
    if (ref.column) {
        if (ref.columnAbsolute) out += '$';
        out += columnLetters(ref.column);
    }
    if (ref.row) {
        if (ref.rowAbsolute) out += '$';
        out += std::to_string(ref.row);
    }
    return true;
}

std::size_t skipQuoted(std::string_view f, std::size_t i, char quote) {
    // A doubled quote is an escaped one and does not end the text; unclosed text runs to the end
    // of the formula.
    ++i;
    while (i < f.size()) {
        if (f[i] == quote) {
            if (i + 1 < f.size() && f[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

std::size_t skipBrackets(std::string_view f, std::size_t i) {
    // Depth is counted because structured references nest, as in T[[#All],[x]].
    int depth = 0;
    while (i < f.size()) {
        if (f[i] == '[') ++depth;
        if (f[i] == ']' && --depth == 0) return i + 1;
        ++i;
    }
    return i;
}

std::size_t tokenEnd(std::string_view f, std::size_t i) {
    while (i < f.size() && isTokenChar(f[i])) ++i;
    return i;
}

}  // namespace

std::string shiftFormula(std::string_view f, int rows, int columns) {
    std::string out;
    out.reserve(f.size() + 8);
    std::size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        if (c == '"' || c == '\'') {
            std::size_t end = skipQuoted(f, i, c);
            out.append(f.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '[') {
            std::size_t end = skipBrackets(f, i);
            out.append(f.substr(i, end - i));
            i = end;
            continue;
        }
        if (!isTokenChar(c)) {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = tokenEnd(f, i);
        std::string_view token = f.substr(i, end - i);
        char next = end < f.size() ? f[end] : '\0';
        RefToken ref;
        // LOG10( is a function, Q1! a sheet and T1[ a table, though each name has the form of a
        // cell.
        bool isRef = next != '(' && next != '!' && next != '[' && parseRefToken(token, ref);
        if (isRef && (ref.column == 0 || ref.row == 0)) {
            // A whole column or row stands only in a range ("A:C", "3:4").
            RefToken other;
            std::size_t otherEnd = end + 1 < f.size() ? tokenEnd(f, end + 1) : end;
            bool range = next == ':' && otherEnd > end + 1 &&
                         parseRefToken(f.substr(end + 1, otherEnd - end - 1), other) &&
                         (other.column == 0) == (ref.column == 0) &&
                         (other.row == 0) == (ref.row == 0);
            if (!range) {
                out.append(token);
                i = end;
                continue;
            }
            // Built aside so that a failing second end leaves no half range in out. The comma
            // expression adds the colon and keeps the condition true. A:C moved by one column
            // gives B:D.
            std::string moved;
            if (appendMoved(moved, ref, rows, columns) && (moved += ':', true) &&
                appendMoved(moved, other, rows, columns))
                out += moved;
            else
                out += "#REF!";
            i = otherEnd;
            continue;
        }
        if (isRef) {
            if (!appendMoved(out, ref, rows, columns)) out += "#REF!";
        } else {
            out.append(token);
        }
        i = end;
    }
    return out;
}

}  // namespace spreadsheet::xlsx
