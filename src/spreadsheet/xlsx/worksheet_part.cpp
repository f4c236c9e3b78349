/*
 * Fills a model sheet from a worksheet or chart sheet part, and writes changed protection back
 * into a chart sheet part. WorksheetReader loads the part's relationships, streams the cells while
 * the part inflates, and then reads the remaining XML as a small document, one group of elements
 * after another. Linked parts such as comments, tables and drawings come last and are found
 * through the relationships. The drawing must be read before the legacy drawing, because the ids
 * it returns are handed on. Chart sheets are parsed whole.
 */
#include "spreadsheet/xlsx/worksheet_part.h"

#include <exception>

#include "platform/excel/error.h"
#include "spreadsheet/column_width.h"
#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/chunked_xml.h"
#include "spreadsheet/xlsx/drawing_part.h"
#include "spreadsheet/xlsx/legacy_drawing.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/sheet_data.h"
#include "spreadsheet/xlsx/sheet_parts.h"
#include "spreadsheet/xlsx/sheet_protection.h"
#include "spreadsheet/xlsx/sheet_rules.h"
#include "spreadsheet/xlsx/smart_tags.h"

namespace spreadsheet::xlsx {

namespace {

// Keeps references to the context and the sheet, so it must not outlive them. The methods share
// these and the relationships loaded by the constructor. read() is meant to run once per sheet,
// since merged areas and hyperlinks are appended to what is there.
class WorksheetReader {
public:
    WorksheetReader(ReadContext& ctx, std::string_view part, model::Sheet& sheet)
        : ctx_(ctx), part_(part), sheet_(sheet) {
        rels_ = readRelationships(ctx.zip, part);
    }

    void read() {
        // The cells are read while the part inflates; the rest of it is small
        // and read as a document. A problem of the cells waits until the rest
        // has been checked, so that the first problem of the part is named.
        SheetDataStream cells(ctx_, part_, sheet_);
        std::exception_ptr cellProblem;
        auto stream = ctx_.zip.open(part_);
        std::string rest = streamContainer(
            stream, "sheetData",
            [&](std::string_view piece) {
                // The stop test stands outside the try, so a stop is not put off like a cell
                // problem.
                ctx_.throwIfStopped();
                // After a problem no more cells are fed, but the stream runs on, as the XML behind
                // sheetData is needed for the checks below.
                if (cellProblem) return;
                try {
                    cells.feed(piece);
                } catch (const excel::Error&) {
                    cellProblem = std::current_exception();
                }
            },
            ctx_.file(), part_);
        pugi::xml_document doc;
        parseXml(doc, rest, ctx_.file(), part_);
        auto root = doc.document_element();
        if (localName(root) != "worksheet")
            failRead(ctx_.file(), part_, "the worksheet part has no worksheet element");
        // A broken document or a wrong root has been reported by now. finish() is reached just
        // when all pieces were fed without an error.
        if (cellProblem) std::rethrow_exception(cellProblem);
        cells.finish();

        sheet_.codeName = attrText(child(root, "sheetPr"), "codeName");
        readColumns(root);
        readSelection(root);
        readProtection(root);
        readAutoFilter(root);
        readMergedCells(root);
        readHyperlinks(root);
        readSmartTags(ctx_, part_, root, sheet_);
        readDataValidations(ctx_, part_, root, sheet_);
        readConditionalFormats(ctx_, part_, root, sheet_);
        readLinkedParts(root);
    }

private:
    // Does not return, so the code after a failed check can rely on what was checked, such as
    // *range.
    [[noreturn]] void fail(const std::string& problem) { failRead(ctx_.file(), part_, problem); }

