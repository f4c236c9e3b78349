/*
 * Turns a model sheet into worksheet XML plus its side parts and relationships, either from
 * nothing or by patching the text it was loaded from. writeNewWorksheet appends one element after
 * another to a string. patchWorksheet lifts the cell rows out of the text, parses what is left,
 * compares a snapshot of the sheet with the one taken at reading, and rewrites just the elements
 * whose snapshot or content differs. WorksheetPatch holds those rewrites as markers until its
 * print, which comes last because it needs the finished tree, layout and relationships. The write
 * context is shared by both paths and hands out part names, shared strings and cell formats. What
 * cannot be expressed ends in a write failure instead of being dropped.
 */
#include "spreadsheet/xlsx/sheet_writer.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/cell_writer.h"
#include "spreadsheet/xlsx/drawing_anchors.h"
#include "spreadsheet/xlsx/drawing_part.h"
#include "spreadsheet/xlsx/legacy_drawing.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/sheet_layout.h"
#include "spreadsheet/xlsx/sheet_parts.h"
#include "spreadsheet/xlsx/sheet_protection.h"
#include "spreadsheet/xlsx/sheet_rules.h"
#include "spreadsheet/xlsx/sheet_snapshot.h"
#include "spreadsheet/xlsx/smart_tags.h"
#include "spreadsheet/xlsx/source_package.h"
#include "spreadsheet/xlsx/styles.h"
#include "spreadsheet/xlsx/xml.h"

