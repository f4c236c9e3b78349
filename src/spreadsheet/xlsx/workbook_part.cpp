/*
 * Converts between the workbook part of an xlsx package and the model, in both directions. Reading
 * lists the sheets in tab order, creates an empty model sheet for each worksheet and chart sheet,
 * keeps the XML of other kinds, and then resolves defined names and the active tab against that
 * list, so the list must come first. Writing goes through WorkbookPartWriter, which either
 * composes a new part or parses the loaded one and swaps in the pieces the model owns. Tab
 * positions count every planned sheet, modelled or not.
 */
#include "spreadsheet/xlsx/workbook_part.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <set>

#include "spreadsheet/detail/text.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/sheet_protection.h"

namespace spreadsheet::xlsx {

// Copies the formula and, at each '!' outside quotes, cuts the copy back to where the current area
// began, which drops the sheet name. Quoted text is skipped, so a comma or '!' inside a sheet name
// splits nothing: "'A,B'!$A$1,'A,B'!$C$3" gives "$A$1,$C$3". An area without a sheet part stays as
// it is.
std::string withoutSheetParts(std::string_view formula) {
    std::string out;
    bool quoted = false;
    std::size_t areaStart = 0;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        char c = formula[i];
        // A doubled quote inside a name toggles twice and leaves the state as it was. The closing
        // quote itself is copied, and the '!' after it removes it again.
        if (c == '\'') quoted = !quoted;
        if (quoted) continue;
        if (c == '!') {
            out.resize(areaStart);
        } else if (c == ',') {
            out += c;
            // The comma belongs to the finished area, so a later '!' cuts back to just behind it.
            areaStart = out.size();
            continue;
        }
        if (c != '!') out += c;
    }
    return out;
}

namespace {

// A missing or unknown state counts as visible.
int sheetState(std::string_view state) {
    if (state == "hidden") return excel::visibility::hidden;
    if (state == "veryHidden") return excel::visibility::veryHidden;
    return excel::visibility::visible;
}

// The whole text must be a number: empty text, "3x", a leading '+' or a value too large for int
// all give the fallback. Negative numbers pass, so callers check the range themselves.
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
    book.password = readPasswordHash(protection, "workbook");
}

// The date system: serial dates count from 1904 in files made so.
void readWorkbookPr(const pugi::xml_node& root, model::Workbook& book) {
    book.date1904 = attrBool(child(root, "workbookPr"), "date1904", false);
}

// Each type is kept as uri#name in one string. smartTagTypesXml splits at the last '#', so a URI
// with a '#' of its own comes back whole as long as the name has none.
void readSmartTagTypes(ReadContext& ctx, const pugi::xml_node& root) {
    forEach(child(root, "smartTagTypes"), "smartTagType", [&](const pugi::xml_node& type) {
        std::string uri(attrText(type, "namespaceUri"));
        ctx.smartTagTypes.push_back(uri + "#" + std::string(attrText(type, "name")));
    });
}

