#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include "spreadsheet/model.h"

namespace app {

// The kinds of chart the window draws; every other type is drawn as the
// nearest of these, with its own type named.
enum class ChartKind { column, bar, line, area, pie, doughnut, scatter };

struct ChartDrawing {
    ChartKind kind = ChartKind::column;
    bool stacked = false, percent = false;
    // The type's name when it is drawn as another kind ("radar"); empty otherwise.
    QString shownAs;
};

ChartDrawing chartDrawingOf(int chartType);

// A chart drawn with Qt Charts from its series' cached values, with its
// title and legend, as a picture of the given size.
QPixmap chartPicture(const spreadsheet::model::Chart& chart, QSize size);

}  // namespace app
