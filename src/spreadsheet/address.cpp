/*
 * Turns address text into rectangles of cells and back. parseReference strips a leading "=" and
 * the sheet name and splits the rest at commas; parseArea splits each part at its colon, has
 * parseEndpoint read the ends and orders them into a rectangle. One bad part makes the whole text
 * fail, so callers never get half a reference. Formatting runs the other way, with formatAreas
 * joining what formatRect writes. Rows and columns count from 1, which leaves 0 free to mean "not
 * given" or "not a column".
 */
#include "spreadsheet/address.h"

#include <algorithm>
#include <cctype>

namespace spreadsheet {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One end of an A1 area: a cell, a column only, or a row only.
struct Endpoint {
    int row = 0;     // 0 when only a column was given
    int column = 0;  // 0 when only a row was given
};

// Reads one end from left to right: optional "$", letters, optional "$", digits. Either letters or
// digits may be missing, but not both, and the whole text must be used up.
std::optional<Endpoint> parseEndpoint(std::string_view text) {
    std::size_t i = 0;
    Endpoint end;
    if (i < text.size() && text[i] == '$') ++i;
    std::size_t lettersStart = i;
    while (i < text.size() && isLetter(text[i])) ++i;
    if (i > lettersStart) {
        if (i - lettersStart > 3) return std::nullopt;
        end.column = columnNumber(text.substr(lettersStart, i - lettersStart));
        if (end.column == 0) return std::nullopt;
        if (i < text.size() && text[i] == '$') ++i;
    } else if (lettersStart > 0 && i == lettersStart) {
        // "$5": a row with its absolute mark.
    }
    std::size_t digitsStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    // Anything left over, as in "A1B" or a second colon in "A1:B2:C3", refuses the text.
    if (i != text.size()) return std::nullopt;
    if (i > digitsStart) {
        // Seven digits are enough for the last row, 1048576, and keep the sum below far from
        // overflowing an int. Leading zeros count towards the seven.
        if (i - digitsStart > 7) return std::nullopt;
        int row = 0;
        for (std::size_t k = digitsStart; k < i; ++k) row = row * 10 + (text[k] - '0');
        if (row < 1 || row > maxRows) return std::nullopt;
        end.row = row;
    }
    if (end.row == 0 && end.column == 0) return std::nullopt;
    return end;
}

std::optional<Rect> parseArea(std::string_view text) {
    std::size_t colon = text.find(':');
    std::string_view first = text.substr(0, colon);
    auto a = parseEndpoint(first);
    if (!a) return std::nullopt;
    // Without a colon the one end serves as both corners, so "B2" gives the rectangle 2, 2, 2, 2.
    Endpoint b = *a;
    if (colon != std::string_view::npos) {
        auto second = parseEndpoint(text.substr(colon + 1));
        if (!second) return std::nullopt;
        b = *second;
    }
    bool aCell = a->row && a->column, bCell = b.row && b.column;
    Rect rect;
    if (aCell && bCell) {
        // The corners may come in any order: "C5:B2" gives top 2, left 2, bottom 5, right 3.
        rect = {std::min(a->row, b.row), std::min(a->column, b.column), std::max(a->row, b.row),
                std::max(a->column, b.column)};
    } else if (!a->row && !b.row && colon != std::string_view::npos) {
        // Whole columns run over every row: "A:C" becomes rows 1 to 1048576 of columns 1 to 3. The
        // colon is required, so a bare "A" is no area.
        rect = {1, std::min(a->column, b.column), maxRows, std::max(a->column, b.column)};
    } else if (!a->column && !b.column && colon != std::string_view::npos) {
        rect = {std::min(a->row, b.row), 1, std::max(a->row, b.row), maxColumns};
    } else {
        // Reached by a lone column or row and by ends of different kinds, such as "A1:C" or "A:3".
        return std::nullopt;
    }
    return rect;
}

}  // namespace

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
    if (!a.intersects(b)) return std::nullopt;
    // The later start and the earlier end on each axis. Edges are inclusive, so A1:C3 and C3:E5
    // meet in the single cell C3.
    return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                std::min(a.right, b.right)};
}

