#pragma once

#include <string>
#include <vector>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/read_context.h"
#include "spreadsheet/xlsx/xml_fragment.h"

// The texts of shared-string entries (si) and inline strings (is): their
// runs joined into the cell's text, phonetic runs (rPh) left out, and the
// runs that have properties of their own (rPr) as the cell's character runs.
// Runs without properties take the cell's font, as the characters between a
// cell's runs do; a text none of whose runs has properties is plain.
namespace spreadsheet::xlsx {

struct RichText {
    std::string text;
    std::vector<model::CharacterRun> runs;  // empty for a plain text
};

RichText readRichText(const pugi::xml_node& element, const ReadContext& ctx);
RichText readRichText(const XmlNode& element, const ReadContext& ctx);

}  // namespace spreadsheet::xlsx
