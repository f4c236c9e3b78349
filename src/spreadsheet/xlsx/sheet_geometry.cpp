/*
 * Turns custom column and row sizes into running sums of their excess over the default, so an
 * edge's position takes one multiplication and one binary search. The sizes have to be walked in
 * ascending order for that search to work.
 */
#include "spreadsheet/xlsx/sheet_geometry.h"

#include <algorithm>

#include "spreadsheet/column_width.h"

namespace spreadsheet::xlsx {

SheetGeometry::SheetGeometry(const model::Sheet& sheet)
    : columnPoints_(columnWidthPoints(sheet.defaultColumnWidth)),
      rowPoints_(sheet.defaultRowHeight) {
    double sum = 0;
    for (const auto& [column, width] : sheet.columnWidths) {
        sum += columnWidthPoints(width) - columnPoints_;
        columns_.push_back({column, sum});
    }
    sum = 0;
    for (const auto& [row, height] : sheet.rowHeights) {
        sum += height - rowPoints_;
        rows_.push_back({row, sum});
    }
}

double SheetGeometry::offset(const std::vector<Edge>& edges, int count) {
    // The excess of the custom sizes among the first `count` columns or rows.
    auto it = std::upper_bound(edges.begin(), edges.end(), count,
                               [](int value, const Edge& e) { return value < e.index; });
    // With a default of 50 and column 2 at 80, the edge is {2, 30}: columnLeft(1) is 50 and
    // columnLeft(2) is 100 + 30 = 130.
    return it == edges.begin() ? 0 : std::prev(it)->excess;
}

double SheetGeometry::columnLeft(int column) const {
    return column * columnPoints_ + offset(columns_, column);
}

double SheetGeometry::rowTop(int row) const { return row * rowPoints_ + offset(rows_, row); }

}  // namespace spreadsheet::xlsx