    void readColumns(const pugi::xml_node& root) {
        // A sheet that gives no sizes gets a row height of 15 and a base width of 8 digits, so its
        // column width is worked out from 8.43 characters.
        auto format = child(root, "sheetFormatPr");
        sheet_.defaultRowHeight = number(attrText(format, "defaultRowHeight"), 15);
        // Without a width of its own the default column is as wide as the
        // base width's digits, 0.43 of a digit and the padding.
        const double defaultWidth =
            number(attrText(format, "defaultColWidth"),
                   columnWidthOfCharacters(number(attrText(format, "baseColWidth"), 8) + 0.43));
        sheet_.defaultColumnWidth = defaultWidth;
        forEach(child(root, "cols"), "col", [&](const pugi::xml_node& col) {
            int min = integer(attrText(col, "min"));
            int max = integer(attrText(col, "max"));
            // Columns count from 1. The check comes before the range is used, because the loops
            // below visit each column in it.
            if (min < 1 || max > maxColumns || min > max) fail("a column range is beyond the grid");
            // Set before the hidden columns return below, so they get their style too.
            if (auto style = integer(attrText(col, "style")); style > 0)
                sheet_.styles.setColumns(min, max, std::uint32_t(style));
            // Hidden columns are held as width 0, and a width given beside the flag is not kept.
            if (attrBool(col, "hidden", false)) {
                for (int c = min; c <= max; ++c) sheet_.columnWidths[c] = 0;
                return;
            }
            // An element with neither customWidth nor a width says nothing about widths, so its
            // columns stay at the default.
            if (!attrBool(col, "customWidth", false) && !attr(col, "width")) return;
            double width = number(attrText(col, "width"), defaultWidth);
            if (attrBool(col, "hidden", false)) width = 0;
            // A range over the rest of the sheet with the default width changes nothing.
            if (max - min > 1000 && width == defaultWidth) return;
            // Other ranges are spelled out column by column: 3 to 5 fills three entries, even at
            // the default width. The shortcut above needs max - min over 1000, as in 3 to 16384.
            for (int c = min; c <= max; ++c) sheet_.columnWidths[c] = width;
        });
    }

    void readSelection(const pugi::xml_node& root) {
        auto view = child(child(root, "sheetViews"), "sheetView");
        // In a frozen pane xSplit and ySplit count columns and rows, while in a split pane they
        // are distances, so that state is passed over. The clamp turns negative counts into 0 and
        // leaves at least one column and one row unfrozen.
        if (auto pane = child(view, "pane"); pane && attrText(pane, "state") != "split") {
            sheet_.frozenColumns = std::clamp(integer(attrText(pane, "xSplit")), 0, maxColumns - 1);
            sheet_.frozenRows = std::clamp(integer(attrText(pane, "ySplit")), 0, maxRows - 1);
        }
        pugi::xml_node selection;
        // Each selection overwrites the one before, so with several panes the last one listed
        // counts.
        forEach(view, "selection", [&](const pugi::xml_node& s) { selection = s; });
        if (!selection) return;
        // A reference that does not parse leaves the active cell as it was. The active cell has to
        // be settled first, because a missing or unusable sqref falls back to that single cell.
        if (auto cell = parseCellRef(attrText(selection, "activeCell"))) sheet_.activeCell = *cell;
        if (auto areas = parseSqref(attrText(selection, "sqref")); areas && !areas->empty())
            sheet_.selection = *areas;
        else
            sheet_.selection = {Rect::cell(sheet_.activeCell)};
    }

    void readProtection(const pugi::xml_node& root) {
        auto node = child(root, "sheetProtection");
        if (!node) return;
        sheet_.protection = readSheetProtection(node);
    }

    void readAutoFilter(const pugi::xml_node& root) {
        auto node = child(root, "autoFilter");
        if (!node) return;
        std::string_view ref = attrText(node, "ref");
        auto range = parseArea(ref);
        if (!range)
            fail("the auto filter range \"" + std::string(ref.substr(0, 40)) + "\" is not valid");
        auto filter = std::make_shared<model::AutoFilter>();
        filter->range = *range;
        // One slot for each column of the range, filtered or not, counted from its left edge:
        // B1:D10 has 3 slots, and colId 2 is column D.
        filter->filters.resize(std::size_t(range->columns()));
        forEach(node, "filterColumn", [&](const pugi::xml_node& column) {
            // A missing colId reads as -1 and fails like one beyond the range, so the index into
            // filters below is valid.
            int id = integer(attrText(column, "colId"), -1);
            if (id < 0 || id >= range->columns())
                fail("a filter column lies outside its auto filter");
            readFilter(column, filter->filters[std::size_t(id)]);
        });
        // Attached last, so a failure above leaves no half-read filter on the sheet.
        sheet_.autoFilter = std::move(filter);
    }

