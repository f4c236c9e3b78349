#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "spreadsheet/model.h"

namespace spreadsheet::detail {

// The application's collation of defined names: accents folded to their base
// letter, punctuation before digits before letters; texts equal so far are
// then compared case-insensitively. Returns <0, 0 or >0.
int compareNameCollation(std::string_view a, std::string_view b);

// Puts a new name where the application's collection would: before the first
// name that collates after it (a workbook-level name before a sheet-level one
// of the same name). The names already there keep their order, so a loaded
// file's order stands.
void insertName(std::vector<std::shared_ptr<model::Name>>& names,
                std::shared_ptr<model::Name> name);

}  // namespace spreadsheet::detail
