#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

#include "spreadsheet/model.h"

namespace app {

// Column widths and row heights in pixels at 96 dots per inch, from the
// sheet's own and default sizes; hidden ones are 0.
int columnPixels(const spreadsheet::model::Sheet& sheet, int column);
int rowPixels(const spreadsheet::model::Sheet& sheet, int row);
// The pixels that columns (or rows) first … last take together; negative
// when last < first - 1, so that positions left of the scroll work alike.
int columnSpan(const spreadsheet::model::Sheet& sheet, int first, int last);
int rowSpan(const spreadsheet::model::Sheet& sheet, int first, int last);

// Where a sheet's columns and rows lie in the grid widget: the headers, the
// frozen rows and columns, then those from the window's scroll position
// until the widget is full.
class SheetLayout {
public:
    struct Line {
        int index;  // 1-based column or row
        int start;  // pixel in the widget
        int size;
    };

    SheetLayout(const spreadsheet::model::Sheet& sheet, int scrollRow, int scrollColumn,
                QSize widget, QSize headers);

    const spreadsheet::model::Sheet& sheet() const { return sheet_; }
    const std::vector<Line>& columns() const { return columns_; }
    const std::vector<Line>& rows() const { return rows_; }
    // The first scrolled column and row (after the frozen ones).
    int firstScrolledColumn() const { return scrollColumn_; }
    int firstScrolledRow() const { return scrollRow_; }
    // Where the frozen part ends (the headers' edge without frozen panes).
    int frozenRight() const { return frozenRight_; }
    int frozenBottom() const { return frozenBottom_; }

    // A column's left edge and a row's top edge, also out of view.
    int columnX(int column) const;
    int rowY(int row) const;
    QRect cellRect(int row, int column) const;
    // The rectangle of cells (a merged area, a selection).
    QRect areaRect(const spreadsheet::Rect& area) const;
    // The cell under a widget point; nullopt over the headers or beyond the sheet.
    std::optional<QPoint> cellAt(QPoint pt) const;  // x column, y row

private:
    const spreadsheet::model::Sheet& sheet_;
    int scrollRow_, scrollColumn_;
    QSize headers_;
    int frozenRight_ = 0, frozenBottom_ = 0;
    std::vector<Line> columns_, rows_;
};

}  // namespace app