    // Turns one filterColumn into an operator and up to two criteria. The first kind of child
    // found decides, in the order values, custom, top ten, dynamic. The filter is marked on even
    // if none of them is there, and op then stays as it was.
    static void readFilter(const pugi::xml_node& column, model::Filter& filter) {
        using namespace excel::filterOperator;
        filter.on = true;
        if (auto values = child(column, "filters")) {
            std::vector<std::string> items;
            forEach(values, "filter",
                    [&](const pugi::xml_node& f) { items.emplace_back(attrText(f, "val")); });
            // One value needs no operator, and two become an Or of two criteria. Otherwise the
            // values go into one text: a, b and c give "=a,=b,=c".
            if (items.size() == 1) {
                filter.criteria1 = "=" + items.front();
            } else if (items.size() == 2) {
                filter.op = orOp;
                filter.criteria1 = "=" + items[0];
                filter.criteria2 = "=" + items[1];
            } else {
                filter.op = values_;
                std::string all;
                for (const auto& i : items) all += (all.empty() ? "=" : ",=") + i;
                filter.criteria1 = all;
            }
        } else if (auto custom = child(column, "customFilters")) {
            std::vector<std::string> criteria;
            forEach(custom, "customFilter", [&](const pugi::xml_node& f) {
                criteria.push_back(comparison(attrText(f, "operator")) +
                                   std::string(attrText(f, "val")));
            });
            // Two comparisons are joined by Or unless the and attribute is set: greaterThan 5 and
            // lessThan 9 with it give ">5", "<9" and andOp. A single one leaves op alone, and
            // those after the second are ignored.
            if (!criteria.empty()) filter.criteria1 = criteria[0];
            if (criteria.size() > 1) {
                filter.criteria2 = criteria[1];
                filter.op = attrBool(custom, "and", false) ? andOp : orOp;
            }
        } else if (auto top = child(column, "top10")) {
            // Missing attributes mean top rather than bottom, items rather than percent, and a
            // count of 10.
            bool isTop = attrBool(top, "top", true), percent = attrBool(top, "percent", false);
            filter.op = isTop ? (percent ? top10Percent : top10Items)
                              : (percent ? bottom10Percent : bottom10Items);
            filter.criteria1 = number(attrText(top, "val"), 10);
        } else if (auto dynamic = child(column, "dynamicFilter")) {
            // A type without a number leaves op and criteria1 as they were, though the filter
            // stays on.
            if (int criterion = dynamicCriterion(attrText(dynamic, "type"))) {
                // Spelled out in full because the local node dynamic hides the constant of that
                // name.
                filter.op = excel::filterOperator::dynamic;
                filter.criteria1 = criterion;
            }
        }
    }

    // The application's number for a dynamic filter type; 0 for "null" and unknown types.
    static int dynamicCriterion(std::string_view type) {
        // The number is the position plus one, so the order must not change: today is 1, Q1 is 17,
        // M1 is 21 and belowAverage is 34.
        static constexpr std::string_view types[] = {
            "today",     "yesterday", "tomorrow",     "thisWeek",    "lastWeek",    "nextWeek",
            "thisMonth", "lastMonth", "nextMonth",    "thisQuarter", "lastQuarter", "nextQuarter",
            "thisYear",  "lastYear",  "nextYear",     "yearToDate",  "Q1",          "Q2",
            "Q3",        "Q4",        "M1",           "M2",          "M3",          "M4",
            "M5",        "M6",        "M7",           "M8",          "M9",          "M10",
            "M11",       "M12",       "aboveAverage", "belowAverage"};
        for (std::size_t i = 0; i < std::size(types); ++i)
            if (types[i] == type) return static_cast<int>(i) + 1;
        return 0;
    }
    // A second name for the constant, since the local node values hides the original inside
    // readFilter.
    static constexpr int values_ = excel::filterOperator::values;

