#pragma once

#include <memory>
#include <string>

#include "spreadsheet/model.h"

namespace spreadsheet::detail {

// A deep copy of `sheet` of `source` for `target` (which may be the same
// workbook), named `name`, with a new id and code name, its own objects, and
// the sheet-level names of the original added to target. Not inserted.
std::shared_ptr<model::Sheet> cloneSheet(const model::Sheet& sheet, const model::Workbook& source,
                                         model::Workbook& target, const std::string& name);

}  // namespace spreadsheet::detail
