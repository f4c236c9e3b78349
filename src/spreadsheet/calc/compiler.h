#pragma once

#include <string_view>
#include <vector>

#include "spreadsheet/address.h"
#include "spreadsheet/calc/formula.h"

namespace spreadsheet::model {
struct Workbook;
struct Sheet;
}  // namespace spreadsheet::model

namespace spreadsheet::calc {

// A formula ready to evaluate on one sheet of one workbook.
struct CompiledFormula {
    Node root;
    // The cells it refers to, as written (names included); references that
    // depend on values (INDIRECT, OFFSET) are not known before evaluation.
    std::vector<Area> precedents;
    // False when the text is not a formula of the language the engine reads or
    // it calls a function the engine does not know.
    bool calculable = true;
    bool isVolatile = false;
    // It names another sheet or a defined name, so that it depends on the
    // workbook's structure.
    bool refersOutside = false;
};

// Parses and resolves a formula text ("=A1*2") of the cell `at` on `sheet`.
CompiledFormula compileFormula(std::string_view text, const model::Workbook& book,
                               const model::Sheet& sheet, CellRef at);

}  // namespace spreadsheet::calc
