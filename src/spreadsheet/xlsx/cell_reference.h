#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/address.h"

namespace spreadsheet::xlsx {

// Parses an unqualified "B12" (no "$"); nullopt when it is not one or lies
// beyond the grid. `problem` says which.
std::optional<CellRef> parseCellRef(std::string_view text, const char** problem = nullptr);
// Parses a space-separated list of areas ("A1:B2 D4"), as sqref attributes
// hold them; nullopt when any is not a reference within the grid.
std::optional<std::vector<Rect>> parseSqref(std::string_view text);
// Parses one area ("A1:C3", "A1", "$A$1:$B$2").
std::optional<Rect> parseArea(std::string_view text);
// "A1:B2 D4" for writing sqref attributes; "A1" for a single cell.
std::string formatSqref(const std::vector<Rect>& areas);
std::string formatArea(const Rect& area);

}  // namespace spreadsheet::xlsx
