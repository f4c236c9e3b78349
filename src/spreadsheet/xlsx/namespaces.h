/*
 * Keeps the fixed strings as compile-time views, apart from relationshipType, which builds a new
 * string from a kind. Readers of a package compare these names character by character, so a
 * changed letter or an added slash makes a part unrecognizable. The objects writer spells out its
 * own copies of several of them, and a change here does not reach those.
 */
#pragma once

#include <string>
#include <string_view>

// The names a package is written with: the XML declaration, the namespaces,
// the relationship types and the content types of the parts the writer makes.
namespace spreadsheet::xlsx {

// Must be the very first characters of a part, since XML allows nothing before its declaration.
constexpr std::string_view xmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

namespace ns {
constexpr std::string_view spreadsheet =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Ends without a slash because relationshipType adds one; it also serves as the namespace of r:id
// attributes.
constexpr std::string_view relationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view drawing = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr std::string_view chart = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr std::string_view spreadsheetDrawing =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
// For the root element of a .rels part, not to be mixed up with the relationships namespace above.
constexpr std::string_view packageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view contentTypes =
    "http://schemas.openxmlformats.org/package/2006/content-types";
}  // namespace ns

// The full relationship type URI of a kind ("worksheet", "comments").
inline std::string relationshipType(std::string_view kind) {
    // "comments" gives the relationships namespace followed by "/comments".
    return std::string(ns::relationships) + '/' + std::string(kind);
}

namespace contentType {
constexpr std::string_view workbook =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr std::string_view worksheet =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr std::string_view chartsheet =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml";
constexpr std::string_view sharedStrings =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr std::string_view styles =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr std::string_view comments =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";
constexpr std::string_view table =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml";
constexpr std::string_view drawing = "application/vnd.openxmlformats-officedocument.drawing+xml";
constexpr std::string_view chart =
    "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
// Unlike the other types here, this one has no "+xml" ending.
constexpr std::string_view vmlDrawing = "application/vnd.openxmlformats-officedocument.vmlDrawing";
constexpr std::string_view relationships =
    "application/vnd.openxmlformats-package.relationships+xml";
}  // namespace contentType

}  // namespace spreadsheet::xlsx
