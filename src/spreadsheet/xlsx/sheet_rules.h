#pragma once

#include <string>
#include <vector>

#include "spreadsheet/xlsx/read_context.h"
#include "spreadsheet/xlsx/relationships.h"

// Data validations and conditional formats, in the sheet's own elements and
// in the newer extension list.
namespace spreadsheet::xlsx {

void readDataValidations(ReadContext& ctx, std::string_view part, const pugi::xml_node& root,
                         model::Sheet& sheet);
void readConditionalFormats(ReadContext& ctx, std::string_view part, const pugi::xml_node& root,
                            model::Sheet& sheet);
// One cfRule element as the model holds it.
model::FormatRule readFormatRule(const pugi::xml_node& node);

// A rule of a loaded sheet with its element as it was read.
struct OriginalFormatRule {
    model::FormatRule rule;
    int priority = 0;
    std::string xml;
};

// The sheet's elements from the model; `p` is the namespace prefix of the
// part ("" or "x:"), `r` that of relationships.
void writeDataValidations(std::string& out, const model::Sheet& sheet, const std::string& p);
// Rules equal to an original one are written as that element was read.
void writeConditionalFormats(std::string& out, const model::Sheet& sheet, const std::string& p,
                             std::vector<OriginalFormatRule> originals = {});
// External targets are added to `rels` under fresh ids.
void writeHyperlinks(std::string& out, const model::Sheet& sheet, const std::string& p,
                     const std::string& r, Relationships& rels);

}  // namespace spreadsheet::xlsx