namespace spreadsheet::xlsx {

namespace {

// The worksheet's elements in the order the file format requires.
constexpr std::string_view elementOrder[] = {"sheetPr",
                                             "dimension",
                                             "sheetViews",
                                             "sheetFormatPr",
                                             "cols",
                                             "sheetData",
                                             "sheetCalcPr",
                                             "sheetProtection",
                                             "protectedRanges",
                                             "scenarios",
                                             "autoFilter",
                                             "sortState",
                                             "dataConsolidate",
                                             "customSheetViews",
                                             "mergeCells",
                                             "phoneticPr",
                                             "conditionalFormatting",
                                             "dataValidations",
                                             "hyperlinks",
                                             "printOptions",
                                             "pageMargins",
                                             "pageSetup",
                                             "headerFooter",
                                             "rowBreaks",
                                             "colBreaks",
                                             "customProperties",
                                             "cellWatches",
                                             "ignoredErrors",
                                             "smartTags",
                                             "drawing",
                                             "legacyDrawing",
                                             "legacyDrawingHF",
                                             "drawingHF",
                                             "picture",
                                             "oleObjects",
                                             "controls",
                                             "webPublishItems",
                                             "tableParts",
                                             "extLst"};

// The position of an element in the list above, counted from 0. A name that is not listed gets the
// list's length, so it ranks behind every known element and a newly placed one goes in front of
// it.
std::size_t orderOf(std::string_view local) {
    auto it = std::find(std::begin(elementOrder), std::end(elementOrder), local);
    return std::size_t(it - std::begin(elementOrder));
}

// A sheet without cells has no bounds and is given as "A1", so the ref attribute is never left
// empty.
std::string dimensionOf(const model::Sheet& sheet) {
    auto bounds = sheet.cells.bounds();
    return bounds ? formatArea(*bounds) : "A1";
}

// The comments part and its legacy drawing, for a sheet written from the model.
void addComments(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx,
                 const std::string& prefix) {
    // The element appended at the end carries a literal r: prefix, so the root must declare it, as
    // writeNewWorksheet does. Call it at the point where legacyDrawing belongs, since it writes to
    // the end of the XML built so far.
    if (sheet.comments.empty()) return;
    std::string comments = ctx.newPartName("xl/comments", ".xml");
    std::string drawing = ctx.newPartName("xl/drawings/vmlDrawing", ".vml");
    written.parts.push_back({comments, std::string(contentType::comments), writeComments(sheet)});
    written.parts.push_back({drawing, std::string(contentType::vmlDrawing),
                             writeCommentDrawing(sheet, ctx.drawingIdBlock)});
    // The id vxNotes has to match the r:id in the legacyDrawing element below. The comments part
    // is not named in the XML at all and is found through its relationship type.
    written.rels.items.push_back({"vxComments", relationshipType("comments"), comments, false});
    written.rels.items.push_back({"vxNotes", relationshipType("vmlDrawing"), drawing, false});
    written.xml += '<' + prefix + "legacyDrawing r:id=\"vxNotes\"/>";
}

// Called before any part name or table id is taken from the context, so a refused sheet leaves the
// context as it was.
void refuseUnwritable(const model::Sheet& sheet, std::string_view file) {
    auto refuse = [&](const char* what) {
        failWrite(file, "sheet \"" + sheet.name + "\" has " + what +
                            ", which the engine writes only for sheets it loaded");
    };
    if (sheet.kind == model::SheetKind::Chart) refuse("a chart");
    if (!sheet.pivotTables.empty()) refuse("pivot tables");
}

// The explicit formatting of the model's cells as cell formats of the
// package, on top of the format each cell had.
void addCellFormats(OriginalLayout& layout, const model::Sheet& sheet, SheetWriteContext& ctx) {
    // The results go into layout.cellStyles, which appendRows reads later, so this has to run
    // before the rows are written. When the layout comes from another package its indexes must be
    // renumbered first, because cellFormat takes and returns indexes of the package being written.
    for (const auto& [key, format] : sheet.formats) {
        // Runs alone go into the cell's text; the cell keeps the format it has.
        if (!format.formatsCell()) continue;
        if (!ctx.cellFormat)
            refuseToWrite(sheet, ctx.file, "cell formatting (fonts, colours, alignment)");
        // A cell without a style of its own looks as its row or column does;
        // a sheet from another package numbers those apart, so it starts
        // from the default format.
        auto own = layout.cellStyles.find(key);
        // A cell stored with style "7" passes 7 to cellFormat, which lays the explicit formatting
        // over it, and the index returned takes the place of the 7. Using 0 here for a cell that
        // has a style would lose what the file gave it.
        int base = own != layout.cellStyles.end() ? integer(own->second)
                   : ctx.styles
                       ? 0
                       : int(sheet.styles.at(CellStore::keyRow(key), CellStore::keyColumn(key)));
        layout.cellStyles[key] = std::to_string(ctx.cellFormat(base, format));
    }
}

// A loaded worksheet's element tree (without its cells), changed in place:
// an element the model rewrites is replaced by a marker, spliced in as text
// after printing.
class WorksheetPatch {
public:
    // The node is a handle that does not own the tree, so the parsed document must outlive the
    // patch. The prefix is put in front of element names as it is, so it is either empty or ends
    // in its colon.
    WorksheetPatch(pugi::xml_node root, std::string prefix)
        : root_(root), prefix_(std::move(prefix)) {}

    const std::string& prefix() const { return prefix_; }

    // Replaces every `local` element by `text`; puts it in its place in the
    // element order when there is none.
    void put(std::string_view local, std::string text) {
        // Numbered by the splices made so far: the first is @@vx-0@@, the second @@vx-1@@. The
        // closing @@ keeps number 1 from matching inside number 10. The characters need no XML
        // escaping, so printing leaves the marker findable.
        std::string marker = "@@vx-" + std::to_string(splices_.size()) + "@@";
        pugi::xml_node first;
        for (pugi::xml_node n = root_.first_child(); n;) {
            // Taken before the node may be removed, since a removed node has no sibling to go on
            // from.
            auto next = n.next_sibling();
            if (n.type() == pugi::node_element && localName(n) == local) {
                // The marker stands where the first match was, and later matches are just removed.
                // Three conditionalFormatting blocks thus become one marker, and the text given
                // has to cover all of them. Empty text removes the element from the part.
                if (!first) first = root_.insert_child_before(pugi::node_pcdata, n);
                root_.remove_child(n);
            }
            n = next;
        }
        // With sheetData (5) and pageMargins (20) in the tree, mergeCells (14) goes before
        // pageMargins, the first element that ranks higher. An element wrapped in alternate
        // content is ranked by what it wraps. When nothing ranks higher, the marker goes to the
        // end.
        if (!first) {
            pugi::xml_node after;
            for (pugi::xml_node n = root_.first_child(); n && !after; n = n.next_sibling())
                if (n.type() == pugi::node_element &&
                    orderOf(localName(unwrapAlternate(n))) > orderOf(local))
                    after = n;
            first = after ? root_.insert_child_before(pugi::node_pcdata, after)
                          : root_.append_child(pugi::node_pcdata);
        }
        first.set_value(marker.c_str());
        splices_.emplace_back(std::move(marker), std::move(text));
    }

