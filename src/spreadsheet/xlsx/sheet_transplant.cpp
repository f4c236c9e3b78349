#include "spreadsheet/xlsx/sheet_transplant.h"

#include <algorithm>
#include <map>
#include <set>

#include "spreadsheet/xlsx/content_types.h"
#include "spreadsheet/xlsx/legacy_drawing.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/relationships.h"
#include "spreadsheet/xlsx/sheet_snapshot.h"
#include "spreadsheet/xlsx/source_package.h"
#include "spreadsheet/xlsx/worksheet_part.h"
#include "spreadsheet/xlsx/xml.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {

namespace {

// Parts that belong to the workbook as a whole: a copy within its own
// workbook shares them, a copy into another cannot take them along.
const std::set<std::string_view> workbookLevel = {"pivotCacheDefinition", "slicerCache",
                                                  "timelineCache", "person", "connections"};
// Parts a sheet may bring only within its own workbook, since they lean on
// workbook-level parts, with what the refusal calls them.
const std::map<std::string_view, std::string_view> ownWorkbookOnly = {
    {"pivotTable", "pivot tables"},
    {"slicer", "slicers"},
    {"timeline", "timelines"},
    {"threadedComment", "threaded comments"},
    {"queryTable", "query tables"}};

// The value of attribute `name` of each element `local` in document order,
// found without parsing the whole part (a worksheet may be large).
std::vector<std::string> attributeOfEach(const std::string& text, std::string_view local,
                                         std::string_view name) {
    std::vector<std::string> values;
    for (std::size_t at = text.find(local); at != std::string::npos;
         at = text.find(local, at + local.size())) {
        std::size_t open = text.rfind('<', at);
        char after = at + local.size() < text.size() ? text[at + local.size()] : '>';
        bool element = open != std::string::npos && text.find_first_of("> ", open + 1) >= at &&
                       (open + 1 == at || text[at - 1] == ':') && (after == ' ' || after == '/');
        if (!element) continue;
        std::size_t end = text.find('>', at);
        std::string_view tag(text.data() + at, (end == std::string::npos ? text.size() : end) - at);
        for (std::size_t a = tag.find(name); a != std::string_view::npos;
             a = tag.find(name, a + 1)) {
            bool whole =
                (tag[a - 1] == ' ' || tag[a - 1] == ':') && tag.substr(a + name.size(), 2) == "=\"";
            if (!whole) continue;
            std::size_t start = a + name.size() + 2, stop = tag.find('"', start);
            values.emplace_back(tag.substr(start, stop - start));
            break;
        }
    }
    return values;
}

// "xl/drawings/drawing3.xml" as "xl/drawings/drawing" and ".xml".
std::pair<std::string, std::string> stemOf(const std::string& part) {
    auto slash = part.rfind('/');
    auto dot = part.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = part.size();
    std::string stem = part.substr(0, dot);
    stem.erase(stem.find_last_not_of("0123456789") + 1);
    return {stem, part.substr(dot)};
}

class Transplant {
public:
    Transplant(const model::Sheet& sheet, const OriginPackage& origin, SheetWriteContext& ctx)
        : sheet_(sheet), origin_(origin), ctx_(ctx) {}

    // The part copied under a new name, with the parts it needs; the name it
    // now has. A part is copied once however often it is referred to.
    std::string copy(const std::string& part, std::string_view kind) {
        if (auto it = newNames_.find(part); it != newNames_.end()) return it->second;
        if (!origin_.samePackage)
            if (auto refused = ownWorkbookOnly.find(kind); refused != ownWorkbookOnly.end())
                refuse(std::string(refused->second));
        auto [stem, extension] = stemOf(part);
        std::string name = ctx_.newPartName(stem, extension);
        newNames_.emplace(part, name);
        std::string data = origin_.zip.read(part);
        if (kind == "table") data = renamedTable(asUtf8(std::move(data), ctx_.file, part), part);
        auto rels = related(part);
        if (!rels.items.empty())
            written_.push_back({relationshipsPartOf(name), std::string(contentType::relationships),
                                writeRelationships(rels, name)});
        written_.push_back({name, origin_.types.of(part), std::move(data)});
        return name;
    }

    // The relationships of an original part with their internal targets
    // copied (or, for workbook-level parts of the own workbook, shared).
    Relationships related(const std::string& part, const std::set<std::string>& leaveOut = {}) {
        Relationships rels = readRelationships(origin_.zip, part);
        for (auto& rel : rels.items) {
            std::string_view kind = relationshipKind(rel.type);
            if (rel.external || !origin_.zip.has(rel.target)) continue;
            if (workbookLevel.count(kind)) {
                if (!origin_.samePackage)
                    refuse("parts shared with its workbook (" + std::string(kind) + ")");
                continue;
            }
            if (leaveOut.count(rel.target)) {
                auto [stem, extension] = stemOf(rel.target);
                std::string name = ctx_.newPartName(stem, extension);
                newNames_.emplace(rel.target, name);
                rel.target = name;
                continue;
            }
            rel.target = copy(rel.target, kind);
        }
        return rels;
    }

