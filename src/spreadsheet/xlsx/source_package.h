#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "spreadsheet/xlsx/sheet_snapshot.h"

// What a loaded workbook keeps of the package it came from, so that saving
// writes the parts and elements the engine does not model unchanged.
namespace spreadsheet::xlsx {

struct SourceSheet {
    std::string part;  // "xl/worksheets/sheet1.xml"
    std::string kind;  // relationship kind: "worksheet" or "chartsheet"
    SheetSnapshot asRead;
};

// A sheet the engine does not model (macro and dialog sheets): carried over
// in its place in the tab order.
struct UnmodelledSheet {
    std::size_t position = 0;  // its index in the file's sheet list
    std::string sheetXml;      // its <sheet> element in the workbook part
    std::string part;
    std::string type;  // relationship type URI
};

struct SourcePackage {
    std::string file;   // the path it was read from, for messages
    std::string bytes;  // the package as read
    std::string workbookPart;
    std::map<std::uint32_t, SourceSheet> sheets;  // by model::Sheet::id
    std::vector<UnmodelledSheet> unmodelledSheets;
};

}  // namespace spreadsheet::xlsx
