#include "spreadsheet/sheet_geometry.h"

#include <algorithm>
#include <cmath>

#include "spreadsheet/column_width.h"

namespace spreadsheet {

namespace {

// The last of first … last whose edge (from edgeOf) is at or before `at`,
// for edges that never decrease.
template <class EdgeOf>
int lastEdgeAtOrBefore(int first, int last, double at, EdgeOf edgeOf) {
    while (first < last) {
        int middle = first + (last - first + 1) / 2;
        if (edgeOf(middle) <= at)
            first = middle;
        else
            last = middle - 1;
    }
    return first;
}

}  // namespace

int defaultColumnPixels(const model::Sheet& sheet) {
    return columnWidthPixels(sheet.defaultColumnWidth);
}

int columnPixels(const model::Sheet& sheet, int column) {
    auto it = sheet.columnWidths.find(column);
    return it == sheet.columnWidths.end() ? defaultColumnPixels(sheet)
                                          : columnWidthPixels(it->second);
}

double columnWidthPoints(const model::Sheet& sheet, int column) {
    return columnPixels(sheet, column) * 0.75;
}

double rowHeightPoints(const model::Sheet& sheet, int row) {
    if (sheet.hiddenRows.count(row)) return 0;
    auto it = sheet.rowHeights.find(row);
    return it == sheet.rowHeights.end() ? sheet.defaultRowHeight : it->second;
}

double columnLeft(const model::Sheet& sheet, int column) {
    const int standard = defaultColumnPixels(sheet);
    long long pixels = (long long)(column - 1) * standard;
    for (auto it = sheet.columnWidths.begin(); it != sheet.columnWidths.end() && it->first < column;
         ++it)
        pixels += columnWidthPixels(it->second) - standard;
    return double(pixels) * 0.75;
}

double rowTop(const model::Sheet& sheet, int row) {
    const double standard = sheet.defaultRowHeight;
    double top = (row - 1) * standard;
    for (auto it = sheet.rowHeights.begin(); it != sheet.rowHeights.end() && it->first < row; ++it)
        if (!sheet.hiddenRows.count(it->first)) top += it->second - standard;
    for (auto it = sheet.hiddenRows.begin(); it != sheet.hiddenRows.end() && *it < row; ++it)
        top -= standard;
    return top;
}

double anchorX(const model::Sheet& sheet, const model::CellAnchor& anchor) {
    const int column = anchor.column + 1;
    return columnLeft(sheet, column) +
           std::clamp(anchor.columnOffset, 0.0, columnWidthPoints(sheet, column));
}

double anchorY(const model::Sheet& sheet, const model::CellAnchor& anchor) {
    const int row = anchor.row + 1;
    return rowTop(sheet, row) + std::clamp(anchor.rowOffset, 0.0, rowHeightPoints(sheet, row));
}

model::CellAnchor anchorAt(const model::Sheet& sheet, double x, double y) {
    // The last column or row starting at or before the point is the visible
    // one under it: hidden ones start where the next one does.
    x = std::max(x, 0.0);
    y = std::max(y, 0.0);
    const int column =
        lastEdgeAtOrBefore(1, maxColumns, x, [&](int c) { return columnLeft(sheet, c); });
    const int row = lastEdgeAtOrBefore(1, maxRows, y, [&](int r) { return rowTop(sheet, r); });
    return {column - 1, row - 1,
            std::min(x - columnLeft(sheet, column), columnWidthPoints(sheet, column)),
            std::min(y - rowTop(sheet, row), rowHeightPoints(sheet, row))};
}

}  // namespace spreadsheet
