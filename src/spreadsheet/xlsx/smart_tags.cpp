/*
 * Converts smart tags between a worksheet's XML and the model's flat list. Reading flattens the
 * groups per cell into one model entry per tag and looks its type index up in the context's list
 * of names. Writing goes the other way: it groups the tags by cell again and gets each index back
 * from the context's smartTagType callback.
 */
#include "spreadsheet/xlsx/smart_tags.h"

#include <map>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/xml.h"

namespace spreadsheet::xlsx {

void readSmartTags(ReadContext& ctx, std::string_view part, const pugi::xml_node& root,
                   model::Sheet& sheet) {
    forEach(child(root, "smartTags"), "cellSmartTags", [&](const pugi::xml_node& cell) {
        auto ref = parseCellRef(attrText(cell, "r"));
        if (!ref) failRead(ctx.file(), part, "a smart tag's cell is not valid");
        forEach(cell, "cellSmartTag", [&](const pugi::xml_node& node) {
            auto tag = std::make_shared<model::SmartTag>();
            tag->cell = *ref;
            int type = integer(attrText(node, "type"), 0);
            // An index outside the workbook's list leaves the name unset, but the tag still keeps
            // its cell and properties.
            if (type >= 0 && std::size_t(type) < ctx.smartTagTypes.size())
                tag->name = ctx.smartTagTypes[std::size_t(type)];
            forEach(node, "cellSmartTagPr", [&](const pugi::xml_node& p) {
                tag->properties.emplace_back(attrText(p, "key"), attrText(p, "val"));
            });
            sheet.smartTags.push_back(std::move(tag));
        });
    });
}

void writeSmartTags(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx) {
    if (sheet.smartTags.empty()) return;
    // Refused before anything is appended, so the sheet's XML never holds a half-written element.
    if (!ctx.smartTagType) refuseToWrite(sheet, ctx.file, "smart tags in a loaded workbook");
    // The ordered map writes cells in key order whatever the order of the model's list; several
    // tags on one cell share one cellSmartTags element and keep their list order.
    std::map<std::uint64_t, std::vector<const model::SmartTag*>> byCell;
    for (const auto& tag : sheet.smartTags)
        byCell[CellStore::key(tag->cell.row, tag->cell.column)].push_back(tag.get());
    std::string& out = written.xml;
    out += "<smartTags>";
    for (const auto& [key, tags] : byCell) {
        out += "<cellSmartTags r=\"" + columnLetters(CellStore::keyColumn(key)) +
               std::to_string(CellStore::keyRow(key)) + "\">";
        for (const auto* tag : tags) {
            out += "<cellSmartTag type=\"" + std::to_string(ctx.smartTagType(tag->name)) + "\">";
            for (const auto& [k, v] : tag->properties)
                out += "<cellSmartTagPr key=\"" + escaped(k, true) + "\" val=\"" +
                       escaped(v, true) + "\"/>";
            out += "</cellSmartTag>";
        }
        out += "</cellSmartTags>";
    }
    out += "</smartTags>";
}

}  // namespace spreadsheet::xlsx