    // A missing or unlisted operator counts as equality.
    static std::string comparison(std::string_view op) {
        if (op == "notEqual") return "<>";
        if (op == "greaterThan") return ">";
        if (op == "greaterThanOrEqual") return ">=";
        if (op == "lessThan") return "<";
        if (op == "lessThanOrEqual") return "<=";
        return "=";
    }

    // An area that does not parse is skipped, whereas a bad auto filter or hyperlink range fails
    // the read.
    void readMergedCells(const pugi::xml_node& root) {
        forEach(child(root, "mergeCells"), "mergeCell", [&](const pugi::xml_node& m) {
            if (auto area = parseArea(attrText(m, "ref"))) sheet_.merged.push_back(*area);
        });
    }

    void readHyperlinks(const pugi::xml_node& root) {
        forEach(child(root, "hyperlinks"), "hyperlink", [&](const pugi::xml_node& node) {
            std::string_view ref = attrText(node, "ref");
            auto range = parseArea(ref);
            if (!range)
                fail("the hyperlink range \"" + std::string(ref.substr(0, 40)) + "\" is not valid");
            auto link = std::make_shared<model::Hyperlink>();
            link->range = *range;
            // External targets are accepted here, unlike for linked parts, as a web address is
            // one. A link without a relationship keeps an empty address and has just its location.
            if (const auto* rel = rels_.byId(relId(node))) link->address = rel->target;
            link->subAddress = attrText(node, "location");
            link->screenTip = attrText(node, "tooltip");
            link->textToDisplay = attrText(node, "display");
            sheet_.hyperlinks.push_back(std::move(link));
        });
    }

    // Form controls as the controls element declares them, with their types
    // from the control properties parts.
    FormControls readControls(const pugi::xml_node& root) {
        FormControls controls;
        auto visit = [&](const pugi::xml_node& control) {
            int id = integer(attrText(control, "shapeId"));
            std::string type;
            // Only an internal ctrlProp relationship is followed. Other controls are still
            // recorded, with an empty type, so that their shape ids are known. If an id occurs
            // twice, the later control wins.
            if (const auto* rel = rels_.byId(relId(control));
                rel && !rel->external && relationshipKind(rel->type) == "ctrlProp") {
                std::string text = readPart(ctx_, rel->target);
                pugi::xml_document doc;
                parseXml(doc, text, ctx_.file(), rel->target);
                type = attrText(doc.document_element(), "objectType");
            }
            controls[id] = type;
        };
        // The list may stand directly under the root or inside an alternate content wrapper, and
        // so may each control in it, so both levels are unwrapped. For unrelated siblings the list
        // is a null node, which has no children, and the inner loop does not run.
        for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
            pugi::xml_node content = unwrapAlternate(n);
            pugi::xml_node list =
                isElement(content, "controls") ? content : child(content, "controls");
            for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) {
                pugi::xml_node control = unwrapAlternate(c);
                if (!isElement(control, "control")) control = child(control, "control");
                if (control) visit(control);
            }
        }
        return controls;
    }

    // Collects the shape ids of embedded objects for readLegacyDrawing, with the same unwrapping
    // at two levels as readControls.
    std::set<int> oleObjectIds(const pugi::xml_node& root) {
        std::set<int> ids;
        for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
            pugi::xml_node content = unwrapAlternate(n);
            pugi::xml_node list =
                isElement(content, "oleObjects") ? content : child(content, "oleObjects");
            for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) {
                pugi::xml_node object = unwrapAlternate(c);
                if (!isElement(object, "oleObject")) object = child(object, "oleObject");
                if (object) ids.insert(integer(attrText(object, "shapeId")));
            }
        }
        return ids;
    }

    // Null for an unknown id and for an external target, which is no part to open. Callers then
    // skip the link and do not fail.
    const Relationship* internalRel(std::string_view id) {
        const auto* rel = rels_.byId(id);
        return rel && !rel->external ? rel : nullptr;
    }

    void readLinkedParts(const pugi::xml_node& root) {
        // Comments and pivot tables are found by relationship type alone, as no element of the
        // sheet names their parts.
        for (const auto& rel : rels_.items) {
            if (rel.external) continue;
            std::string_view kind = relationshipKind(rel.type);
            if (kind == "comments") readComments(ctx_, rel.target, sheet_);
            if (kind == "pivotTable") readPivotTable(ctx_, rel.target, sheet_);
        }
        // Tables are read in the order of their tablePart elements, not in that of the
        // relationships.
        forEach(child(root, "tableParts"), "tablePart", [&](const pugi::xml_node& t) {
            if (const auto* rel = internalRel(relId(t))) readTable(ctx_, rel->target, sheet_);
        });
        // Stays empty without a drawing. readDrawing fills it and readLegacyDrawing takes it, so
        // the two calls cannot change places. The controls are read just when there is a drawing
        // to use them.
        DrawingIds drawn;
        if (const auto* rel = internalRel(relId(child(root, "drawing"))))
            drawn = readDrawing(ctx_, rel->target, sheet_, readControls(root));
        if (const auto* rel = internalRel(relId(child(root, "legacyDrawing"))))
            readLegacyDrawing(ctx_, rel->target, sheet_, drawn, oleObjectIds(root));
    }

    ReadContext& ctx_;
    // A copy, so the name does not depend on how long the caller's text lives.
    std::string part_;
    model::Sheet& sheet_;
    Relationships rels_;
};

}  // namespace