// Fills two lists that differ: workbook.sheets gets every tab, the book just the worksheets and
// chart sheets. With a worksheet, an xlMacrosheet and a chart sheet, the chart sheet has index 2
// in the first and 1 in the second. Tab indexes from the file therefore have to be looked up in
// workbook.sheets.
void readSheetList(ReadContext& ctx, std::string_view part, const pugi::xml_node& root,
                   WorkbookPart& workbook, SourcePackage& source) {
    forEach(child(root, "sheets"), "sheet", [&](const pugi::xml_node& node) {
        SheetEntry entry;
        entry.name = decodeEscapes(attrText(node, "name"));
        entry.visible = sheetState(attrText(node, "state"));
        // This may be null. It is judged after the name checks, so a bad name is reported first.
        const Relationship* rel = workbook.rels.byId(relId(node));
        if (auto problem = detail::sheetNameProblem(entry.name); !problem.empty())
            failRead(ctx.file(), part,
                     "the sheet name \"" + std::string(detail::firstCharacters(entry.name, 40)) +
                         "\" is not allowed (" + problem + ")");
        for (const auto& other : workbook.sheets)
            if (detail::equalsFolded(other.name, entry.name))
                failRead(ctx.file(), part,
                         "two sheets are named \"" + entry.name + "\" (case aside)");
        // An external target is no part of the package, so it counts as missing too. The code
        // below relies on rel not being null.
        if (!rel || rel->external)
            failRead(ctx.file(), part, "the part of sheet \"" + entry.name + "\" is missing");
        entry.kind = relationshipKind(rel->type);
        entry.part = rel->target;
        if (entry.kind == "worksheet" || entry.kind == "chartsheet") {
            auto sheet = std::make_shared<model::Sheet>(ctx.book.strings);
            // The id, not the position, ties the sheet to its source part and to its local names.
            sheet->id = ctx.book.nextSheetId++;
            sheet->kind =
                entry.kind == "chartsheet" ? model::SheetKind::Chart : model::SheetKind::Worksheet;
            sheet->name = entry.name;
            sheet->visible = entry.visible;
            ctx.book.sheets.push_back(sheet);
            // Entry and book share one sheet object, so a print area set later through the entry
            // shows in the book.
            entry.sheet = sheet;
            source.sheets[sheet->id] = {entry.part, entry.kind, {}};
        } else {
            // The element is kept as raw text, so that sheetsXml can write it back with its
            // attributes.
            std::string xml;
            struct Sink : pugi::xml_writer {
                std::string* out;
                void write(const void* data, size_t size) override {
                    out->append(static_cast<const char*>(data), size);
                }
            } sink;
            sink.out = &xml;
            node.print(sink, "", pugi::format_raw);
            // workbook.sheets has not grown yet, so its size is this tab's zero-based position.
            // entry.sheet stays null, which marks the tab as unmodelled for later lookups.
            source.unmodelledSheets.push_back(
                {workbook.sheets.size(), std::move(xml), entry.part, rel->type});
        }
        workbook.sheets.push_back(std::move(entry));
    });
    // readWorkbookPart relies on this check when it falls back to the first sheet, as front()
    // needs a list that is not empty.
    if (ctx.book.sheets.empty())
        failRead(ctx.file(), part, "the workbook has no worksheet or chart sheet");
}

void readDefinedName(ReadContext& ctx, const pugi::xml_node& node, const WorkbookPart& workbook) {
    auto name = std::make_shared<model::Name>();
    std::string_view full = attrText(node, "name");
    constexpr std::string_view builtIn = "_xlnm.";
    // The model holds built-in names without the prefix: _xlnm.Print_Area becomes Print_Area.
    // definedNamesXml puts it back for the names in builtInNames.
    name->name = full.substr(0, builtIn.size()) == builtIn ? full.substr(builtIn.size()) : full;
    name->visible = !attrBool(node, "hidden", false);
    std::string_view text = node.text().get();
    name->refersTo = "=" + std::string(text);
    // localSheetId is a position among the tabs of every kind, so the sheet list must be complete
    // by now. The fallback -1 fails the range check below.
    int local = parseIndex(attrText(node, "localSheetId"), -1);
    std::shared_ptr<model::Sheet> sheet;
    if (local >= 0 && std::size_t(local) < workbook.sheets.size())
        sheet = workbook.sheets[std::size_t(local)].sheet;
    if (sheet) {
        name->localSheet = sheet->id;
        // The sheet holds its print area as bare cells: Data!$A$1:$B$2 is kept as $A$1:$B$2. The
        // name goes into the book as well, and namesToWrite brings the two together again.
        if (name->name == "Print_Area") sheet->printArea = withoutSheetParts(text);
    }
    ctx.book.names.push_back(std::move(name));
}

}  // namespace

