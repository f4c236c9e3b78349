/*
 * Estimates how many lines wrapped text takes and raises row heights to match. For cells of the
 * given areas inside the used range, column width and font size give a line capacity, wrappedLines
 * counts the lines, and the tallest cell decides the row. Heights are gathered first and written
 * to the sheet afterwards.
 */
#include "spreadsheet/detail/row_fit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "spreadsheet/address.h"
#include "spreadsheet/column_width.h"
#include "spreadsheet/detail/sheet_ops.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/rect_set.h"
#include "spreadsheet/sheet_geometry.h"

namespace spreadsheet::detail {
namespace {

constexpr double kStandardSize = 11;
constexpr double kMaximumRowHeight = 409;

// The lines a text takes when wrapped at `capacity` characters: each line
// break starts a line, and words move to the next line when they do not fit.
int wrappedLines(std::string_view text, std::size_t capacity) {
    int lines = 0;
    while (true) {
        auto end = text.find('\n');
        std::string_view paragraph = text.substr(0, end);
        std::size_t used = 0;
        // An empty paragraph still takes one line, so two breaks in a row leave a blank line.
        int paragraphLines = 1;
        while (!paragraph.empty()) {
            auto blank = paragraph.find(' ');
            std::size_t word = characterCount(paragraph.substr(0, blank));
            // At capacity 6, "aaa bbb cc" takes two lines: bbb would need 3 + 1 + 3 = 7 and moves
            // down, then cc fits with 3 + 1 + 2 = 6.
            std::size_t needed = used == 0 ? word : used + 1 + word;
            if (used > 0 && needed > capacity) {
                ++paragraphLines;
                needed = word;
            }
            // A word longer than a line takes lines of its own.
            while (needed > capacity) {
                // At capacity 6 a word of 14 characters adds two lines and leaves 2 characters on
                // the last one.
                ++paragraphLines;
                needed -= capacity;
            }
            used = needed;
            if (blank == std::string_view::npos) break;
            paragraph.remove_prefix(blank + 1);
        }
        lines += paragraphLines;
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

// The height of one line of text in a font of `size` points, in whole pixels.
double lineHeight(double size) { return std::ceil(size * 15 / kStandardSize / 0.75) * 0.75; }

}  // namespace

void fitRowsToWrappedText(model::Sheet& sheet, const std::vector<Rect>& areas) {
    // Heights wait here because the visit skips rows found in rowHeights: stored at once, the
    // first cell of a row would shut out taller ones after it.
    std::map<int, double> needed;
    for (const Rect& area : areas) {
        auto clipped = intersect(area, usedRange(sheet));
        if (!clipped) continue;
        sheet.cells.forEachIn(*clipped, [&](int row, const CellStore::Cell& cell) {
            if (sheet.rowHeights.count(row) || containsCell(sheet.merged, row, cell.column)) return;
            auto format = sheet.formats.find(CellStore::key(row, cell.column));
            if (format == sheet.formats.end() || !format->second.wrapText) return;
            double size = format->second.font ? format->second.font->size : kStandardSize;
            for (const auto& run : format->second.runs) size = std::max(size, run.font.size);
            auto width = sheet.columnWidths.find(cell.column);
            double characters = columnWidthCharacters(
                width == sheet.columnWidths.end() ? sheet.defaultColumnWidth : width->second);
            // A width of 20 characters at size 22 holds 20 * 11 / 22 = 10. The minimum of 1
            // matters: with capacity 0 the loop that splits long words would not end.
            auto capacity = std::size_t(std::max(1.0, characters * kStandardSize / size));
            int lines = wrappedLines(sheet.cells.value(cell).toText(), capacity);
            // A line at size 12 comes to 16.36 points and is rounded up to 16.5, the next multiple
            // of 0.75.
            double height = std::min(kMaximumRowHeight, lines * lineHeight(size));
            double& most = needed[row];
            most = std::max(most, height);
        });
    }
    for (auto [row, height] : needed)
        if (height > sheet.defaultRowHeight) sheet.rowHeights[row] = height;
    sizesChanged(sheet);
}

}  // namespace spreadsheet::detail
