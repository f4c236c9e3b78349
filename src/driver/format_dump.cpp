/*
 * Turns a worksheet's shapes, cell formats, column widths and row heights into text lines on the
 * caller's stream. The cell dump works in two passes: it first collects coordinates from the
 * stored cells, the format table and the hyperlinks, then asks the sheet's cell objects about each
 * one. Merged areas and links come straight from the model instead. Shapes, columns and rows are
 * simply walked by index, which starts at 1.
 */
#include "driver/format_dump.h"

#include <charconv>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "driver/json_text.h"
#include "platform/excel/constants.h"
#include "platform/excel/objects.h"
#include "platform/excel/range.h"
#include "spreadsheet/cell_store.h"
#include "spreadsheet/cell_style.h"
#include "spreadsheet/model.h"
#include "spreadsheet/worksheet.h"

namespace driver {
namespace {

// The shortest text that reads back as the same double, so 11 gives "11" and 10.5 gives "10.5",
// whatever the locale. It needs at most 24 characters, and to_chars writes no terminator, hence
// the end pointer.
std::string number(double value) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Rounded to two decimals, without trailing zeros: 8.43, 17, 12.5.
std::string twoDecimals(double value) {
    char buffer[32];
    // The fixed two decimals guarantee a point, which stops the stripping of zeros: 100 goes
    // "100.00", "100.", "100" and keeps its own zeros.
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    // A small negative such as -0.001 prints as "-0.00" and is stripped to "-0".
    return text == "-0" ? "0" : text;
}

}  // namespace

void printShapes(std::ostream& out, spreadsheet::Worksheet& sheet) {
    auto shapes = sheet.shapes();
    for (int i = 1; i <= shapes->count(); ++i) {
        auto shape = shapes->item(i);
        out << "shape " << jsonString(shape->name()) << " type=" << shape->type()
            << " left=" << twoDecimals(shape->left()) << " top=" << twoDecimals(shape->top())
            << " width=" << twoDecimals(shape->width())
            << " height=" << twoDecimals(shape->height()) << '\n';
    }
}

void printCellFormats(std::ostream& out, spreadsheet::Worksheet& sheet,
                      const spreadsheet::Rect& area) {
    const auto& model = sheet.model();
    // Row by row: the set orders by row, then column.
    std::set<std::pair<int, int>> cells;
    model.cells.forEachIn(area, [&](int row, const spreadsheet::CellStore::Cell& cell) {
        cells.emplace(row, cell.column);
    });
    // Formats are kept apart from cell contents, so an empty but formatted cell is found only
    // here. The set drops coordinates that an earlier source already added.
    for (const auto& [key, format] : model.formats) {
        int row = spreadsheet::CellStore::keyRow(key);
        int column = spreadsheet::CellStore::keyColumn(key);
        if (area.contains(row, column)) cells.emplace(row, column);
    }
    // A link counts by the top left cell of its range; one that starts outside the area adds
    // nothing, even if it reaches into it.
    for (const auto& link : model.hyperlinks)
        if (!link->shape && area.contains(link->range.top, link->range.left))
            cells.emplace(link->range.top, link->range.left);

    auto grid = sheet.cells();
    for (auto [row, column] : cells) {
        auto cell = grid->item(row, column);
        auto font = cell->characters(1)->font();
        // The low byte is red: 255 prints as 255,0,0 and 65280 as 0,255,0.
        int color = font->color();
        out << spreadsheet::columnLetters(column) << row << ' ' << jsonString(cell->text())
            << " font=" << jsonString(font->name()) << " size=" << number(font->size())
            << " bold=" << int(font->bold()) << " italic=" << int(font->italic())
            << " color=" << (color & 0xff) << ',' << ((color >> 8) & 0xff) << ','
            << ((color >> 16) & 0xff) << " fill=" << cell->interior()->colorIndex()
            << " wrap=" << int(cell->wrapText()) << " halign="
            << spreadsheet::model::horizontalAlignmentName(cell->horizontalAlignment());
        // Printed at the area's top left cell only, so its other cells carry no merge field.
        for (const auto& merged : model.merged)
            if (merged.top == row && merged.left == column)
                out << " merge=" << spreadsheet::formatRect(merged, false, false);
        for (const auto& link : model.hyperlinks)
            if (!link->shape && link->range.top == row && link->range.left == column) {
                std::string target = link->address;
                // Address "a.xls" with subaddress "S!A1" gives "a.xls#S!A1"; a link with only a
                // subaddress starts with '#'.
                if (!link->subAddress.empty()) target += '#' + link->subAddress;
                out << " link=" << jsonString(target) << " tip=" << jsonString(link->screenTip);
            }
        out << '\n';
    }
}

void printColumnWidths(std::ostream& out, excel::Range& area) {
    auto columns = area.columns();
    // The index is relative to the area, the printed letter is the sheet's: in C1:E1, item 1 is
    // column C.
    for (int i = 1, count = int(columns->count()); i <= count; ++i) {
        auto column = columns->item(i);
        out << "column " << spreadsheet::columnLetters(column->column())
            << " width=" << twoDecimals(column->columnWidth()) << '\n';
    }
}

void printRowHeights(std::ostream& out, excel::Range& area) {
    auto rows = area.rows();
    for (int i = 1, count = int(rows->count()); i <= count; ++i) {
        auto row = rows->item(i);
        out << "row " << row->row() << " height=" << twoDecimals(row->rowHeight()) << '\n';
    }
}

}  // namespace driver
