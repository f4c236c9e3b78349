#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/excel/sheet_reference.h"

// Cell coordinates and A1 / R1C1 addresses.
namespace spreadsheet {

inline constexpr int maxRows = 1048576;
inline constexpr int maxColumns = 16384;

// A cell position, 1-based.
struct CellRef {
    int row = 1;
    int column = 1;
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

// A rectangle of cells, inclusive and 1-based, top <= bottom, left <= right.
struct Rect {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    static Rect cell(int row, int column) { return {row, column, row, column}; }
    static Rect cell(CellRef ref) { return {ref.row, ref.column, ref.row, ref.column}; }

    int rows() const { return bottom - top + 1; }
    int columns() const { return right - left + 1; }
    std::int64_t cellCount() const { return std::int64_t(rows()) * columns(); }
    bool contains(int row, int column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    bool contains(CellRef ref) const { return contains(ref.row, ref.column); }
    bool contains(const Rect& other) const {
        return other.top >= top && other.bottom <= bottom && other.left >= left &&
               other.right <= right;
    }
    bool intersects(const Rect& other) const {
        return top <= other.bottom && other.top <= bottom && left <= other.right &&
               other.left <= right;
    }
    bool isSingleCell() const { return top == bottom && left == right; }
    bool isWholeColumns() const { return top == 1 && bottom == maxRows; }
    bool isWholeRows() const { return left == 1 && right == maxColumns; }
    CellRef topLeft() const { return {top, left}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The intersection, or nullopt when the rectangles do not meet.
std::optional<Rect> intersect(const Rect& a, const Rect& b);

// "A" for 1, "Z" for 26, "AA" for 27.
std::string columnLetters(int column);
// 1 for "A" or "a"; 0 when the text is not a column within the sheet.
int columnNumber(std::string_view letters);

// A reference parsed from text: an optional sheet name and its areas.
struct Reference {
    std::string sheet;  // unquoted; empty when the text names no sheet
    std::vector<Rect> areas;
};

// Parses "A1", "$B$2:C5", "A:C", "3:4", "A1:B2,D4" and, with a sheet part,
// "Sheet1!A1" or "'My Sheet'!A1:B2" (a leading "=" is skipped). nullopt when
// the text is not a reference within the sheet's limits.
std::optional<Reference> parseReference(std::string_view text);

// "$A$1", "A1:B2", "$A:$A", "$3:$3"; with R1C1 style "R1C1", "R1C1:R2C2".
std::string formatRect(const Rect& rect, bool rowAbsolute = true, bool columnAbsolute = true,
                       bool r1c1 = false);
// The areas joined with ",".
std::string formatAreas(const std::vector<Rect>& areas, bool rowAbsolute = true,
                        bool columnAbsolute = true, bool r1c1 = false);
// The one quoting rule of sheet names, shared with the add-in.
using excel::sheetPrefix;

}  // namespace spreadsheet
