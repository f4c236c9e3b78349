/*
 * Reads a table part into a list object of the sheet, and writes the sheet's list objects back as
 * new table parts. Writing touches three places that must agree: the part itself, a relationship
 * from the sheet to it, and a tablePart element in the sheet's XML that names the relationship by
 * id. Column names are not taken from the part but rebuilt from the header cells on writing.
 */
#include <set>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/sheet_parts.h"

namespace spreadsheet::xlsx {

void readTable(ReadContext& ctx, std::string_view part, model::Sheet& sheet) {
    std::string text = readPart(ctx, part);
    pugi::xml_document doc;
    parseXml(doc, text, ctx.file(), part);
    auto root = doc.document_element();
    auto table = std::make_shared<model::ListObject>();
    table->name = attrText(root, "displayName");
    if (table->name.empty()) table->name = attrText(root, "name");
    std::string_view ref = attrText(root, "ref");
    auto range = parseArea(ref);
    if (!range)
        failRead(ctx.file(), part, "the table range \"" + std::string(ref) + "\" is not valid");
    table->range = *range;
    // The defaults matter when the attributes are absent: a table then has a header row and no
    // totals row.
    table->hasHeaders = integer(attrText(root, "headerRowCount"), 1) != 0;
    table->showTotals = integer(attrText(root, "totalsRowCount"), 0) > 0;
    table->showAutoFilter = static_cast<bool>(child(root, "autoFilter"));
    // An autoFilter element alone only shows the buttons; a filterColumn inside it means a filter
    // is set.
    table->filtered = static_cast<bool>(child(child(root, "autoFilter"), "filterColumn"));
    if (attrText(root, "tableType") == "queryTable")
        table->sourceType = excel::listSourceType::external;
    if (attrText(root, "tableType") == "xml") table->sourceType = excel::listSourceType::xml;
    sheet.listObjects.push_back(std::move(table));
}

void writeTables(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx) {
    if (sheet.listObjects.empty()) return;
    std::string elements;
    for (const auto& table : sheet.listObjects) {
        const Rect& r = table->range;
        std::string part = ctx.newPartName("xl/tables/table", ".xml");
        // The counter is a reference shared across the package, so ids go on from sheet to sheet.
        // The same number also makes up the relationship id below.
        int id = ctx.nextTableId++;
        std::string name = escaped(table->name, true);
        std::string out = std::string(xmlDeclaration) + "<table xmlns=\"" +
                          std::string(ns::spreadsheet) + "\" id=\"" + std::to_string(id) +
                          "\" name=\"" + name + "\" displayName=\"" + name + "\" ref=\"" +
                          formatArea(r) + '"';
        if (!table->hasHeaders) out += " headerRowCount=\"0\"";
        if (table->showTotals) out += " totalsRowCount=\"1\"";
        out += '>';
        // The filter buttons sit in the header row, so a table without one gets no autoFilter.
        if (table->showAutoFilter && table->hasHeaders) {
            Rect filtered = r;
            // The totals row stays out of the filtered range: a table A1:C10 with totals filters
            // A1:C9. The test keeps a one-row range from turning inside out.
            if (table->showTotals && filtered.bottom > filtered.top) --filtered.bottom;
            out += "<autoFilter ref=\"" + formatArea(filtered) + "\"/>";
        }
        // Column names come from the header row and must be unique.
        std::set<std::string> used;
        out += "<tableColumns count=\"" + std::to_string(r.columns()) + "\">";
        for (int c = r.left; c <= r.right; ++c) {
            std::string header;
            if (const auto* cell = table->hasHeaders ? sheet.cells.find(r.top, c) : nullptr)
                header = sheet.cells.value(*cell).toText();
            // An empty or repeated header is replaced by "Column" and its position in the table:
            // headers "Qty", "Qty" and an empty cell become Qty, Column2 and Column3.
            if (header.empty() || used.count(header))
                header = "Column" + std::to_string(c - r.left + 1);
            used.insert(header);
            out += "<tableColumn id=\"" + std::to_string(c - r.left + 1) + "\" name=\"" +
                   escaped(header, true) + "\"/>";
        }
        out +=
            "</tableColumns><tableStyleInfo name=\"TableStyleMedium2\" showFirstColumn=\"0\""
            " showLastColumn=\"0\" showRowStripes=\"1\" showColumnStripes=\"0\"/></table>";
        written.parts.push_back({part, std::string(contentType::table), std::move(out)});
        std::string relId = "vxTable" + std::to_string(id);
        // Ties the id used by the tablePart element to the part name chosen above; the sheet finds
        // its table only through this entry.
        written.rels.items.push_back({relId, relationshipType("table"), part, false});
        elements += "<tablePart r:id=\"" + relId + "\"/>";
    }
    // The ids use the r prefix, so the worksheet element around this text has to declare it.
    written.xml += "<tableParts count=\"" + std::to_string(sheet.listObjects.size()) + "\">" +
                   elements + "</tableParts>";
}

}  // namespace spreadsheet::xlsx
