/*
 * Converts between A1 texts in files and numeric cells and areas. Parsers report bad text through
 * an empty optional rather than an exception, and the formatters write the form that parseSqref
 * reads back.
 */
#include "spreadsheet/xlsx/cell_reference.h"

namespace spreadsheet::xlsx {

// Accepts upper-case letters followed by digits and nothing else, so "$A$1" and "a1" fail. The
// problem text is written only on failure and may be null.
std::optional<CellRef> parseCellRef(std::string_view text, const char** problem) {
    auto fail = [&](const char* why) -> std::optional<CellRef> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    std::size_t i = 0;
    int column = 0;
    while (i < text.size() && text[i] >= 'A' && text[i] <= 'Z') {
        // Letters are base 26 digits running from 1 to 26: "AB" is 1 * 26 + 2 = 28.
        column = column * 26 + (text[i] - 'A' + 1);
        // Checking after each letter stops long input before the number can overflow; the row loop
        // does the same.
        if (column > maxColumns) return fail("is beyond the last column");
        ++i;
    }
    if (i == 0) return fail("is not a cell reference");
    std::int64_t row = 0;
    std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        row = row * 10 + (text[i] - '0');
        if (row > maxRows) return fail("is beyond the last row");
        ++i;
    }
    // Rejects "A" (no digits), "A1B" (text left over) and "A0" (rows start at 1).
    if (i == digits || i != text.size() || row == 0) return fail("is not a cell reference");
    return CellRef{int(row), column};
}

// A sheet name or a union of several areas is refused, even though parseReference can read them.
std::optional<Rect> parseArea(std::string_view text) {
    auto ref = parseReference(text);
    if (!ref || !ref->sheet.empty() || ref->areas.size() != 1) return std::nullopt;
    return ref->areas.front();
}

// One bad area fails the whole list. Empty text gives an empty list, not a failure.
std::optional<std::vector<Rect>> parseSqref(std::string_view text) {
    std::vector<Rect> areas;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        // An empty piece comes from repeated, leading or trailing spaces and is skipped.
        if (end > start) {
            auto area = parseArea(text.substr(start, end - start));
            if (!area) return std::nullopt;
            areas.push_back(*area);
        }
        start = end + 1;
    }
    return areas;
}

// Files spell whole columns and rows out as cell areas ("A1:A1048576").
std::string formatArea(const Rect& area) {
    std::string out = columnLetters(area.left) + std::to_string(area.top);
    if (!area.isSingleCell()) out += ":" + columnLetters(area.right) + std::to_string(area.bottom);
    return out;
}

// An empty list gives "".
std::string formatSqref(const std::vector<Rect>& areas) {
    std::string out;
    for (const auto& a : areas) {
        if (!out.empty()) out += ' ';
        out += formatArea(a);
    }
    return out;
}

}  // namespace spreadsheet::xlsx
