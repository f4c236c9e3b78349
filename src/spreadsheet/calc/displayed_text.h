#pragma once

#include <string_view>

#include "spreadsheet/calc/number_format.h"

namespace spreadsheet::model {
struct Workbook;
struct Sheet;
}  // namespace spreadsheet::model

namespace spreadsheet::calc {

// The number format a cell shows its value with: the one set on the cell,
// else its style's; empty for General.
std::string_view numberFormatOf(const model::Workbook& book, const model::Sheet& sheet, int row,
                                int column);

// What a cell shows (Range.Text): its value in its number format.
FormattedText displayedText(const model::Workbook& book, const model::Sheet& sheet, int row,
                            int column);

}  // namespace spreadsheet::calc
