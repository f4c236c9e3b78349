/*
 * Builds a complete .xlsx package from a workbook model, as bytes or as a file. Both entry points
 * go through packageOf(), where a PackageWriter fixes the tab order, goes through the modelled
 * sheets and then adds the parts that depend on what the sheets used. For a loaded workbook the
 * package it came from is the base: parts are patched or copied, and only stale ones are dropped.
 * Strings, styles, smart tag types and content types gather in the writer's fields along the way,
 * so the sheets have to come first.
 */
#include "spreadsheet/xlsx/writer.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "spreadsheet/xlsx/content_types.h"
#include "spreadsheet/xlsx/deleted_parts.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/sheet_snapshot.h"
#include "spreadsheet/xlsx/sheet_transplant.h"
#include "spreadsheet/xlsx/sheet_writer.h"
#include "spreadsheet/xlsx/source_package.h"
#include "spreadsheet/xlsx/styles.h"
#include "spreadsheet/xlsx/workbook_part.h"
#include "spreadsheet/xlsx/worksheet_part.h"
#include "spreadsheet/xlsx/xml.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {

namespace {

// Legacy drawings of new sheets number their shapes from 1024 times this, clear
// of the blocks that loaded sheets use.
constexpr int firstDrawingIdBlock = 500;

// Serves a single write(): the fields fill up as it goes and are not reset, so a second call would
// append the sheets again. The workbook and its source package are only referred to and have to
// outlive the object.
class PackageWriter {
public:
    // source_ and zip_ are set together or both stay null, so either one tells a loaded workbook
    // from a new one.
    PackageWriter(const model::Workbook& book, std::string_view file) : book_(book), file_(file) {
        if (book.source) {
            source_ = book.source.get();
            zip_ = std::make_unique<ZipReader>(source_->bytes, source_->file);
        }
    }