// The order of the steps matters: readSheetList resolves sheet ids through the relationships, and
// the names and the active tab point into the list it fills.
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
    if (const auto* styles = workbook.rels.byType("styles")) workbook.stylesPart = styles->target;
    if (const auto* theme = workbook.rels.byType("theme")) workbook.themePart = theme->target;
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
    // An index out of range sets nothing, and a tab of an unmodelled kind sets null. readSheetList
    // has made sure that there is a first sheet to fall back on.
    if (!ctx.book.activeSheet) ctx.book.activeSheet = ctx.book.sheets.front();
    return workbook;
}

namespace {

// Names written with the _xlnm. prefix that readDefinedName takes off. A built-in name not in this
// set goes out without it.
const std::set<std::string_view> builtInNames = {"Print_Area", "Print_Titles", "_FilterDatabase",
                                                 "Criteria",   "Extract",      "Consolidate_Area",
                                                 "Database",   "Sheet_Title"};

// Builds the part from the model. It holds references, so the book, the planned sheets and the
// smart tag types must outlive it. The helpers ending in Xml return an element as text, and an
// empty result leaves that element out.
class WorkbookPartWriter {
public:
    WorkbookPartWriter(const model::Workbook& book, const std::vector<PlannedSheet>& sheets,
                       const std::vector<std::string>& smartTagTypes)
        : book_(book), sheets_(sheets), smartTagTypes_(smartTagTypes) {}

    // The schema fixes the order of these children, so protection stands before the views and the
    // names after the sheets. The main namespace is the default one here, hence the empty
    // prefixes.
    std::string writeNew() const {
        std::string out(xmlDeclaration);
        out += "<workbook xmlns=\"" + std::string(ns::spreadsheet) + "\" xmlns:r=\"" +
               std::string(ns::relationships) + "\">";
        out += protectionXml("");
        out += "<bookViews><workbookView activeTab=\"" + std::to_string(activeTab()) +
               "\"/></bookViews>";
        out += sheetsXml("", "r") + definedNamesXml("") + smartTagTypesXml() + "</workbook>";
        return out;
    }

    // The loaded workbook part with the sheets, names, protection and active
    // tab written from the model, everything else as it was.
    std::string patch(std::string text, std::string_view file, std::string_view part) const {
        pugi::xml_document doc;
        parseXml(doc, text, file, part);
        auto root = doc.document_element();
        // New elements must carry the prefix the root uses: x:workbook gives "x:", a plain
        // workbook gives none.
        std::string rootName = root.name();
        std::string prefix = rootName.find(':') == std::string::npos
                                 ? ""
                                 : rootName.substr(0, rootName.find(':') + 1);
        // The prefix for relationship ids comes from the root's declarations, with "r" if none
        // fits. Testing just the 13 characters of "relationships" at the end accepts both the
        // transitional and the strict namespace. If several fit, the last one wins.
        std::string r = "r";
        for (auto a = root.first_attribute(); a; a = a.next_attribute()) {
            std::string_view name(a.name()), value(a.value());
            if (name.substr(0, 6) == "xmlns:" && value.size() >= 13 &&
                value.substr(value.size() - 13) == "relationships")
                r = std::string(name.substr(6));
        }
        if (auto view = child(child(root, "bookViews"), "workbookView")) {
            // Removing the attribute first lets the same code serve views with and without one.
            view.remove_attribute("activeTab");
            view.append_attribute("activeTab") = activeTab();
        }
        // Replace the three elements by markers, then splice the new text in.
        auto replace = [&](std::string_view local, std::string_view after, const char* marker) {
            auto node = child(root, local);
            if (!node) {
                auto anchor = child(root, after);
                node = anchor ? root.insert_child_after(pugi::node_pcdata, anchor)
                              : root.prepend_child(pugi::node_pcdata);
                node.set_value(marker);
                return;
            }
            // The marker goes in right before the old element, so the new text lands in the same
            // place among its siblings.
            auto placeholder = root.insert_child_before(pugi::node_pcdata, node);
            placeholder.set_value(marker);
            root.remove_child(node);
        };
        replace("workbookProtection", "workbookPr", "@@vx-protection@@");
        replace("sheets", "bookViews", "@@vx-sheets@@");
        replace("definedNames", "sheets", "@@vx-names@@");
        // The new elements exist as text and not as nodes, so the tree is printed with the markers
        // in it. They hold no character that XML escapes, so find meets them unchanged.
        std::string out = printed(root);
        auto splice = [&](const char* marker, const std::string& with) {
            auto at = out.find(marker);
            if (at != std::string::npos) out.replace(at, std::strlen(marker), with);
        };
        // An empty replacement just deletes the marker. That is how lifted protection, or a book
        // left without names, loses its old element.
        splice("@@vx-protection@@", protectionXml(prefix));
        splice("@@vx-sheets@@", sheetsXml(prefix, r));
        splice("@@vx-names@@", definedNamesXml(prefix));
        return std::string(xmlDeclaration) + out;
    }

private:
    // Used by writeNew alone, so it needs no prefix. patch leaves the types of the loaded part as
    // they are.
    std::string smartTagTypesXml() const {
        if (smartTagTypes_.empty()) return {};
        std::string out = "<smartTagTypes>";
        for (const auto& type : smartTagTypes_) {
            // Without a '#' the whole text is the name and the URI is empty.
            auto hash = type.rfind('#');
            std::string uri = hash == std::string::npos ? std::string() : type.substr(0, hash);
            std::string name = hash == std::string::npos ? type : type.substr(hash + 1);
            out += "<smartTagType namespaceUri=\"";
            appendEscaped(out, uri, true);
            out += "\" name=\"";
            appendEscaped(out, name, true);
            out += "\"/>";
        }
        return out + "</smartTagTypes>";
    }

