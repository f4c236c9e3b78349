#pragma once

#include <map>
#include <vector>

#include "spreadsheet/model.h"

namespace spreadsheet::xlsx {

// Drawings measure in English metric units.
constexpr double emuPerPoint = 12700;

// Positions of column and row edges in points, from the sheet's default and
// custom sizes, to place objects anchored to cells.
class SheetGeometry {
public:
    explicit SheetGeometry(const model::Sheet& sheet);
    // The left edge of 0-based column `column`, the top edge of 0-based row `row`.
    double columnLeft(int column) const;
    double rowTop(int row) const;

private:
    struct Edge {
        int index;      // 1-based column or row
        double excess;  // running sum of (size - default) up to and including index
    };
    static double offset(const std::vector<Edge>& edges, int count);

    double columnPoints_, rowPoints_;
    std::vector<Edge> columns_, rows_;
};

}  // namespace spreadsheet::xlsx