    // Each modelled sheet is patched from its own loaded part, transplanted from the package it
    // was copied from, or written from the model. planSheets() goes first because it fixes the
    // part names and fills taken_, which newPartName() relies on.
    ZipWriter write() {
        planSheets();
        ZipWriter out;
        std::set<std::string> written;
        // Recording the name keeps the copy loop at the end from adding the source's old version
        // of the part.
        auto add = [&](std::string name, std::string data) {
            written.insert(name);
            out.add(std::move(name), std::move(data));
        };
        // One block per modelled sheet: the first gets 500, the second 501.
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
                nullptr,
                nullptr,
                nullptr,
                false,
                [&](int base, const model::CellFormat& format) {
                    return styles().withFormat(base, format);
                }};
            if (zip_) {
                ctx.readSourcePart = [&](std::string_view part) { return sourceText(part); };
                ctx.readSourceRelationships = [&](std::string_view part) {
                    return readRelationships(*zip_, part);
                };
            }
            // A new workbook lists the smart tag types its sheets use.
            if (!source_)
                ctx.smartTagType = [&](const std::string& type) { return smartTagType(type); };
            WrittenSheet sheet;
            if (const auto* source = sourceSheet(*planned.sheet)) {
                if (source->kind != "worksheet") {
                    // Chart sheets are carried over as they were, but for their protection.
                    if (snapshotOf(*planned.sheet).drawing != source->asRead.drawing)
                        failWrite(file_, "chart sheet \"" + planned.sheet->name +
                                             "\": changes to its chart cannot be written yet, so "
                                             "nothing was saved");
                    std::string original = sourceText(planned.part);
                    std::string patched =
                        patchChartSheet(original, *planned.sheet, file_, planned.part);
                    // An unchanged chart sheet stays out of `written`, so the copy loop carries
                    // over its original bytes.
                    if (patched != original) add(planned.part, std::move(patched));
                    continue;
                }
                sheet =
                    patchWorksheet(sourceText(planned.part), readRelationships(*zip_, planned.part),
                                   *planned.sheet, *source, ctx);
            } else if (const auto* origin = originOf(*planned.sheet)) {
                // A sheet copied from the package this workbook was loaded from already fits its
                // style sheet; only one from another package needs its styles merged in.
                bool same = &origin->package == source_;
                if (!same)
                    ctx.styles = &styles().merge(origin->key, origin->styles, origin->stylesPart);
                sheet = transplantSheet(*planned.sheet,
                                        {origin->package, *origin->zip, origin->types, same}, ctx);
            } else {
                sheet = writeNewWorksheet(*planned.sheet, ctx);
            }
            // Changed relationships are written anew. If none are left, the name alone is marked
            // as written, or the copy loop would bring the old part back. Unchanged ones are left
            // to that loop.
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
        // These parts need the finished loop: the workbook part lists the smart tag types found,
        // the string table holds what the sheets put in, and contentTypes() reads newTypes_.
        add(workbookPart(),
            writeWorkbookPart(
                book_, sheets_, smartTagTypes_,
                source_ ? std::optional(sourceText(source_->workbookPart)) : std::nullopt, file_,
                workbookPart()));
        add(relationshipsPartOf(workbookPart()), writeWorkbookRels());
        add("xl/sharedStrings.xml", strings_.write());
        add(std::string(contentTypesPart), contentTypes());
        if (!source_) {
            add("_rels/.rels",
                writeRelationships(
                    {{{"rId1", relationshipType("officeDocument"), "xl/workbook.xml", false}}},
                    ""));
            add("xl/styles.xml", styles_ ? styles_->write() : writeMinimalStyles());
        } else {
            // An untouched style sheet is left to the loop below, which copies it as it was read.
            if (styles_ && styles_->changed()) add(stylesPart(), styles_->write());
            // Everything else as it was read; the calculation chain is left
            // out because the cells it lists may have changed, and what only
            // deleted sheets used because it went with them.
            for (const auto& name : zip_->names()) {
                if (written.count(name) || name == calcChainPart() || name.back() == '/' ||
                    name == sharedStringsPartRead() || deletedParts().count(name))
                    continue;
                add(name, zip_->read(name));
            }
        }
        return out;
    }

private:
    // A package that sheets copied into this workbook were loaded from.
    struct Origin {
        const SourcePackage& package;
        std::unique_ptr<ZipReader> zip;
        PackageTypes types;
        std::string key, styles, stylesPart;
    };

    // The package a copied sheet's part is in; null for a sheet written from the model.
    Origin* originOf(const model::Sheet& sheet) {
        const auto& package = sheet.origin.package;
        if (!package || !package->sheets.count(sheet.origin.id)) return nullptr;
        // The entry is null on first use and filled below, so sheets copied from one package share
        // one opened zip and one reading of its styles.
        auto& origin = origins_[package.get()];
        if (!origin) {
            auto zip = std::make_unique<ZipReader>(package->bytes, package->file);
            PackageTypes types(asUtf8(zip->read(contentTypesPart), package->file, contentTypesPart),
                               package->file);
            Relationships rels = readRelationships(*zip, package->workbookPart);
            // No styles relationship, or one whose target is missing from the zip, means minimal
            // styles.
            const auto* rel = rels.byType("styles");
            std::string stylesPart = rel ? rel->target : std::string();
            std::string styles = rel && zip->has(stylesPart)
                                     ? asUtf8(zip->read(stylesPart), package->file, stylesPart)
                                     : writeMinimalStyles();
            // The count keeps packages with the same file name apart. The new entry is already in
            // the map, so two files named book.xlsx give "book.xlsx#1" and "book.xlsx#2".
            std::string key = package->file + "#" + std::to_string(origins_.size());
            origin.reset(new Origin{*package, std::move(zip), std::move(types), std::move(key),
                                    std::move(styles), std::move(stylesPart)});
        }
        return origin.get();
    }