    std::string sheetsXml(const std::string& prefix, const std::string& r) const {
        std::string out = "<" + prefix + "sheets>";
        int sheetId = 1;
        for (const auto& planned : sheets_) {
            // A carried-over element goes back as it was read, with its own sheetId and
            // relationship id, and does not advance the counter. Modelled sheets are numbered
            // 1001, 1002 and so on.
            if (planned.unmodelled) {
                out += planned.unmodelled->sheetXml;
                continue;
            }
            out += "<" + prefix + "sheet name=\"";
            appendEscapedString(out, planned.sheet->name, true);
            out += "\" sheetId=\"" + std::to_string(1000 + sheetId++) + '"';
            if (planned.sheet->visible == excel::visibility::hidden) out += " state=\"hidden\"";
            if (planned.sheet->visible == excel::visibility::veryHidden)
                out += " state=\"veryHidden\"";
            out += " " + r + ":id=\"" + planned.relId + "\"/>";
        }
        return out + "</" + prefix + "sheets>";
    }

    // Counts carried-over sheets too, as localSheetId and activeTab do: with one of them in front,
    // the first modelled sheet has index 1. Gives -1 if the sheet is not planned.
    int tabIndex(std::uint32_t sheetId) const {
        for (std::size_t i = 0; i < sheets_.size(); ++i)
            if (sheets_[i].sheet && sheets_[i].sheet->id == sheetId) return int(i);
        return -1;
    }

    const model::Sheet* sheetById(std::uint32_t id) const {
        for (const auto& sheet : book_.sheets)
            if (sheet->id == id) return sheet.get();
        return nullptr;
    }

