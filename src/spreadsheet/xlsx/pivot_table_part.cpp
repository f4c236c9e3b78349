#include <set>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/sheet_parts.h"

namespace spreadsheet::xlsx {

namespace {

// The field names of the pivot cache, by index.
std::vector<std::string> cacheFieldNames(ReadContext& ctx, std::string_view pivotPart) {
    std::vector<std::string> names;
    auto rels = readRelationships(ctx.zip, pivotPart);
    const auto* cache = rels.byType("pivotCacheDefinition");
    if (!cache || cache->external) return names;
    std::string text = readPart(ctx, cache->target);
    pugi::xml_document doc;
    parseXml(doc, text, ctx.file(), cache->target);
    forEach(child(doc.document_element(), "cacheFields"), "cacheField",
            [&](const pugi::xml_node& f) { names.emplace_back(attrText(f, "name")); });
    return names;
}

}  // namespace

void readPivotTable(ReadContext& ctx, std::string_view part, model::Sheet& sheet) {
    auto fields = cacheFieldNames(ctx, part);
    std::string text = readPart(ctx, part);
    pugi::xml_document doc;
    parseXml(doc, text, ctx.file(), part);
    auto root = doc.document_element();
    auto pivot = std::make_shared<model::PivotTable>();
    pivot->name = attrText(root, "name");
    pivot->tag = attrText(root, "tag");
    auto location = child(root, "location");
    std::string_view ref = attrText(location, "ref");
    auto range = parseArea(ref);
    if (!range)
        failRead(ctx.file(), part,
                 "the pivot table location \"" + std::string(ref) + "\" is not valid");
    pivot->tableRange1 = *range;
    // Page fields sit above the table, one row each and a blank row between.
    int pages = integer(attrText(location, "rowPageCount"), 0);
    if (pages > 0 && range->top - pages - 1 >= 1) {
        Rect withPages = *range;
        withPages.top = range->top - pages - 1;
        pivot->tableRange2 = withPages;
    }

    auto fieldName = [&](int index) -> std::string {
        return index >= 0 && std::size_t(index) < fields.size() ? fields[std::size_t(index)]
                                                                : std::string();
    };
    // A field is hidden unless it stands on the row, column or page axis. A
    // data field is a field of its own ("Sum of Sales"), so the field it sums
    // stays hidden while it is on no axis.
    std::set<int> onAxis;
    // With two or more data fields, the values pseudo-field (-2) stands among
    // the row or column fields under the table's data caption.
    std::string dataCaption(attrText(root, "dataCaption"));
    if (dataCaption.empty()) dataCaption = model::PivotTable::valuesFieldName;
    auto readAxis = [&](std::string_view element, std::string_view attribute,
                        std::vector<std::string>& out) {
        forEach(child(root, element), element == "pageFields" ? "pageField" : "field",
                [&](const pugi::xml_node& f) {
                    int index = integer(attrText(f, attribute), -1);
                    if (index == -2 && element != "pageFields") out.push_back(dataCaption);
                    if (index < 0) return;
                    onAxis.insert(index);
                    out.push_back(fieldName(index));
                });
    };
    readAxis("rowFields", "x", pivot->rowFields);
    readAxis("colFields", "x", pivot->columnFields);
    readAxis("pageFields", "fld", pivot->pageFields);
    forEach(child(root, "dataFields"), "dataField", [&](const pugi::xml_node& f) {
        int index = integer(attrText(f, "fld"), -1);
        std::string name(attrText(f, "name"));
        pivot->dataFields.push_back(name.empty() ? fieldName(index) : name);
    });
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!onAxis.count(int(i))) pivot->hiddenFields.push_back(fields[i]);
    sheet.pivotTables.push_back(std::move(pivot));
}

}  // namespace spreadsheet::xlsx
