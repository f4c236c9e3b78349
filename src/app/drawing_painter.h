#pragma once

#include <QPixmap>
#include <QRect>
#include <map>
#include <memory>
#include <string>

#include "app/sheet_layout.h"
#include "spreadsheet/model.h"

class QPainter;

namespace app {

// Where a drawing lies in the grid widget: at its anchor cells when its file
// anchored it, else at its position, so that it scrolls with the cells.
QRect drawingRect(const spreadsheet::model::Shape& shape, const SheetLayout& layout);

// Pictures and charts drawn once and kept, so that scrolling paints from
// memory; a chart is drawn only when it comes into view, and again when its
// size or data change.
class DrawingCache {
public:
    const QPixmap& picture(const spreadsheet::model::Shape& shape);
    const QPixmap& chart(const spreadsheet::model::Chart& chart, QSize size);
    // Charts drawn so far, for tests and benchmarks.
    int chartsDrawn() const { return chartsDrawn_; }

private:
    struct Picture {
        std::weak_ptr<const std::string> data;
        QPixmap pixmap;
    };
    struct Chart {
        std::size_t signature = 0;
        QSize size;
        QPixmap pixmap;
    };
    std::map<const void*, Picture> pictures_;
    std::map<const void*, Chart> charts_;
    int chartsDrawn_ = 0;
};

// Paints a worksheet's drawings in z-order over its cells: shapes with their
// geometry, fill, outline and text, pictures, embedded charts and form
// controls as the controls they are, with the selection handles of the
// selected one. Only drawings in view are drawn.
void paintDrawings(QPainter& painter, const spreadsheet::model::Sheet& sheet,
                   const SheetLayout& layout, const QRect& area, DrawingCache& cache);

// Eight handles around a selected drawing.
void paintSelectionHandles(QPainter& painter, const QRect& box);

}  // namespace app
