#pragma once

#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/xlsx/zip_archive.h"

// The benchmarks' packages of one worksheet with a drawing, written as a
// file would hold them, so that loading them reads what a file gives.
namespace bench {

inline constexpr const char* kMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A relationships part: (type, target) pairs with ids rId1, rId2, …
inline std::string relationships(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string out =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    int id = 0;
    for (const auto& [type, target] : items)
        out += "<Relationship Id=\"rId" + std::to_string(++id) + "\" Type=\"" +
               kRelationshipsNamespace + "/" + type + "\" Target=\"" + target + "\"/>";
    return out + "</Relationships>";
}

// A drawing part of these anchors.
inline std::string drawingPart(const std::string& anchors) {
    return std::string(
               "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/"
               "spreadsheetDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/"
               "main\" xmlns:r=\"") +
           kRelationshipsNamespace + "\">" + anchors + "</xdr:wsDr>";
}

// Adds the workbook of one sheet `name`, its part `sheet` (whose drawing is
// its relationship rId1) and that drawing; the drawing's own parts are the
// caller's.
inline void addOneSheetWithDrawing(spreadsheet::xlsx::ZipWriter& zip, const std::string& name,
                                   const std::string& sheet, const std::string& drawing) {
    zip.add("[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    zip.add("_rels/.rels", relationships({{"officeDocument", "xl/workbook.xml"}}));
    zip.add("xl/workbook.xml", std::string("<workbook xmlns=\"") + kMainNamespace +
                                   "\" xmlns:r=\"" + kRelationshipsNamespace +
                                   "\"><sheets><sheet name=\"" + name +
                                   "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    zip.add("xl/_rels/workbook.xml.rels", relationships({{"worksheet", "worksheets/sheet1.xml"}}));
    zip.add("xl/worksheets/sheet1.xml", sheet);
    zip.add("xl/worksheets/_rels/sheet1.xml.rels",
            relationships({{"drawing", "../drawings/drawing1.xml"}}));
    zip.add("xl/drawings/drawing1.xml", drawing);
}

}  // namespace bench
