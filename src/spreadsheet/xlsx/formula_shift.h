#pragma once

#include <string>
#include <string_view>

namespace spreadsheet::xlsx {

// The formula of a shared-formula follower: the master's formula with every
// relative A1 reference moved by (rows, columns). Texts in quotes, sheet
// names, structured references and function names are left as they are; a
// reference moved off the grid becomes #REF!.
std::string shiftFormula(std::string_view formula, int rows, int columns);

}  // namespace spreadsheet::xlsx
