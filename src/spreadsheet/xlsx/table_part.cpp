#include <charconv>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/sheet_parts.h"

namespace spreadsheet::xlsx {

namespace {

int count(std::string_view text, int fallback) {
    int value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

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
    table->hasHeaders = count(attrText(root, "headerRowCount"), 1) != 0;
    table->showTotals = count(attrText(root, "totalsRowCount"), 0) > 0;
    table->showAutoFilter = static_cast<bool>(child(root, "autoFilter"));
    if (attrText(root, "tableType") == "queryTable")
        table->sourceType = excel::listSourceType::external;
    if (attrText(root, "tableType") == "xml") table->sourceType = excel::listSourceType::xml;
    sheet.listObjects.push_back(std::move(table));
}

}  // namespace spreadsheet::xlsx
