#pragma once

#include <string>
#include <string_view>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/relationships.h"
#include "spreadsheet/xlsx/shared_strings.h"

namespace spreadsheet::xlsx {

struct SourceSheet;

struct WrittenSheet {
    std::string xml;
    Relationships rels;  // external hyperlink targets
};

// A worksheet part written from the model alone (a new or copied sheet).
WrittenSheet writeNewWorksheet(const model::Sheet& sheet, SharedStringTable& strings,
                               std::string_view part);
// The part of a loaded worksheet with the cells, dimension and protection
// written from the model and everything else as it was read.
std::string patchWorksheet(std::string original, const model::Sheet& sheet,
                           const SourceSheet& source, SharedStringTable& strings,
                           std::string_view file);

}  // namespace spreadsheet::xlsx
