#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/xml.h"

// The explicit formatting the object model gives cells, as entries of the
// styles part: fonts, fills, alignment and number formats on top of a cell
// format the file already has, so that what the model does not set (borders,
// underline, protection) stays as read.
namespace spreadsheet::xlsx {

// Appends to the style sheet (as needed) a cell format that looks as cell
// format `base` does with `format` on top, and returns its index. Fonts,
// fills, number formats and cell formats equal to ones the sheet has are shared.
int addCellFormat(pugi::xml_node styleSheet, int base, const model::CellFormat& format);

// The collection element of the style sheet ("fonts", "cellXfs"), made in
// its place when the sheet has none, and its items.
pugi::xml_node styleCollection(pugi::xml_node styleSheet, std::string_view name);
std::vector<pugi::xml_node> styleItems(const pugi::xml_node& list, std::string_view local);

// The run properties of a font of part of a rich text (the rPr element).
std::string runProperties(const model::Font& font);
// The run properties of a run: as read while its font is, else its font's,
// keeping what the model does not hold from the properties read.
std::string runProperties(const model::CharacterRun& run);

}  // namespace spreadsheet::xlsx