    // The prefix under which the relationships namespace is declared; one is
    // declared when the part has none.
    std::string relationshipsPrefix() {
        // The declaration is searched by its namespace and not by the usual r, because a file may
        // bind any prefix to it.
        for (auto a = root_.first_attribute(); a; a = a.next_attribute()) {
            std::string_view name(a.name());
            if (name.substr(0, 6) == "xmlns:" && a.value() == ns::relationships)
                return std::string(name.substr(6));
        }
        // The fallback vxr avoids declaring r a second time on the root, which would make the XML
        // malformed. The new attribute becomes part of the tree, so this must be called before
        // print.
        std::string prefix = attr(root_, "r") ? "vxr" : "r";
        root_.append_attribute(("xmlns:" + prefix).c_str()) =
            std::string(ns::relationships).c_str();
        return prefix;
    }

    // The part's text with the rows in sheetData and the splices made.
    std::string print(const model::Sheet& sheet, const OriginalLayout& layout,
                      SharedStringTable& strings, std::string_view file, std::string_view part) {
        // The marker is put into the emptied sheetData and replaced by the rows once the tree has
        // been printed, so the cells never become nodes.
        const char* rowsMarker = "@@vx-rows@@";
        child(root_, "sheetData").append_child(pugi::node_pcdata).set_value(rowsMarker);
        std::string text = printed(root_);
        // Splices come before the search for the rows marker because they change the length of the
        // text, and an offset taken earlier would be stale. The rows are not in the text yet, so
        // cell contents that look like a marker are left alone.
        for (const auto& [marker, with] : splices_) {
            auto at = text.find(marker);
            if (at != std::string::npos) text.replace(at, marker.size(), with);
        }
        // Without a sheetData element the append above acts on a null node and does nothing. The
        // missing marker then shows up here as a failure, not as a sheet saved without its cells.
        auto at = text.find(rowsMarker);
        if (at == std::string::npos)
            failWrite(file, std::string(part) + " has no sheetData to write the cells into");
        std::string out(xmlDeclaration);
        // The 32 bytes per cell are an estimate that saves reallocations; a sheet that needs more
        // still grows the string.
        out.reserve(text.size() + sheet.cells.cellCount() * 32);
        out.append(text, 0, at);
        appendRows(out, sheet, &layout, prefix_, strings);
        out.append(text, at + std::strlen(rowsMarker));
        return out;
    }

private:
    pugi::xml_node root_;
    std::string prefix_;
    // Pairs of marker and replacement text in the order they were put. Its size numbers the next
    // marker, so entries must not be removed before printing.
    std::vector<std::pair<std::string, std::string>> splices_;
};

// Tells whether an ext block holds a child of this name. Callers use it to refuse a change,
// because put replaces the plain element and would leave the block's content as it was, out of
// step with the model.
bool hasExtension(const pugi::xml_node& root, std::string_view local) {
    bool found = false;
    forEach(child(root, "extLst"), "ext", [&](const pugi::xml_node& ext) {
        found = found || static_cast<bool>(child(ext, local));
    });
    return found;
}

// The comments part and the notes of a loaded sheet, rewritten from the
// model; the legacy drawing is rewritten only when it holds nothing but notes.
template <class Refuse>
void rewriteComments(WrittenSheet& written, Relationships& rels, WorksheetPatch& patch,
                     const pugi::xml_node& root, const model::Sheet& sheet, SheetWriteContext& ctx,
                     const Refuse& refuse) {
    // Checked before any part is queued or named, as the threaded version of the comments would
    // otherwise disagree with the rewritten ones.
    for (const auto& rel : rels.items)
        if (relationshipKind(rel.type) == "threadedComment")
            refuse("changed comments of a sheet with threaded comments");
    // The pointer goes into rels.items and is invalid after a push_back. That is why the target is
    // copied into a string at once and the legacy drawing is looked up only after the comments
    // relationship has been added.
    auto internal = [&](std::string_view kind) -> Relationship* {
        for (auto& rel : rels.items)
            if (!rel.external && relationshipKind(rel.type) == kind) return &rel;
        return nullptr;
    };
    // An existing part keeps its name, so the new content takes its place and the relationship
    // stays valid. A name and a relationship are made only when there is none.
    std::string commentsPart;
    if (auto* rel = internal("comments")) {
        commentsPart = rel->target;
    } else {
        commentsPart = ctx.newPartName("xl/comments", ".xml");
        rels.items.push_back({"vxComments", relationshipType("comments"), commentsPart, false});
    }
    std::string drawingPart;
    if (const Relationship* rel = rels.byId(relId(child(root, "legacyDrawing")));
        rel && !rel->external) {
        drawingPart = rel->target;
        // The whole drawing is about to be replaced by notes generated from the model, so anything
        // else in it would be lost.
        if (!holdsOnlyNotes(ctx.readSourcePart(drawingPart), ctx.file, drawingPart))
            refuse(
                "changed comments of a sheet whose legacy drawing also holds controls or pictures");
    } else {
        drawingPart = ctx.newPartName("xl/drawings/vmlDrawing", ".vml");
        std::string id = "vxNotes";
        rels.items.push_back({id, relationshipType("vmlDrawing"), drawingPart, false});
        patch.put("legacyDrawing", '<' + patch.prefix() + "legacyDrawing " +
                                       patch.relationshipsPrefix() + ":id=\"" + id + "\"/>");
    }
    written.parts.push_back(
        {commentsPart, std::string(contentType::comments), writeComments(sheet)});
    written.parts.push_back({drawingPart, std::string(contentType::vmlDrawing),
                             writeCommentDrawing(sheet, ctx.drawingIdBlock)});
}

// The drawing of a loaded sheet where the engine changed it: the anchors of
// shapes that moved (and, when rows or columns changed size, of every shape,
// so that the markers and positions the file keeps beside an anchor stay
// true) and the shapes the engine added, in a drawing made for them when the
// sheet has none.
template <class Refuse>
void writeDrawingChanges(WrittenSheet& written, Relationships& rels, WorksheetPatch& patch,
                         const pugi::xml_node& root, const model::Sheet& sheet,
                         const SheetSnapshot& now, const SheetSnapshot& then,
                         SheetWriteContext& ctx, const Refuse& refuse) {
    // Collects the indexes of the anchors to rewrite. If the file had A at 0 and B at 1, and the
    // model now has A and C, the set is {1}; if the layout changed as well, it is {0, 1}. The
    // binary search needs then.anchors sorted by index.
    std::set<int> moved;
    for (const auto& [at, anchor] : now.anchors) {
        auto it = std::lower_bound(then.anchors.begin(), then.anchors.end(), at,
                                   [](const auto& read, int index) { return read.first < index; });
        if (now.layout != then.layout || it == then.anchors.end() || it->first != at ||
            !(it->second == anchor))
            moved.insert(at);
    }
    const bool added = std::any_of(sheet.shapes.begin(), sheet.shapes.end(),
                                   [](const auto& shape) { return isAddedShape(*shape); });
    // The usual way out: the drawing is not even read, and the one in the package stays byte for
    // byte.
    if (moved.empty() && !added) return;
    const Relationship* rel = rels.byId(relId(child(root, "drawing")));
    // An external target is not a part of this package, so there is nothing to patch.
    if (rel && rel->external) return;
    std::string part, text;
    Relationships drawingRels;
    if (rel) {
        part = rel->target;
        text = ctx.readSourcePart(part);
        if (!moved.empty()) text = patchAnchors(std::move(text), sheet, moved, ctx.file, part);
    }
    if (added) {
        // A copy's drawing is a copy of its original's, which this sheet cannot name yet.
        if (sheet.origin.package) refuse("shapes added to a copied sheet");
        // The existing relationships are loaded first because the part is written out as a whole
        // below. Starting from an empty list would cut off the pictures and charts already in the
        // drawing.
        if (rel) {
            drawingRels = ctx.readSourceRelationships(part);
        } else {
            part = ctx.newPartName("xl/drawings/drawing", ".xml");
            std::string id = "vxDrawing";
            // Tries vxDrawing, then vxDrawing2, vxDrawing3 and so on until the id is free, since
            // the file may have been written by this code before.
            for (int n = 2; rels.byId(id); ++n) id = "vxDrawing" + std::to_string(n);
            rels.items.push_back({id, relationshipType("drawing"), part, false});
            patch.put("drawing", '<' + patch.prefix() + "drawing " + patch.relationshipsPrefix() +
                                     ":id=\"" + id + "\"/>");
            written.relsChanged = true;
        }
        // Gets the relationships by name and must run before they are written out below, so that
        // those of the new shapes are included. For a new drawing the text passed in is empty.
        text = appendAddedShapes(std::move(text), drawingRels, sheet, part, written, ctx);
        written.parts.push_back({relationshipsPartOf(part), std::string(contentType::relationships),
                                 writeRelationships(drawingRels, part)});
    }
    written.parts.push_back({part, std::string(contentType::drawing), std::move(text)});
}

// A carried-over sheet's style indexes, renumbered for this package: the
// cells' and rows' "s", the columns' "style" and the conditional formats'
// "dxfId".
void renumberStyles(OriginalLayout& layout, const pugi::xml_node& root, const StyleIndexMap& styles,
                    const model::Sheet& sheet) {
    // Comes before the fallback is filled in below. emplace leaves existing entries alone, so a
    // cell renumbered here keeps its style, while in the opposite order the fallback would be
    // mapped twice.
    for (auto& [key, style] : layout.cellStyles)
        style = std::to_string(styles.cellXf(integer(style)));
    // Cells without a style of their own looked as the other package's
    // default format does, which this package may lack.
    if (int fallback = styles.cellXf(0); fallback != 0)
        for (const auto& row : sheet.cells.rows())
            for (const auto& cell : row.cells)
                layout.cellStyles.emplace(CellStore::key(int(row.row), int(cell.column)),
                                          std::to_string(fallback));
    for (auto& [row, attributes] : layout.rowAttributes) {
        // Row attributes are kept as text. The leading space keeps the search from stopping at the
        // end of another name, as in spans="1:3". With s="12" and 12 mapped to 31, just the two
        // digits between the quotes are replaced.
        auto at = attributes.find(" s=\"");
        if (at == std::string::npos) continue;
        auto start = at + 4, end = attributes.find('"', start);
        if (end == std::string::npos) continue;
        int index = integer(std::string_view(attributes).substr(start, end - start));
        attributes.replace(start, end - start, std::to_string(styles.cellXf(index)));
    }
    // Columns and rules without the attribute are left without one, as adding it would give them a
    // format they did not have.
    forEach(child(root, "cols"), "col", [&](pugi::xml_node col) {
        if (auto a = col.attribute("style")) a.set_value(styles.cellXf(a.as_int()));
    });
    forEach(root, "conditionalFormatting", [&](const pugi::xml_node& block) {
        forEach(block, "cfRule", [&](pugi::xml_node rule) {
            if (auto a = rule.attribute("dxfId")) a.set_value(styles.dxf(a.as_int()));
        });
    });
}

}  // namespace

void refuseToWrite(const model::Sheet& sheet, std::string_view file, const std::string& what) {
    failWrite(file,
              "sheet \"" + sheet.name + "\" has " + what + ", which the writer cannot write yet");
}

// Elements are appended in the order of elementOrder, and nothing sorts them later, so a new
// element has to be added at its own place in this sequence.
WrittenSheet writeNewWorksheet(const model::Sheet& sheet, SheetWriteContext& ctx) {
    refuseUnwritable(sheet, ctx.file);
    WrittenSheet written;
    written.relsChanged = true;
    // A reference to the result's XML, so what is appended here and what addComments adds through
    // written end up in the same string.
    std::string& out = written.xml;
    out = std::string(xmlDeclaration) + "<worksheet xmlns=\"";
    out += ns::spreadsheet;
    out += "\" xmlns:r=\"";
    out += ns::relationships;
    out += "\">";
    if (!sheet.codeName.empty()) {
        out += "<sheetPr codeName=\"";
        appendEscaped(out, sheet.codeName, true);
        out += "\"/>";
    }
    out += "<dimension ref=\"" + dimensionOf(sheet) + "\"/>";
    out += writeColumns(sheet, "");
    // There is no file to take a layout from, so one is built with the row heights. Its cellStyles
    // start empty, and addCellFormats then bases a format on the sheet's own styles unless
    // ctx.styles is set.
    OriginalLayout layout;
    for (const auto& [row, height] : sheet.rowHeights)
        layout.rowAttributes[row] = rowHeightAttributes(height);
    addCellFormats(layout, sheet, ctx);
    out += "<sheetData>";
    appendRows(out, sheet, &layout, "", ctx.strings);
    out += "</sheetData>";
    writeSheetProtection(out, sheet.protection);
    if (sheet.autoFilter)
        out += "<autoFilter ref=\"" + formatArea(sheet.autoFilter->range) + "\"/>";
    out += writeMergeCells(sheet, "");
    writeConditionalFormats(out, sheet, "");
    writeDataValidations(out, sheet, "");
    // The "r" names the prefix declared on the root above. Relationships of the links are
    // collected in written.rels.
    writeHyperlinks(out, sheet, "", "r", written.rels);
    writeSmartTags(written, sheet, ctx);
    writeDrawing(written, sheet, ctx);
    addComments(written, sheet, ctx, "");
    writeTables(written, sheet, ctx);
    out += "</worksheet>";
    return written;
}

WrittenSheet patchWorksheet(std::string original, Relationships rels, const model::Sheet& sheet,
                            const SourceSheet& source, SheetWriteContext& ctx) {
    const std::string& part = source.part;
    auto refuse = [&](const std::string& what) {
        failWrite(ctx.file,
                  "sheet \"" + sheet.name + "\": " + what +
                      " cannot be written into the loaded file yet, so nothing was saved");
    };
    // The two snapshots decide what is rewritten. A group that compares equal keeps the markup of
    // the file, including details the model does not hold.
    const SheetSnapshot now = snapshotOf(sheet);
    const SheetSnapshot& then = source.asRead;
    if (now.drawing != then.drawing)
        refuse("changed shapes, pictures, charts, tables, pivot tables, smart tags or filters");

    // The position found refers to this exact text, so both the layout and the remainder are taken
    // before the string is changed or released.
    auto data = findContainer(original, "sheetData");
    if (!data.found) failWrite(ctx.file, part + " has no sheetData to write the cells into");
    OriginalLayout layout = readLayout(original, data, ctx.file, part);
    std::string rest = withoutContent(original, data);
    // Frees the full text, which may be large, before the remainder is parsed and the new text is
    // built.
    original = std::string();
    pugi::xml_document doc;
    parseXml(doc, rest, ctx.file, part);
    auto root = doc.document_element();
    // Has to precede addCellFormats, whose indexes already belong to this package and must not be
    // mapped again. It also precedes the printing of the format rules below, so that their text
    // carries the new dxfId values.
    if (ctx.styles) renumberStyles(layout, root, *ctx.styles, sheet);
    addCellFormats(layout, sheet, ctx);
    // A copy takes a code name of its own.
    if (auto codeName = child(root, "sheetPr").attribute("codeName");
        codeName && !sheet.codeName.empty())
        codeName.set_value(sheet.codeName.c_str());
    WorksheetPatch patch(root, data.prefix);
    const std::string& p = patch.prefix();

    // Updated only where the part has one; none is added to a part that did without.
    if (auto dimension = child(root, "dimension")) {
        dimension.remove_attribute("ref");
        dimension.append_attribute("ref") = dimensionOf(sheet).c_str();
    }
    // Protection is rewritten only when the engine changed it, so that stored
    // hashes (SHA-512 among them) stay as they were.
    auto protection = child(root, "sheetProtection");
    // A missing element counts as default protection, so an unprotected sheet that stays
    // unprotected compares equal and is not touched.
    if (!sameProtection(protection ? readSheetProtection(protection) : model::SheetProtection{},
                        sheet.protection)) {
        std::string text;
        writeSheetProtection(text, sheet.protection);
        // The writer knows no prefix, so it is inserted behind the opening bracket: with "x:" the
        // text starts with <x:sheetProtection. Empty text has no bracket and is passed on as it
        // is, which takes the element out.
        if (!text.empty()) text.insert(1, p);
        patch.put("sheetProtection", std::move(text));
    }
    // Row heights go into the layout and not the tree, as the rows are written from there. Columns
    // and merged cells are replaced only where they differ, so a changed height alone leaves their
    // markup in place.
    if (now.layout != then.layout) {
        patchRowHeights(layout, sheet);
        if (auto cols = patchColumns(root, sheet, p)) patch.put("cols", std::move(*cols));
        if (!sameMergeCells(root, sheet)) patch.put("mergeCells", writeMergeCells(sheet, p));
    }
    WrittenSheet written;
    if (now.validations != then.validations) {
        if (hasExtension(root, "dataValidations")) refuse("changed validations of a newer kind");
        std::string text;
        writeDataValidations(text, sheet, p);
        patch.put("dataValidations", std::move(text));
    }
    if (now.formats != then.formats) {
        if (hasExtension(root, "conditionalFormattings"))
            refuse("changed conditional formats of a newer kind");
        // Each rule is kept with its priority and its printed text, so that the writer can compare
        // the model's rules with those of the file. This has to be done before put, which removes
        // the nodes being read.
        std::vector<OriginalFormatRule> originals;
        forEach(root, "conditionalFormatting", [&](const pugi::xml_node& block) {
            forEach(block, "cfRule", [&](const pugi::xml_node& rule) {
                originals.push_back(
                    {readFormatRule(rule), attr(rule, "priority").as_int(), printed(rule)});
            });
        });
        std::string text;
        writeConditionalFormats(text, sheet, p, std::move(originals));
        patch.put("conditionalFormatting", std::move(text));
    }
    if (now.hyperlinks != then.hyperlinks) {
        // Links to outside targets are dropped first because writeHyperlinks is given the same
        // list for the links it writes; the old entries would stay behind unused. Relationships of
        // other kinds keep their ids, which the rest of the part refers to.
        std::erase_if(rels.items, [](const Relationship& rel) {
            return rel.external && relationshipKind(rel.type) == "hyperlink";
        });
        std::string text;
        writeHyperlinks(text, sheet, p, patch.relationshipsPrefix(), rels);
        patch.put("hyperlinks", std::move(text));
        written.relsChanged = true;
    }
    // Copied sheets come here with unchanged comments when renumberNotes is set, because their
    // notes need ids apart from the original's.
    if (now.comments != then.comments || (ctx.renumberNotes && !sheet.comments.empty())) {
        rewriteComments(written, rels, patch, root, sheet, ctx, refuse);
        written.relsChanged = true;
    }
    writeDrawingChanges(written, rels, patch, root, sheet, now, then, ctx, refuse);
    // Moved only now, since the hyperlink, comment and drawing steps above may all add to the
    // list.
    written.rels = std::move(rels);
    written.xml = patch.print(sheet, layout, ctx.strings, ctx.file, part);
    return written;
}

}  // namespace spreadsheet::xlsx
