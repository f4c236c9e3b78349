#include "spreadsheet/sheet_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

// The rows and columns of a size other than the default, with the running
// sum of their differences from it, so that an edge is found by a binary
// search. The sizes of containers it was built from tell a stale index in
// most cases; code that changes a size in place resets it.
struct SheetEdges {
    struct Edge {
        int index;      // 1-based row or column
        double excess;  // running sum of (size - default) up to and including index
    };
    std::vector<Edge> rows, columns;  // columns in pixels
    std::size_t rowHeights = 0, hiddenRows = 0, columnWidths = 0;
    double defaultRowHeight = 0, defaultColumnWidth = 0;

    explicit SheetEdges(const model::Sheet& sheet)
        : rowHeights(sheet.rowHeights.size()),
          hiddenRows(sheet.hiddenRows.size()),
          columnWidths(sheet.columnWidths.size()),
          defaultRowHeight(sheet.defaultRowHeight),
          defaultColumnWidth(sheet.defaultColumnWidth) {
        const double standardRow = sheet.defaultRowHeight;
        std::vector<std::pair<int, double>> sized;
        for (const auto& [row, height] : sheet.rowHeights)
            sized.emplace_back(row, sheet.hiddenRows.count(row) ? 0 : height);
        for (int row : sheet.hiddenRows)
            if (!sheet.rowHeights.count(row)) sized.emplace_back(row, 0);
        std::sort(sized.begin(), sized.end());
        double sum = 0;
        for (const auto& [row, height] : sized) rows.push_back({row, sum += height - standardRow});
        const int standardColumn = defaultColumnPixels(sheet);
        sum = 0;
        for (const auto& [column, width] : sheet.columnWidths)
            columns.push_back({column, sum += columnWidthPixels(width) - standardColumn});
    }

    bool fits(const model::Sheet& sheet) const {
        return rowHeights == sheet.rowHeights.size() && hiddenRows == sheet.hiddenRows.size() &&
               columnWidths == sheet.columnWidths.size() &&
               defaultRowHeight == sheet.defaultRowHeight &&
               defaultColumnWidth == sheet.defaultColumnWidth;
    }

    // The excess of the sized ones among the first `count` rows or columns.
    static double excess(const std::vector<Edge>& edges, int count) {
        auto it = std::upper_bound(edges.begin(), edges.end(), count,
                                   [](int value, const Edge& e) { return value < e.index; });
        return it == edges.begin() ? 0 : std::prev(it)->excess;
    }
};

namespace {

const SheetEdges& edgesOf(const model::Sheet& sheet) {
    if (!sheet.edges || !sheet.edges->fits(sheet))
        sheet.edges = std::make_shared<SheetEdges>(sheet);
    return *sheet.edges;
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
    const double pixels = double(column - 1) * defaultColumnPixels(sheet) +
                          SheetEdges::excess(edgesOf(sheet).columns, column - 1);
    return pixels * 0.75;
}

double rowTop(const model::Sheet& sheet, int row) {
    return (row - 1) * sheet.defaultRowHeight + SheetEdges::excess(edgesOf(sheet).rows, row - 1);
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
