#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/address.h"

namespace spreadsheet::detail {

// A cell or range reference found in a formula text.
struct FormulaRef {
    std::size_t begin = 0, end = 0;  // the span of the reference, sheet part included
    std::string sheet;               // empty when the reference names no sheet
    Rect rect;
};

// The A1 references of a formula ("=A1+Sheet2!B2:C3"), outside string
// literals and not parts of names or function names.
std::vector<FormulaRef> scanReferences(std::string_view formula);

// The formula in R1C1 notation as seen from cell `at`, and back.
std::string toR1C1(std::string_view formula, CellRef at);
std::string fromR1C1(std::string_view formula, CellRef at);

}  // namespace spreadsheet::detail
