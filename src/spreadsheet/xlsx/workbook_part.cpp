#include "spreadsheet/xlsx/workbook_part.h"

#include <charconv>

#include "spreadsheet/xlsx/read_error.h"

namespace spreadsheet::xlsx {

std::string withoutSheetParts(std::string_view formula) {
    std::string out;
    bool quoted = false;
    std::size_t areaStart = 0;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        char c = formula[i];
        if (c == '\'') quoted = !quoted;
        if (quoted) continue;
        if (c == '!') {
            out.resize(areaStart);
        } else if (c == ',') {
            out += c;
            areaStart = out.size();
            continue;
        }
        if (c != '!') out += c;
    }
    return out;
}

namespace {

int sheetState(std::string_view state) {
    if (state == "hidden") return excel::visibility::hidden;
    if (state == "veryHidden") return excel::visibility::veryHidden;
    return excel::visibility::visible;
}

int parseIndex(std::string_view text, int fallback) {
    int value = fallback;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}

void readWorkbookProtection(const pugi::xml_node& root, model::Workbook& book) {
    auto protection = child(root, "workbookProtection");
    if (!protection) return;
    book.protectStructure = attrBool(protection, "lockStructure", false);
    book.protectWindows = attrBool(protection, "lockWindows", false);
    std::string_view hash = attrText(protection, "workbookPassword");
    unsigned value = 0;
    std::from_chars(hash.data(), hash.data() + hash.size(), value, 16);
    book.passwordHash = std::uint16_t(value);
}

// The date system: serial dates count from 1904 in files made so.
void readWorkbookPr(const pugi::xml_node& root, model::Workbook& book) {
    book.date1904 = attrBool(child(root, "workbookPr"), "date1904", false);
}

void readSmartTagTypes(ReadContext& ctx, const pugi::xml_node& root) {
    forEach(child(root, "smartTagTypes"), "smartTagType", [&](const pugi::xml_node& type) {
        std::string uri(attrText(type, "namespaceUri"));
        ctx.smartTagTypes.push_back(uri + "#" + std::string(attrText(type, "name")));
    });
}

void readSheetList(ReadContext& ctx, std::string_view part, const pugi::xml_node& root,
                   WorkbookPart& workbook, SourcePackage& source) {
    forEach(child(root, "sheets"), "sheet", [&](const pugi::xml_node& node) {
        SheetEntry entry;
        entry.name = attrText(node, "name");
        entry.visible = sheetState(attrText(node, "state"));
        const Relationship* rel = workbook.rels.byId(relId(node));
        if (entry.name.empty()) failRead(ctx.file(), part, "a sheet has no name");
        if (!rel || rel->external)
            failRead(ctx.file(), part, "the part of sheet \"" + entry.name + "\" is missing");
        entry.kind = relationshipKind(rel->type);
        entry.part = rel->target;
        if (entry.kind == "worksheet" || entry.kind == "chartsheet") {
            auto sheet = std::make_shared<model::Sheet>(ctx.book.strings);
            sheet->id = ctx.book.nextSheetId++;
            sheet->kind =
                entry.kind == "chartsheet" ? model::SheetKind::Chart : model::SheetKind::Worksheet;
            sheet->name = entry.name;
            sheet->visible = entry.visible;
            ctx.book.sheets.push_back(sheet);
            entry.sheet = sheet;
            source.sheets[sheet->id] = {entry.part, entry.kind, {}};
        } else {
            std::string xml;
            struct Sink : pugi::xml_writer {
                std::string* out;
                void write(const void* data, size_t size) override {
                    out->append(static_cast<const char*>(data), size);
                }
            } sink;
            sink.out = &xml;
            node.print(sink, "", pugi::format_raw);
            source.unmodelledSheets.push_back(
                {workbook.sheets.size(), std::move(xml), entry.part, rel->type});
        }
        workbook.sheets.push_back(std::move(entry));
    });
    if (ctx.book.sheets.empty())
        failRead(ctx.file(), part, "the workbook has no worksheet or chart sheet");
}

void readDefinedName(ReadContext& ctx, const pugi::xml_node& node, const WorkbookPart& workbook) {
    auto name = std::make_shared<model::Name>();
    std::string_view full = attrText(node, "name");
    constexpr std::string_view builtIn = "_xlnm.";
    name->name = full.substr(0, builtIn.size()) == builtIn ? full.substr(builtIn.size()) : full;
    name->visible = !attrBool(node, "hidden", false);
    std::string_view text = node.text().get();
    name->refersTo = "=" + std::string(text);
    int local = parseIndex(attrText(node, "localSheetId"), -1);
    std::shared_ptr<model::Sheet> sheet;
    if (local >= 0 && std::size_t(local) < workbook.sheets.size())
        sheet = workbook.sheets[std::size_t(local)].sheet;
    if (sheet) {
        name->localSheet = sheet->id;
        if (name->name == "Print_Area") sheet->printArea = withoutSheetParts(text);
    }
    ctx.book.names.push_back(std::move(name));
}

}  // namespace

WorkbookPart readWorkbookPart(ReadContext& ctx, std::string_view part, SourcePackage& source) {
    WorkbookPart workbook;
    workbook.rels = readRelationships(ctx.zip, part);
    std::string text = readPart(ctx, part);
    pugi::xml_document doc;
    parseXml(doc, text, ctx.file(), part);
    pugi::xml_node root = doc.document_element();
    if (localName(root) != "workbook")
        failRead(ctx.file(), part, "the workbook part has no workbook element");

    if (const auto* strings = workbook.rels.byType("sharedStrings"))
        workbook.sharedStringsPart = strings->target;
    readWorkbookProtection(root, ctx.book);
    readWorkbookPr(root, ctx.book);
    readSmartTagTypes(ctx, root);
    readSheetList(ctx, part, root, workbook, source);
    if (auto view = child(child(root, "bookViews"), "workbookView"))
        workbook.activeTab = parseIndex(attrText(view, "activeTab"), 0);
    forEach(child(root, "definedNames"), "definedName",
            [&](const pugi::xml_node& node) { readDefinedName(ctx, node, workbook); });

    // The active sheet is the active tab, or the first modelled sheet.
    if (workbook.activeTab >= 0 && std::size_t(workbook.activeTab) < workbook.sheets.size())
        ctx.book.activeSheet = workbook.sheets[std::size_t(workbook.activeTab)].sheet;
    if (!ctx.book.activeSheet) ctx.book.activeSheet = ctx.book.sheets.front();
    return workbook;
}

}  // namespace spreadsheet::xlsx
