#pragma once

#include <optional>
#include <string>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/cell_writer.h"
#include "spreadsheet/xlsx/xml.h"

// A worksheet's column widths, row heights and merged cells as the model
// holds them: written whole for a sheet written from the model, and into a
// loaded sheet's elements where they changed, keeping what else those
// elements say (styles, outline levels, hidden rows and columns).
namespace spreadsheet::xlsx {

// The cols element of the model's widths; empty when there are none.
std::string writeColumns(const model::Sheet& sheet, const std::string& prefix);
// A loaded sheet's cols element with the model's widths where they differ
// from the file's; nullopt when none does.
std::optional<std::string> patchColumns(const pugi::xml_node& root, const model::Sheet& sheet,
                                        const std::string& prefix);

// The mergeCells element; empty when nothing is merged.
std::string writeMergeCells(const model::Sheet& sheet, const std::string& prefix);
// True when the loaded sheet's mergeCells list the model's merged areas.
bool sameMergeCells(const pugi::xml_node& root, const model::Sheet& sheet);

// Gives the rows the model's heights where the file's differ (ht and
// customHeight of their row attributes).
void patchRowHeights(OriginalLayout& layout, const model::Sheet& sheet);
// A row's attributes for a height in points.
std::string rowHeightAttributes(double points);

}  // namespace spreadsheet::xlsx
