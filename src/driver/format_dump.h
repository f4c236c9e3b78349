#pragma once

#include <ostream>
#include <string>

#include "spreadsheet/address.h"

namespace excel {
class Range;
}
namespace spreadsheet {
class Worksheet;
}

namespace driver {

// `dump cells BOOK SHEET RANGE format`: per non-empty or formatted cell of the
// area, row by row, its text, first character's font, fill, wrap and alignment,
// then its merged area and hyperlink when it has them.
void printCellFormats(std::ostream& out, spreadsheet::Worksheet& sheet,
                      const spreadsheet::Rect& area);
// `column LETTER width=W` per column, and `row N height=H` per row, of a
// one-area range; widths and heights with up to two decimals.
void printColumnWidths(std::ostream& out, excel::Range& area);
void printRowHeights(std::ostream& out, excel::Range& area);

// `dump shapes BOOK SHEET`: per shape of the sheet, in z-order, its name,
// type and place in points.
void printShapes(std::ostream& out, spreadsheet::Worksheet& sheet);

}  // namespace driver
