#pragma once

#include <QColor>
#include <QFont>
#include <optional>
#include <vector>

#include "spreadsheet/model.h"

namespace app {

// How one cell is drawn: the file's cell format with the engine's explicit
// formatting (Range.Font, Interior, alignment, wrap) on top.
struct CellLook {
    QFont font;
    QColor text;
    std::optional<QColor> fill;
    spreadsheet::model::BorderEdge left, right, top, bottom;
    spreadsheet::model::HorizontalAlign horizontal = spreadsheet::model::HorizontalAlign::general;
    spreadsheet::model::VerticalAlign vertical = spreadsheet::model::VerticalAlign::bottom;
    bool wrapText = false;
    int indent = 0;
    // Parts of the text in fonts of their own (Characters(start, length).Font),
    // in characters from the start of the text.
    struct Run {
        int start = 0;
        int length = 0;
        QFont font;
        QColor color;
    };
    std::vector<Run> runs;
};

QColor qtColor(spreadsheet::model::Rgb rgb);
// The font the program draws a workbook font with: installed families that
// measure as the named ones do, the size in pixels at 96 dots per inch.
QFont qtCellFont(const std::string& name, double points, bool bold, bool italic,
                 bool underline = false, bool strikeout = false);

CellLook lookOf(const spreadsheet::model::Workbook& book, const spreadsheet::model::Sheet& sheet,
                int row, int column);

}  // namespace app
