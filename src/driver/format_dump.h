#pragma once

#include <ostream>
#include <string>

#include "spreadsheet/address.h"

namespace spreadsheet {
class Worksheet;
}

namespace driver {

// `dump cells BOOK SHEET RANGE format`: per non-empty or formatted cell of the
// area, row by row, its text, first character's font, fill, wrap and alignment,
// then its merged area and hyperlink when it has them.
void printCellFormats(std::ostream& out, spreadsheet::Worksheet& sheet,
                      const spreadsheet::Rect& area);

// `dump shapes BOOK SHEET`: per shape of the sheet, in z-order, its name,
// type and place in points.
void printShapes(std::ostream& out, spreadsheet::Worksheet& sheet);

// A measure rounded to two decimals, in its shortest form ("12", "12.5", "7.75").
std::string twoDecimals(double value);

}  // namespace driver
