#pragma once

#include <QRect>
#include <string>
#include <vector>

#include "app/sheet_layout.h"
#include "spreadsheet/model.h"

class QPainter;

namespace app {

struct CellLook;

// Paints the cells of a sheet's window as the layout places them: fills,
// gridlines, merged areas, borders, text in its font and alignment (wrapped,
// or spilling into empty neighbours), hyperlinks as links and the marker of
// a comment. Only the cells in view are read.
class SheetPainter {
public:
    SheetPainter(QPainter& painter, const spreadsheet::model::Workbook& book,
                 const spreadsheet::model::Sheet& sheet, const SheetLayout& layout, QSize widget);
    void paint();

private:
    struct Merge {
        spreadsheet::Rect area;
        QRect rect;
    };
    const Merge* mergeAt(int row, int column) const;
    bool isEmpty(int row, int column) const;
    bool isLink(int row, int column) const;
    void paintGridlines();
    void paintFills();
    void paintBorders();
    void paintTexts();
    void paintText(int row, int column, const QRect& cell, std::size_t columnSlot, bool merged);
    void paintCommentMarkers();

    QPainter& painter_;
    const spreadsheet::model::Workbook& book_;
    const spreadsheet::model::Sheet& sheet_;
    const SheetLayout& layout_;
    QRect cells_;  // the widget's area right of and below the headers
    std::vector<Merge> merges_;
    std::vector<spreadsheet::Rect> links_;
};

}  // namespace app