    // A sheet's print area as its Print_Area name refers to it: the areas
    // PageSetup holds, each with the sheet's quoted name.
    static std::string printAreaFormula(const model::Sheet& sheet) {
        std::string quoted = "'";
        // A quote inside the name is doubled: Year's becomes 'Year''s'.
        for (char c : sheet.name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        quoted += "'!";
        std::string out = "=";
        std::size_t start = 0;
        // Cuts the text at its commas. For "$A$1,$C$3" start goes 0, 5, 10, and 10 is past the
        // size of 9, which ends the loop.
        while (start <= sheet.printArea.size()) {
            auto end = sheet.printArea.find(',', start);
            if (end == std::string::npos) end = sheet.printArea.size();
            if (out.size() > 1) out += ',';
            out += quoted + sheet.printArea.substr(start, end - start);
            start = end + 1;
        }
        return out;
    }

    // The names, with print areas as PageSetup left them.
    std::vector<model::Name> namesToWrite() const {
        std::vector<model::Name> names;
        // Sheets whose print area a name already covers. The second loop adds names for the rest.
        std::set<std::uint32_t> withPrintArea;
        for (const auto& name : book_.names) {
            model::Name copy = *name;
            if (name->name == "Print_Area" && name->localSheet) {
                const auto* sheet = sheetById(name->localSheet);
                // Three cases drop the name: its sheet is gone, the print area has been cleared,
                // or an earlier name covers the sheet. The insert comes last, so a sheet is
                // recorded just when its name is kept.
                if (!sheet || sheet->printArea.empty() || !withPrintArea.insert(sheet->id).second)
                    continue;
                // The name keeps its own text while that gives the same cells as the sheet, and is
                // rebuilt from the sheet otherwise. substr(1) leaves out the '='.
                if (withoutSheetParts(std::string_view(name->refersTo).substr(1)) !=
                    sheet->printArea)
                    copy.refersTo = printAreaFormula(*sheet);
            }
            names.push_back(std::move(copy));
        }
        for (const auto& sheet : book_.sheets) {
            if (sheet->printArea.empty() || withPrintArea.count(sheet->id)) continue;
            model::Name name;
            name.name = "Print_Area";
            name.localSheet = sheet->id;
            name.refersTo = printAreaFormula(*sheet);
            names.push_back(std::move(name));
        }
        return names;
    }

    std::string definedNamesXml(const std::string& prefix) const {
        auto names = namesToWrite();
        if (names.empty()) return {};
        std::string out = "<" + prefix + "definedNames>";
        for (const auto& name : names) {
            out += "<" + prefix + "definedName name=\"";
            appendEscaped(out, (builtInNames.count(name.name) ? "_xlnm." : "") + name.name, true);
            out += '"';
            if (!name.visible) out += " hidden=\"1\"";
            // A localSheet of zero marks a name of the whole workbook, which gets no localSheetId.
            if (name.localSheet) {
                int index = tabIndex(name.localSheet);
                if (index < 0) continue;
                out += " localSheetId=\"" + std::to_string(index) + '"';
            }
            out += '>';
            std::string_view refersTo = name.refersTo;
            // The file stores formulas without the '=' that readDefinedName adds.
            if (!refersTo.empty() && refersTo.front() == '=') refersTo.remove_prefix(1);
            appendEscaped(out, refersTo, false);
            out += "</" + prefix + "definedName>";
        }
        return out + "</" + prefix + "definedNames>";
    }

    // With neither flag set nothing is written, not even a password the book still holds.
    std::string protectionXml(const std::string& prefix) const {
        if (!book_.protectStructure && !book_.protectWindows) return {};
        std::string out = "<" + prefix + "workbookProtection";
        writePasswordHash(out, book_.password, "workbook");
        if (book_.protectStructure) out += " lockStructure=\"1\"";
        if (book_.protectWindows) out += " lockWindows=\"1\"";
        return out + "/>";
    }

    // A missing active sheet, or one that is not planned, gives the first tab: max lifts the -1 of
    // tabIndex to 0.
    int activeTab() const {
        return book_.activeSheet ? std::max(0, tabIndex(book_.activeSheet->id)) : 0;
    }

    const model::Workbook& book_;
    const std::vector<PlannedSheet>& sheets_;
    const std::vector<std::string>& smartTagTypes_;
};

}  // namespace

std::string writeWorkbookPart(const model::Workbook& book, const std::vector<PlannedSheet>& sheets,
                              const std::vector<std::string>& smartTagTypes,
                              std::optional<std::string> original, std::string_view file,
                              std::string_view part) {
    // The writer lives for this call alone, so its references stay valid. file and part matter
    // just to patch, which hands them to the parser.
    WorkbookPartWriter writer(book, sheets, smartTagTypes);
    return original ? writer.patch(std::move(*original), file, part) : writer.writeNew();
}

}  // namespace spreadsheet::xlsx
