#include "spreadsheet/xlsx/writer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/sheet_snapshot.h"
#include "spreadsheet/xlsx/sheet_writer.h"
#include "spreadsheet/xlsx/source_package.h"
#include "spreadsheet/xlsx/workbook_part.h"
#include "spreadsheet/xlsx/xml.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {

namespace {

constexpr std::string_view declaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr std::string_view relBase =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view mainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view worksheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr std::string_view sharedStringsType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

// Legacy drawings of new sheets number their shapes from 1024 times this, clear
// of the blocks that loaded sheets use.
constexpr int firstDrawingIdBlock = 500;

const std::set<std::string_view> builtInNames = {"Print_Area", "Print_Titles", "_FilterDatabase",
                                                 "Criteria",   "Extract",      "Consolidate_Area",
                                                 "Database",   "Sheet_Title"};

// A sheet as it goes into the package.
struct PlannedSheet {
    const model::Sheet* sheet = nullptr;  // null for a carried-over unmodelled sheet
    const UnmodelledSheet* unmodelled = nullptr;
    std::string part, relId, relType;
};

class PackageWriter {
public:
    PackageWriter(const model::Workbook& book, std::string_view file) : book_(book), file_(file) {
        if (book.source) {
            source_ = book.source.get();
            zip_ = std::make_unique<ZipReader>(source_->bytes, source_->file);
        }
    }

    std::string write() {
        planSheets();
        ZipWriter out;
        std::set<std::string> written;
        auto add = [&](std::string name, std::string data) {
            written.insert(name);
            out.add(std::move(name), std::move(data));
        };
        int drawingIdBlock = firstDrawingIdBlock;
        for (const auto& planned : sheets_) {
            if (!planned.sheet) continue;
            SheetWriteContext ctx{
                strings_,
                file_,
                [&](std::string_view stem, std::string_view ext) { return newPartName(stem, ext); },
                drawingIdBlock++,
                nextTableId_,
                nullptr,
                nullptr};
            if (zip_) ctx.readSourcePart = [&](std::string_view part) { return zip_->read(part); };
            // A new workbook lists the smart tag types its sheets use.
            if (!source_)
                ctx.smartTagType = [&](const std::string& type) { return smartTagType(type); };
            WrittenSheet sheet;
            if (const auto* source = sourceSheet(*planned.sheet)) {
                if (source->kind != "worksheet") {
                    // Chart sheets are carried over as they were.
                    if (snapshotOf(*planned.sheet).drawing != source->asRead.drawing)
                        failWrite(file_, "chart sheet \"" + planned.sheet->name +
                                             "\": changes to its chart cannot be written yet, so "
                                             "nothing was saved");
                    continue;
                }
                sheet =
                    patchWorksheet(zip_->read(planned.part), readRelationships(*zip_, planned.part),
                                   *planned.sheet, *source, ctx);
            } else {
                sheet = writeNewWorksheet(*planned.sheet, ctx);
            }
            if (sheet.relsChanged && !sheet.rels.items.empty())
                add(relationshipsPartOf(planned.part),
                    writeRelationships(sheet.rels, planned.part));
            else if (sheet.relsChanged)
                written.insert(relationshipsPartOf(planned.part));  // no relationships left
            add(planned.part, std::move(sheet.xml));
            for (auto& extra : sheet.parts) {
                // Parts the package had keep their content types.
                if (!extra.name.ends_with(".rels") && !(zip_ && zip_->has(extra.name)))
                    newTypes_.emplace_back(extra.name, extra.contentType);
                add(extra.name, std::move(extra.data));
            }
        }
        add(workbookPart(), writeWorkbookXml());
        add(relationshipsPartOf(workbookPart()), writeWorkbookRels());
        add("xl/sharedStrings.xml", strings_.write());
        add("[Content_Types].xml", writeContentTypes());
        if (!source_) {
            add("_rels/.rels",
                writeRelationships(
                    {{{"rId1", std::string(relBase) + "officeDocument", "xl/workbook.xml", false}}},
                    ""));
            add("xl/styles.xml", minimalStyles());
        } else {
            // Everything else as it was read; the calculation chain is left
            // out because the cells it lists may have changed.
            for (const auto& name : zip_->names()) {
                if (written.count(name) || name == calcChainPart() || name.back() == '/' ||
                    name == sharedStringsPartRead())
                    continue;
                add(name, zip_->read(name));
            }
        }
        return out.finish(file_);
    }

private:
    const SourceSheet* sourceSheet(const model::Sheet& sheet) const {
        if (!source_) return nullptr;
        auto it = source_->sheets.find(sheet.id);
        // Ids are per workbook: a sheet copied in from another book gets a new
        // id and so is written from the model.
        return it == source_->sheets.end() ? nullptr : &it->second;
    }

