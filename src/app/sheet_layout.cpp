/*
 * Turns a sheet's sizes and scroll position into widget pixels. The span functions start from the
 * default size and correct it for the exceptions, so a long run needs no visit to each line. The
 * SheetLayout constructor stores the lines in view and the edges of the frozen part; positions are
 * then computed from spans, while hit tests search the stored lines. The sheet is held by
 * reference and must outlive the layout.
 */
#include "app/sheet_layout.h"

#include <algorithm>
#include <cmath>

#include "spreadsheet/column_width.h"
#include "spreadsheet/sheet_geometry.h"

namespace app {
namespace {

using spreadsheet::model::Sheet;

// A point is 1/72 inch and a pixel 1/96, hence 4/3: 15 points give 20 pixels.
int heightPixels(double points) { return points <= 0 ? 0 : int(std::lround(points * 4 / 3)); }

}  // namespace

int columnPixels(const Sheet& sheet, int column) {
    return spreadsheet::columnPixels(sheet, column);
}

int rowPixels(const Sheet& sheet, int row) {
    return heightPixels(spreadsheet::rowHeightPoints(sheet, row));
}

int columnSpan(const Sheet& sheet, int first, int last) {
    // Ends the recursion below: an empty run would call itself again with the same arguments.
    if (last == first - 1) return 0;
    // A backward run is minus the columns in between: (5, 2) gives minus the widths of columns 3
    // and 4.
    if (last < first) return -columnSpan(sheet, last + 1, first - 1);
    const int standard = spreadsheet::defaultColumnPixels(sheet);
    int pixels = (last - first + 1) * standard;
    for (auto it = sheet.columnWidths.lower_bound(first);
         it != sheet.columnWidths.end() && it->first <= last; ++it)
        pixels += spreadsheet::columnWidthPixels(it->second) - standard;
    return pixels;
}

int rowSpan(const Sheet& sheet, int first, int last) {
    if (last == first - 1) return 0;
    if (last < first) return -rowSpan(sheet, last + 1, first - 1);
    const int standard = heightPixels(sheet.defaultRowHeight);
    int pixels = (last - first + 1) * standard;
    // Hidden rows are passed over here because the next loop takes off their standard height: at a
    // standard of 20, rows 1 to 3 with row 2 hidden give 60 - 20 = 40, whatever row 2's own height
    // is.
    for (auto it = sheet.rowHeights.lower_bound(first);
         it != sheet.rowHeights.end() && it->first <= last; ++it)
        if (!sheet.hiddenRows.count(it->first)) pixels += heightPixels(it->second) - standard;
    for (auto it = sheet.hiddenRows.lower_bound(first); it != sheet.hiddenRows.end() && *it <= last;
         ++it)
        pixels -= standard;
    return pixels;
}

// A scroll position inside the frozen part moves to the first line after it: two frozen rows and
// scrollRow 1 give 3.
SheetLayout::SheetLayout(const Sheet& sheet, int scrollRow, int scrollColumn, QSize widget,
                         QSize headers)
    : sheet_(sheet),
      scrollRow_(std::clamp(std::max(scrollRow, sheet.frozenRows + 1), 1, spreadsheet::maxRows)),
      scrollColumn_(
          std::clamp(std::max(scrollColumn, sheet.frozenColumns + 1), 1, spreadsheet::maxColumns)),
      headers_(headers) {
    frozenRight_ = headers.width() + columnSpan(sheet, 1, sheet.frozenColumns);
    frozenBottom_ = headers.height() + rowSpan(sheet, 1, sheet.frozenRows);
    const auto fill = [](std::vector<Line>& lines, int first, int last, int start, int limit,
                         auto size) {
        for (int i = first; i <= last && start < limit; ++i) {
            const int pixels = size(i);
            // Hidden lines are left out, so neighbours in the list can be more than one index
            // apart. The last line may be cut off by the widget's edge.
            if (pixels > 0) lines.push_back({i, start, pixels});
            start += pixels;
        }
    };
    const auto column = [&](int c) { return columnPixels(sheet, c); };
    const auto row = [&](int r) { return rowPixels(sheet, r); };
    fill(columns_, 1, sheet.frozenColumns, headers.width(), widget.width(), column);
    fill(columns_, scrollColumn_, spreadsheet::maxColumns, frozenRight_, widget.width(), column);
    fill(rows_, 1, sheet.frozenRows, headers.height(), widget.height(), row);
    fill(rows_, scrollRow_, spreadsheet::maxRows, frozenBottom_, widget.height(), row);
}

int SheetLayout::columnX(int column) const {
    if (column <= sheet_.frozenColumns) return headers_.width() + columnSpan(sheet_, 1, column - 1);
    // A column scrolled out to the left gets a negative span and so lies before frozenRight_.
    return frozenRight_ + columnSpan(sheet_, scrollColumn_, column - 1);
}

int SheetLayout::rowY(int row) const {
    if (row <= sheet_.frozenRows) return headers_.height() + rowSpan(sheet_, 1, row - 1);
    return frozenBottom_ + rowSpan(sheet_, scrollRow_, row - 1);
}

QRect SheetLayout::cellRect(int row, int column) const {
    return QRect(columnX(column), rowY(row), columnPixels(sheet_, column), rowPixels(sheet_, row));
}

QRect SheetLayout::areaRect(const spreadsheet::Rect& area) const {
    const int left = columnX(area.left), top = rowY(area.top);
    return QRect(left, top, columnX(area.right) + columnPixels(sheet_, area.right) - left,
                 rowY(area.bottom) + rowPixels(sheet_, area.bottom) - top);
}

std::optional<QPoint> SheetLayout::cellAt(QPoint pt) const {
    const auto find = [](const std::vector<Line>& lines, int at) -> std::optional<int> {
        // A line owns its start but not its end: one at 46 of size 64 covers 46 to 109.
        for (const Line& line : lines)
            if (at >= line.start && at < line.start + line.size) return line.index;
        return std::nullopt;
    };
    if (pt.x() < headers_.width() || pt.y() < headers_.height()) return std::nullopt;
    auto column = find(columns_, pt.x());
    auto row = find(rows_, pt.y());
    if (!column || !row) return std::nullopt;
    return QPoint(*column, *row);
}

}  // namespace app