void readWorksheet(ReadContext& ctx, std::string_view part, model::Sheet& sheet) {
    WorksheetReader(ctx, part, sheet).read();
}

// There are no cells to stream, so the part is read into one text and parsed at once. Without an
// internal drawing relationship the sheet's chart is left as it was.
void readChartSheet(ReadContext& ctx, std::string_view part, model::Sheet& sheet) {
    std::string text = readPart(ctx, part);
    pugi::xml_document doc;
    parseXml(doc, text, ctx.file(), part);
    auto root = doc.document_element();
    if (localName(root) != "chartsheet")
        failRead(ctx.file(), part, "the chart sheet part has no chartsheet element");
    sheet.codeName = attrText(child(root, "sheetPr"), "codeName");
    if (auto node = child(root, "sheetProtection"))
        sheet.protection = readChartSheetProtection(node);
    auto rels = readRelationships(ctx.zip, part);
    if (const auto* rel = rels.byId(relId(child(root, "drawing"))); rel && !rel->external)
        sheet.chart = readChartSheetDrawing(ctx, rel->target);
}

// Returns the original text unchanged if the protection is the same. Otherwise a marker is put
// where the element belongs, the tree is printed, and the marker is replaced by the new element.
std::string patchChartSheet(std::string original, const model::Sheet& sheet, std::string_view file,
                            std::string_view part) {
    // Parsing works on a copy, since original may have to be returned as it came.
    std::string text = original;
    pugi::xml_document doc;
    parseXml(doc, text, file, part);
    auto root = doc.document_element();
    auto node = child(root, "sheetProtection");
    // Unchanged protection stays as it was, stored hashes and all.
    if (sameProtection(node ? readChartSheetProtection(node) : model::SheetProtection{},
                       sheet.protection))
        return original;
    // The schema puts sheetProtection behind sheetViews and sheetPr. This place is used when there
    // is no old element to replace.
    pugi::xml_node after = child(root, "sheetViews");
    if (!after) after = child(root, "sheetPr");
    auto marker = node    ? root.insert_child_before(pugi::node_pcdata, node)
                  : after ? root.insert_child_after(pugi::node_pcdata, after)
                          : root.prepend_child(pugi::node_pcdata);
    marker.set_value("@@vx-protection@@");
    if (node) root.remove_child(node);
    std::string out = printed(root);
    std::string element;
    writeChartSheetProtection(element, sheet.protection);
    std::string rootName = root.name();
    // Position 1 is just behind the '<', so under the root x:chartsheet the element becomes
    // x:sheetProtection. Empty text has no position 1 and insert would throw, hence the test.
    if (auto colon = rootName.find(':'); colon != std::string::npos && !element.empty())
        element.insert(1, rootName.substr(0, colon + 1));
    // 17 is the length of the marker and has to change with its text. If element is empty, the
    // marker vanishes and the part is left without protection.
    out.replace(out.find("@@vx-protection@@"), 17, element);
    return std::string(xmlDeclaration) + out;
}

}  // namespace spreadsheet::xlsx