    // Reads an original part by the name it has in the copy.
    std::string readByNewName(std::string_view name) {
        for (const auto& [original, renamed] : newNames_)
            if (renamed == name) return text(original);
        return text(name);
    }

    // An original part as UTF-8 text, as the reader saw it.
    std::string text(std::string_view part) const {
        return asUtf8(origin_.zip.read(part), ctx_.file, part);
    }

    std::vector<WrittenPart>& written() { return written_; }

    [[noreturn]] void refuse(const std::string& what) const {
        failWrite(ctx_.file, "sheet \"" + sheet_.name + "\" has " + what +
                                 ", which cannot be copied into another workbook yet, so "
                                 "nothing was saved");
    }

    // The table parts of the sheet, in the order its tableParts list them
    // (the order the model's list objects were read in).
    void setTableOrder(const std::vector<std::string>& ids, const Relationships& rels) {
        for (const auto& id : ids)
            if (const auto* rel = rels.byId(id)) tableOrder_.push_back(rel->target);
    }

private:
    // A copied table takes the model's name (renamed where it would clash)
    // and an id of its own in the package.
    std::string renamedTable(std::string data, const std::string& part) {
        pugi::xml_document doc;
        parseXml(doc, data, ctx_.file, part);
        auto root = doc.document_element();
        auto setAttr = [&](const char* name, const std::string& value) {
            if (auto a = root.attribute(name))
                a.set_value(value.c_str());
            else
                root.append_attribute(name) = value.c_str();
        };
        setAttr("id", std::to_string(ctx_.nextTableId++));
        auto at = std::find(tableOrder_.begin(), tableOrder_.end(), part);
        std::size_t index = std::size_t(at - tableOrder_.begin());
        if (at != tableOrder_.end() && index < sheet_.listObjects.size()) {
            setAttr("name", sheet_.listObjects[index]->name);
            setAttr("displayName", sheet_.listObjects[index]->name);
        }
        return std::string(xmlDeclaration) + printed(root);
    }

    const model::Sheet& sheet_;
    const OriginPackage& origin_;
    SheetWriteContext& ctx_;
    std::map<std::string, std::string> newNames_;
    std::vector<WrittenPart> written_;
    std::vector<std::string> tableOrder_;
};

}  // namespace

WrittenSheet transplantSheet(const model::Sheet& sheet, const OriginPackage& origin,
                             SheetWriteContext& ctx) {
    const SourceSheet& source = origin.package.sheets.at(sheet.origin.id);
    Transplant transplant(sheet, origin, ctx);
    // Smart tags name their types by index into their workbook's list.
    if (!origin.samePackage && !sheet.smartTags.empty()) transplant.refuse("smart tags");
    std::string original = transplant.text(source.part);
    WrittenSheet written;
    if (source.kind != "worksheet") {
        if (snapshotOf(sheet).drawing != source.asRead.drawing)
            failWrite(ctx.file, "chart sheet \"" + sheet.name +
                                    "\": changes to its chart cannot be written yet, so "
                                    "nothing was saved");
        written.rels = transplant.related(source.part);
        written.xml = patchChartSheet(std::move(original), sheet, ctx.file, source.part);
    } else {
        // Notes of comments are written anew, numbered apart from the original's.
        Relationships originalRels = readRelationships(origin.zip, source.part);
        std::set<std::string> rewritten;
        auto legacy = attributeOfEach(original, "legacyDrawing", "id");
        const Relationship* notes = legacy.empty() ? nullptr : originalRels.byId(legacy.front());
        if (!sheet.comments.empty() && notes && !notes->external && origin.zip.has(notes->target) &&
            holdsOnlyNotes(transplant.text(notes->target), ctx.file, notes->target) &&
            !originalRels.byType("threadedComment")) {
            rewritten.insert(notes->target);
            if (const auto* comments = originalRels.byType("comments");
                comments && !comments->external)
                rewritten.insert(comments->target);
            ctx.renumberNotes = true;
        }
        transplant.setTableOrder(attributeOfEach(original, "tablePart", "id"), originalRels);
        Relationships rels = transplant.related(source.part, rewritten);
        auto readSource = ctx.readSourcePart;
        ctx.readSourcePart = [&](std::string_view name) { return transplant.readByNewName(name); };
        written = patchWorksheet(std::move(original), std::move(rels), sheet, source, ctx);
        ctx.readSourcePart = std::move(readSource);
        ctx.renumberNotes = false;
    }
    written.relsChanged = true;
    // A part the sheet wrote anew (a drawing with moved anchors) replaces its copy.
    std::set<std::string> rewrittenParts;
    for (const auto& part : written.parts) rewrittenParts.insert(part.name);
    for (auto& extra : transplant.written())
        if (!rewrittenParts.count(extra.name)) written.parts.push_back(std::move(extra));
    return written;
}

}  // namespace spreadsheet::xlsx