    std::string workbookPart() const { return source_ ? source_->workbookPart : "xl/workbook.xml"; }

    std::string calcChainPart() const { return source_ ? relTarget("calcChain") : std::string(); }
    std::string sharedStringsPartRead() const {
        return source_ ? relTarget("sharedStrings") : std::string();
    }
    std::string relTarget(std::string_view kind) const {
        const auto* rel = workbookRels().byType(kind);
        return rel ? rel->target : std::string();
    }
    const Relationships& workbookRels() const {
        if (!rels_)
            rels_ = source_ ? readRelationships(*zip_, source_->workbookPart) : Relationships();
        return *rels_;
    }

    int smartTagType(const std::string& type) {
        auto it = std::find(smartTagTypes_.begin(), smartTagTypes_.end(), type);
        if (it != smartTagTypes_.end()) return int(it - smartTagTypes_.begin());
        smartTagTypes_.push_back(type);
        return int(smartTagTypes_.size() - 1);
    }

    std::string smartTagTypesXml() const {
        if (smartTagTypes_.empty()) return {};
        std::string out = "<smartTagTypes>";
        for (const auto& type : smartTagTypes_) {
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

    std::string newPartName(std::string_view stem, std::string_view extension) {
        for (int n = 1;; ++n) {
            std::string name = std::string(stem) + std::to_string(n) + std::string(extension);
            if (taken_.insert(name).second) return name;
        }
    }

    void planSheets() {
        auto& taken = taken_;
        if (zip_) taken.insert(zip_->names().begin(), zip_->names().end());
        int next = 1;
        std::vector<PlannedSheet> modelled;
        for (const auto& sheet : book_.sheets) {
            PlannedSheet planned;
            planned.sheet = sheet.get();
            if (const auto* s = sourceSheet(*sheet)) {
                planned.part = s->part;
                planned.relType = std::string(relBase) + s->kind;
            } else {
                do planned.part = "xl/worksheets/sheet" + std::to_string(next++) + ".xml";
                while (taken.count(planned.part));
                taken.insert(planned.part);
                planned.relType = std::string(relBase) + "worksheet";
                newParts_.push_back(planned.part);
            }
            planned.relId = "vxSheet" + std::to_string(modelled.size() + 1);
            modelled.push_back(std::move(planned));
        }
        // Unmodelled sheets go back to their places in the tab order.
        std::size_t m = 0;
        std::vector<const UnmodelledSheet*> others;
        if (source_)
            for (const auto& u : source_->unmodelledSheets) others.push_back(&u);
        std::size_t o = 0;
        while (m < modelled.size() || o < others.size()) {
            if (o < others.size() && others[o]->position <= sheets_.size()) {
                PlannedSheet planned;
                planned.unmodelled = others[o++];
                sheets_.push_back(planned);
            } else if (m < modelled.size()) {
                sheets_.push_back(std::move(modelled[m++]));
            } else {
                PlannedSheet planned;
                planned.unmodelled = others[o++];
                sheets_.push_back(planned);
            }
        }
    }

    std::string sheetsXml(const std::string& prefix, const std::string& r) const {
        std::string out = "<" + prefix + "sheets>";
        int sheetId = 1;
        for (const auto& planned : sheets_) {
            if (planned.unmodelled) {
                out += planned.unmodelled->sheetXml;
                continue;
            }
            out += "<" + prefix + "sheet name=\"";
            appendEscaped(out, planned.sheet->name, true);
            out += "\" sheetId=\"" + std::to_string(1000 + sheetId++) + '"';
            if (planned.sheet->visible == excel::visibility::hidden) out += " state=\"hidden\"";
            if (planned.sheet->visible == excel::visibility::veryHidden)
                out += " state=\"veryHidden\"";
            out += " " + r + ":id=\"" + planned.relId + "\"/>";
        }
        return out + "</" + prefix + "sheets>";
    }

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
        for (char c : sheet.name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        quoted += "'!";
        std::string out = "=";
        std::size_t start = 0;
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
        std::set<std::uint32_t> withPrintArea;
        for (const auto& name : book_.names) {
            model::Name copy = *name;
            if (name->name == "Print_Area" && name->localSheet) {
                const auto* sheet = sheetById(name->localSheet);
                if (!sheet || sheet->printArea.empty() || !withPrintArea.insert(sheet->id).second)
                    continue;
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
            if (name.localSheet) {
                int index = tabIndex(name.localSheet);
                if (index < 0) continue;
                out += " localSheetId=\"" + std::to_string(index) + '"';
            }
            out += '>';
            std::string_view refersTo = name.refersTo;
            if (!refersTo.empty() && refersTo.front() == '=') refersTo.remove_prefix(1);
            appendEscaped(out, refersTo, false);
            out += "</" + prefix + "definedName>";
        }
        return out + "</" + prefix + "definedNames>";
    }

    std::string protectionXml(const std::string& prefix) const {
        if (!book_.protectStructure && !book_.protectWindows) return {};
        std::string out = "<" + prefix + "workbookProtection";
        if (book_.passwordHash) {
            char hash[8];
            std::snprintf(hash, sizeof hash, "%04X", unsigned(book_.passwordHash));
            out += std::string(" workbookPassword=\"") + hash + '"';
        }
        if (book_.protectStructure) out += " lockStructure=\"1\"";
        if (book_.protectWindows) out += " lockWindows=\"1\"";
        return out + "/>";
    }

    int activeTab() const {
        return book_.activeSheet ? std::max(0, tabIndex(book_.activeSheet->id)) : 0;
    }

    std::string writeWorkbookXml() const {
        if (!source_) {
            std::string out(declaration);
            out +=
                "<workbook xmlns=\"" + std::string(mainNs) +
                "\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
            out += protectionXml("");
            out += "<bookViews><workbookView activeTab=\"" + std::to_string(activeTab()) +
                   "\"/></bookViews>";
            out += sheetsXml("", "r") + definedNamesXml("") + smartTagTypesXml() + "</workbook>";
            return out;
        }
        // The loaded workbook part with the sheets, names, protection and
        // active tab written from the model, everything else as it was.
        std::string text = zip_->read(source_->workbookPart);
        pugi::xml_document doc;
        parseXml(doc, text, file_, source_->workbookPart);
        auto root = doc.document_element();
        std::string rootName = root.name();
        std::string prefix = rootName.find(':') == std::string::npos
                                 ? ""
                                 : rootName.substr(0, rootName.find(':') + 1);
        std::string r = "r";
        for (auto a = root.first_attribute(); a; a = a.next_attribute()) {
            std::string_view name(a.name()), value(a.value());
            if (name.substr(0, 6) == "xmlns:" && value.size() >= 13 &&
                value.substr(value.size() - 13) == "relationships")
                r = std::string(name.substr(6));
        }
        if (auto view = child(child(root, "bookViews"), "workbookView")) {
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
            auto placeholder = root.insert_child_before(pugi::node_pcdata, node);
            placeholder.set_value(marker);
            root.remove_child(node);
        };
        replace("workbookProtection", "workbookPr", "@@vx-protection@@");
        replace("sheets", "bookViews", "@@vx-sheets@@");
        replace("definedNames", "sheets", "@@vx-names@@");
        std::string out = printed(root);
        auto splice = [&](const char* marker, const std::string& with) {
            auto at = out.find(marker);
            if (at != std::string::npos) out.replace(at, std::strlen(marker), with);
        };
        splice("@@vx-protection@@", protectionXml(prefix));
        splice("@@vx-sheets@@", sheetsXml(prefix, r));
        splice("@@vx-names@@", definedNamesXml(prefix));
        return std::string(declaration) + out;
    }

    std::string writeWorkbookRels() const {
        Relationships rels;
        std::set<std::string> dropped = {"worksheet", "chartsheet", "calcChain", "sharedStrings"};
        if (source_)
            for (const auto& rel : workbookRels().items)
                if (!dropped.count(std::string(relationshipKind(rel.type))))
                    rels.items.push_back(rel);
        for (const auto& planned : sheets_)
            if (planned.sheet)
                rels.items.push_back({planned.relId, planned.relType, planned.part, false});
        rels.items.push_back(
            {"vxStrings", std::string(relBase) + "sharedStrings", "xl/sharedStrings.xml", false});
        if (!source_)
            rels.items.push_back(
                {"vxStyles", std::string(relBase) + "styles", "xl/styles.xml", false});
        return writeRelationships(rels, workbookPart());
    }

    std::string writeContentTypes() const {
        std::string overrides;
        auto override = [&](const std::string& part, std::string_view type) {
            overrides +=
                "<Override PartName=\"/" + part + "\" ContentType=\"" + std::string(type) + "\"/>";
        };
        for (const auto& part : newParts_) override(part, worksheetType);
        for (const auto& [part, type] : newTypes_) override(part, type);
        if (!source_) {
            std::string out(declaration);
            out +=
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" "
                "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
            override("xl/workbook.xml",
                     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
            override("xl/styles.xml",
                     "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
            override("xl/sharedStrings.xml", sharedStringsType);
            return out + overrides + "</Types>";
        }
        std::string text = zip_->read("[Content_Types].xml");
        pugi::xml_document doc;
        parseXml(doc, text, file_, "[Content_Types].xml");
        auto root = doc.document_element();
        std::set<std::string> drop = {"/" + calcChainPart(), "/" + sharedStringsPartRead(),
                                      "/xl/sharedStrings.xml"};
        for (auto node = root.first_child(); node;) {
            auto next = node.next_sibling();
            if (localName(node) == "Override" &&
                drop.count(std::string(attrText(node, "PartName"))))
                root.remove_child(node);
            node = next;
        }
        override("xl/sharedStrings.xml", sharedStringsType);
        std::string out = printed(root);
        auto close = out.rfind("</");
        if (close == std::string::npos) failWrite(file_, "[Content_Types].xml is empty");
        out.insert(close, overrides);
        return std::string(declaration) + out;
    }

    static std::string minimalStyles() {
        return std::string(declaration) + "<styleSheet xmlns=\"" + std::string(mainNs) +
               "\">"
               "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
               "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
               "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
               "<borders "
               "count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
               "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
               "borderId=\"0\"/></cellStyleXfs>"
               "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
               "xfId=\"0\"/></cellXfs>"
               "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
               "builtinId=\"0\"/></cellStyles>"
               "</styleSheet>";
    }

    const model::Workbook& book_;
    std::string file_;
    const SourcePackage* source_ = nullptr;
    std::unique_ptr<ZipReader> zip_;
    mutable std::optional<Relationships> rels_;
    std::vector<PlannedSheet> sheets_;
    std::vector<std::string> newParts_;
    std::vector<std::pair<std::string, std::string>> newTypes_;  // part, content type
    std::set<std::string> taken_;
    std::vector<std::string> smartTagTypes_;
    int nextTableId_ = 1000;  // clear of the ids that loaded tables use
    SharedStringTable strings_;
};

}  // namespace

std::string writeWorkbookBytes(const model::Workbook& book, std::string_view fileName) {
    if (book.sheets.empty()) failWrite(fileName, "a workbook needs at least one sheet");
    return PackageWriter(book, fileName).write();
}

void writeWorkbook(const model::Workbook& book, std::string_view path) {
    std::filesystem::path target(path);
    std::string name = target.filename().string();
    std::string bytes = writeWorkbookBytes(book, name);
    auto temporary = target;
    temporary += ".~" + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            failWrite(name, "the file cannot be written in " + target.parent_path().string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        failWrite(name, "the file cannot replace the old one (" + error.message() + ")");
    }
}

}  // namespace spreadsheet::xlsx