// Letters have no zero digit, so 1 is taken off before each division. For 28, 27 % 26 = 1 gives
// "B" and 27 / 26 = 1 gives "A" in front of it: "AB". Zero or a negative column gives an empty
// text.
std::string columnLetters(int column) {
    std::string letters;
    while (column > 0) {
        int digit = (column - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

// The reverse of columnLetters: "AB" is 1 * 26 + 2 = 28. Three letters can pass the sheet's edge,
// hence the last check: "XFD" is 16384 and valid, "XFE" gives 0.
int columnNumber(std::string_view letters) {
    if (letters.empty() || letters.size() > 3) return 0;
    int column = 0;
    for (char c : letters) {
        if (!isLetter(c)) return 0;
        column = column * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
    }
    return column <= maxColumns ? column : 0;
}

std::optional<Reference> parseReference(std::string_view text) {
    Reference ref;
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    if (!text.empty() && text.front() == '\'') {
        // A quoted sheet name; '' stands for one apostrophe.
        std::size_t i = 1;
        std::string name;
        for (;; ++i) {
            // The text ended before the closing apostrophe.
            if (i >= text.size()) return std::nullopt;
            if (text[i] == '\'') {
                if (i + 1 < text.size() && text[i + 1] == '\'') {
                    name += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            name += text[i];
        }
        // The closing apostrophe must be followed directly by "!" to make the quoted part a sheet
        // name.
        if (i + 1 >= text.size() || text[i + 1] != '!') return std::nullopt;
        ref.sheet = name;
        // i stands on the closing apostrophe, so i + 2 also drops the "!". In 'My Sheet'!A1 that
        // is 9 + 2 = 11 characters, leaving "A1".
        text.remove_prefix(i + 2);
    } else if (auto bang = text.find('!'); bang != std::string_view::npos) {
        ref.sheet = std::string(text.substr(0, bang));
        // An empty sheet in the result means that none was named, so a bare "!" in front is
        // refused.
        if (ref.sheet.empty()) return std::nullopt;
        text.remove_prefix(bang + 1);
    }
    if (text.empty()) return std::nullopt;
    std::size_t start = 0;
    // The test is <= so that a trailing comma still yields an empty last part, which parseArea
    // refuses: "A1," is no reference.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string_view part = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        auto area = parseArea(part);
        if (!area) return std::nullopt;
        ref.areas.push_back(*area);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return ref;
}

// A rectangle covering the entire sheet is both whole rows and whole columns; the tests let it
// through as rows, "$1:$1048576". The two absolute flags matter only in A1 style, as the R1C1 form
// written here has no relative variant.
std::string formatRect(const Rect& rect, bool rowAbsolute, bool columnAbsolute, bool r1c1) {
    if (r1c1) {
        auto cell = [](int row, int column) {
            return "R" + std::to_string(row) + "C" + std::to_string(column);
        };
        if (rect.isWholeColumns() && !rect.isWholeRows()) {
            std::string text = "C" + std::to_string(rect.left);
            // In R1C1 style a single column is written once, "C3"; the A1 form below repeats it,
            // "$C:$C", since parseArea needs the colon.
            if (rect.right != rect.left) text += ":C" + std::to_string(rect.right);
            return text;
        }
        if (rect.isWholeRows()) {
            std::string text = "R" + std::to_string(rect.top);
            if (rect.bottom != rect.top) text += ":R" + std::to_string(rect.bottom);
            return text;
        }
        std::string text = cell(rect.top, rect.left);
        if (!rect.isSingleCell()) text += ":" + cell(rect.bottom, rect.right);
        return text;
    }
    const std::string rowMark = rowAbsolute ? "$" : "";
    const std::string columnMark = columnAbsolute ? "$" : "";
    if (rect.isWholeColumns() && !rect.isWholeRows()) {
        return columnMark + columnLetters(rect.left) + ":" + columnMark + columnLetters(rect.right);
    }
    if (rect.isWholeRows()) {
        return rowMark + std::to_string(rect.top) + ":" + rowMark + std::to_string(rect.bottom);
    }
    auto cell = [&](int row, int column) {
        return columnMark + columnLetters(column) + rowMark + std::to_string(row);
    };
    std::string text = cell(rect.top, rect.left);
    if (!rect.isSingleCell()) text += ":" + cell(rect.bottom, rect.right);
    return text;
}

// Keeps the order of the areas, and any duplicates, and gives an empty text for an empty list. In
// A1 style parseReference can read the result of a non-empty list back.
std::string formatAreas(const std::vector<Rect>& areas, bool rowAbsolute, bool columnAbsolute,
                        bool r1c1) {
    std::string text;
    for (const Rect& area : areas) {
        if (!text.empty()) text += ",";
        text += formatRect(area, rowAbsolute, columnAbsolute, r1c1);
    }
    return text;
}

}  // namespace spreadsheet