    // The style sheet being written, for sheets that bring styles of other packages.
    StyleMerger& styles() {
        // Made on first use, so a null styles_ tells write() that no sheet needed it.
        if (!styles_) {
            std::string part = stylesPart();
            std::string text = source_ && zip_->has(part) ? sourceText(part) : writeMinimalStyles();
            styles_ = std::make_unique<StyleMerger>(std::move(text), file_, part);
        }
        return *styles_;
    }
    std::string stylesPart() const {
        std::string part = source_ ? relTarget("styles") : std::string();
        return part.empty() ? "xl/styles.xml" : part;
    }

    const SourceSheet* sourceSheet(const model::Sheet& sheet) const {
        if (!source_) return nullptr;
        auto it = source_->sheets.find(sheet.id);
        // Ids are per workbook: a sheet copied in from another book gets a new
        // id and so is written from the model.
        return it == source_->sheets.end() ? nullptr : &it->second;
    }

    // A part of the loaded package as UTF-8 text, as the reader saw it.
    std::string sourceText(std::string_view part) const {
        return asUtf8(zip_->read(part), file_, part);
    }

    // Worked out once because the copy loop asks for name after name. It dereferences zip_ and
    // source_, so it may be called for a loaded workbook only.
    const std::set<std::string>& deletedParts() const {
        if (!deleted_) deleted_ = partsOfDeletedSheets(*zip_, *source_, book_);
        return *deleted_;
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

    // Gives the zero-based place of the type, adding it at first sight. The sheets written so far
    // hold these numbers, so entries must keep their order.
    int smartTagType(const std::string& type) {
        auto it = std::find(smartTagTypes_.begin(), smartTagTypes_.end(), type);
        if (it != smartTagTypes_.end()) return int(it - smartTagTypes_.begin());
        smartTagTypes_.push_back(type);
        return int(smartTagTypes_.size() - 1);
    }

    // insert() both tests and reserves the name. If table1.xml and table2.xml are taken, the stem
    // "table" and extension ".xml" give table3.xml.
    std::string newPartName(std::string_view stem, std::string_view extension) {
        for (int n = 1;; ++n) {
            std::string name = std::string(stem) + std::to_string(n) + std::string(extension);
            if (taken_.insert(name).second) return name;
        }
    }

    void planSheets() {
        auto& taken = taken_;
        // The source's names stay taken even when their sheet is deleted, so a new part cannot
        // land on a name that deletedParts() drops.
        if (zip_) taken.insert(zip_->names().begin(), zip_->names().end());
        int next = 1;
        std::vector<PlannedSheet> modelled;
        for (const auto& sheet : book_.sheets) {
            PlannedSheet planned;
            planned.sheet = sheet.get();
            if (const auto* s = sourceSheet(*sheet)) {
                planned.part = s->part;
                planned.relType = relationshipType(s->kind);
            } else {
                // A copied chart sheet stays one; everything else is a worksheet.
                const auto& origin = sheet->origin;
                bool chart = origin.package && origin.package->sheets.count(origin.id) &&
                             origin.package->sheets.at(origin.id).kind == "chartsheet";
                std::string folder = chart ? "xl/chartsheets/sheet" : "xl/worksheets/sheet";
                // `next` is shared by both folders: a worksheet, a copied chart sheet and another
                // worksheet in a new workbook become worksheets/sheet1.xml, chartsheets/sheet2.xml
                // and worksheets/sheet3.xml.
                do planned.part = folder + std::to_string(next++) + ".xml";
                while (taken.count(planned.part));
                taken.insert(planned.part);
                planned.relType = relationshipType(chart ? "chartsheet" : "worksheet");
                newParts_.emplace_back(planned.part,
                                       chart ? contentType::chartsheet : contentType::worksheet);
            }
            // The prefix sets these ids apart from those, such as rId1, that writeWorkbookRels()
            // keeps from the source.
            planned.relId = "vxSheet" + std::to_string(modelled.size() + 1);
            modelled.push_back(std::move(planned));
        }
        // Unmodelled sheets go back to their places in the tab order.
        std::size_t m = 0;
        std::vector<const UnmodelledSheet*> others;
        if (source_)
            for (const auto& u : source_->unmodelledSheets) others.push_back(&u);
        std::size_t o = 0;
        // An unmodelled sheet goes in once at least as many tabs as its position are placed: A and
        // B with X at position 1 give A, X, B. At position 5, X comes last through the final
        // branch. Only the next of `others` is looked at, so their positions have to rise.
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

    std::string contentTypes() const {
        std::vector<PartType> overrides = newParts_;
        overrides.insert(overrides.end(), newTypes_.begin(), newTypes_.end());
        if (!source_) return writeContentTypes(overrides);
        // Content types name parts with a leading slash, the zip without. A part the source lacks
        // gives a bare "/", which matches no part.
        std::set<std::string> dropped = {"/" + calcChainPart(), "/" + sharedStringsPartRead()};
        for (const auto& part : deletedParts()) dropped.insert("/" + part);
        return writeContentTypes(sourceText(contentTypesPart), std::move(dropped), overrides,
                                 file_);
    }

    std::string writeWorkbookRels() const {
        Relationships rels;
        // Sheets and strings get new relationships below, and the calculation chain is not saved.
        // Other kinds keep their ids, so what refers to them by id still holds.
        std::set<std::string> dropped = {"worksheet", "chartsheet", "calcChain", "sharedStrings"};
        if (source_)
            for (const auto& rel : workbookRels().items)
                if (!dropped.count(std::string(relationshipKind(rel.type))))
                    rels.items.push_back(rel);
        for (const auto& planned : sheets_)
            if (planned.sheet)
                rels.items.push_back({planned.relId, planned.relType, planned.part, false});
        rels.items.push_back(
            {"vxStrings", relationshipType("sharedStrings"), "xl/sharedStrings.xml", false});
        // A loaded workbook's styles relationship was already kept by the loop above.
        if (!source_)
            rels.items.push_back({"vxStyles", relationshipType("styles"), "xl/styles.xml", false});
        return writeRelationships(rels, workbookPart());
    }

    const model::Workbook& book_;
    std::string file_;
    const SourcePackage* source_ = nullptr;
    std::unique_ptr<ZipReader> zip_;
    mutable std::optional<Relationships> rels_;
    mutable std::optional<std::set<std::string>> deleted_;
    std::vector<PlannedSheet> sheets_;
    std::vector<PartType> newParts_;
    std::map<const SourcePackage*, std::unique_ptr<Origin>> origins_;
    std::unique_ptr<StyleMerger> styles_;
    std::vector<PartType> newTypes_;
    // Names no longer free: the source's parts, the planned sheets and what newPartName() gave
    // out.
    std::set<std::string> taken_;
    std::vector<std::string> smartTagTypes_;
    int nextTableId_ = 1000;  // clear of the ids that loaded tables use
    SharedStringTable strings_;
};

// Every part of the package, ready to be compressed.
ZipWriter packageOf(const model::Workbook& book, std::string_view fileName) {
    if (book.sheets.empty()) failWrite(fileName, "a workbook needs at least one sheet");
    return PackageWriter(book, fileName).write();
}

}  // namespace

std::string writeWorkbookBytes(const model::Workbook& book, std::string_view fileName) {
    return packageOf(book, fileName).finish(fileName);
}

void writeWorkbook(const model::Workbook& book, std::string_view path) {
    std::string target(path);
    std::string name = sys::fileNamePart(target);
    if (name.empty()) failWrite(target, "the path names a folder, not a file");
    // Built in full before the file is opened, so a workbook that cannot be written fails before
    // the disk is touched.
    ZipWriter package = packageOf(book, name);
    sys::AtomicFile file(target);
    // commit() runs only when finish() succeeds, so an incomplete file does not replace the old
    // one.
    if (package.finish(name, [&](std::string_view piece) { return file.write(piece); }) &&
        file.commit())
        return;
    failWrite(name, "the file cannot be written in " +
                        std::filesystem::path(target).parent_path().string() + " (" + file.error() +
                        ")");
}

}  // namespace spreadsheet::xlsx
