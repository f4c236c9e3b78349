/*
 * Builds a small workbook package in memory as a map from part names to their contents, then zips
 * it into the bytes a reader takes. A test starts from the default parts, replaces, adds or erases
 * entries by name, and zips the result; two shortcuts do this for a single change. The parts
 * depend on each other: the sheet's r:id must match a relationship in the workbook's rels, whose
 * target must name the sheet part.
 */
#pragma once

// A one-sheet package in a few parts, for tests that change or add some.

#include <map>
#include <string>

#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {

inline const char* const workbookXml =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)";

// The head goes in front of sheetData, where the format wants elements such as column widths and
// sheet views.
inline std::string sheetWith(const std::string& sheetData, const std::string& head = "") {
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
           head + "<sheetData>" + sheetData + "</sheetData></worksheet>";
}

// The parts of a one-sheet workbook; a case replaces or removes some.
inline std::map<std::string, std::string> minimalParts() {
    return {
        {"[Content_Types].xml",
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
         R"(relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", workbookXml},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
         R"(relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
         R"(relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
        {"xl/sharedStrings.xml",
         R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
         R"(<si><t>only</t></si></sst>)"},
        {"xl/worksheets/sheet1.xml", sheetWith(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")},
    };
}

// The map gives its names in sorted order, so the order of the entries does not depend on the
// order in which a test set them.
inline std::string zipOf(const std::map<std::string, std::string>& parts) {
    ZipWriter zip;
    for (const auto& [name, data] : parts) zip.add(name, data);
    return zip.finish("test.xlsx");
}

inline std::string withPart(const std::string& name, const std::string& data) {
    auto parts = minimalParts();
    parts[name] = data;
    return zipOf(parts);
}

// Relationships that point to the removed part stay in place. A name that is not there changes
// nothing.
inline std::string withoutPart(const std::string& name) {
    auto parts = minimalParts();
    parts.erase(name);
    return zipOf(parts);
}

}  // namespace spreadsheet::xlsx
