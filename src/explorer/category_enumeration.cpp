// Enumerating a category's objects as the Home tree lists them: one function
// per category, each adding (label, value) pairs in listing order.
#include "explorer/category_enumeration.h"

#include <algorithm>

#include "explorer/categories.h"
#include "explorer/enumeration_labels.h"
#include "explorer/object_labels.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/excel/objects.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/ui/text_compare.h"

namespace vellumax {
namespace {

// Comments, hyperlinks, lists, shapes and pivot tables: one item per object of a
// worksheet collection, stored as MAKELONG(worksheet, object).
template <class GetCollection, class MakeText>
void listCollection(Listing& listing, GetCollection getCollection, MakeText makeText) {
    // Missing sheets, collections and objects are skipped without ending the listing. The stored
    // index i still counts skipped objects, so it stays valid for the collection, while the number
    // in the label counts only listed ones. Object 3 of worksheet 2 is stored as 2 + 3 * 65536 =
    // 196610.
    for (int w = 1; w <= listing.sheetCount; ++w) {
        auto ws = absentOnError([&] { return listing.worksheets->item(w); });
        if (!ws) continue;
        auto collection = absentOnError([&] { return getCollection(*ws); });
        if (!collection) continue;
        std::string sheet = sheetPart(ws->name());
        for (int i = 1, count = collection->count(); i <= count; ++i) {
            auto object = absentOnError([&] { return collection->item(i); });
            if (!object) continue;
            std::optional<std::string> text = makeText(*object);
            // An empty optional leaves the object out; an empty string would still be listed.
            if (!text) continue;
            listing.add(sheet + *text, makeLong(w, i));
        }
    }
}

// The limit applies to the text alone and the separator comes on top. Empty text yields no
// separator, so a missing part leaves no stray comma.
std::string withComma(std::string_view text, std::size_t limit) {
    std::string out = atMost(text, limit);
    if (!out.empty()) out += ", ";
    return out;
}

void listComments(Listing& listing) {
    listCollection(
        listing, [](excel::Worksheet& ws) { return ws.comments(); },
        [](excel::Comment& c) -> std::optional<std::string> {
            return withComma(c.author(), 30) + atMost(c.text(), 120);
        });
}

void listHyperlinks(Listing& listing) {
    listCollection(
        listing, [](excel::Worksheet& ws) { return ws.hyperlinks(); },
        [](excel::Hyperlink& h) -> std::optional<std::string> {
            std::string address = h.address();
            std::string text = atMost(address, 140);
            std::string sub = h.subAddress();
            // The comma appears only between two parts: a link within the workbook shows just
            // "Sheet2!A1", while one into another file shows "a.xlsx, Sheet2!A1".
            if (!sub.empty()) text += (address.empty() ? "" : ", ") + atMost(sub, 40);
            return text;
        });
}

// Gives labels such as "Table1, 10 Row(s) x 3 Column(s)", behind the number and the sheet part.
void listLists(Listing& listing) {
    listCollection(
        listing, [](excel::Worksheet& ws) { return ws.listObjects(); },
        [](excel::ListObject& l) -> std::optional<std::string> {
            return withComma(l.name(), 40) + std::to_string(l.listRowsCount()) + " Row(s) x " +
                   std::to_string(l.listColumnsCount()) + " Column(s)";
        });
}

void listShapes(Listing& listing) {
    listCollection(
        listing, [](excel::Worksheet& ws) { return ws.shapes(); },
        [](excel::Shape& s) -> std::optional<std::string> {
            // Must be the same test countShapes uses, or the count and the list would differ.
            if (!isListedShape(s)) return std::nullopt;
            return withComma(s.name(), 40);
        });
}

void listPivotTables(Listing& listing) {
    listCollection(
        listing, [](excel::Worksheet& ws) { return ws.pivotTables(); },
        [](excel::PivotTable& p) -> std::optional<std::string> { return atMost(p.name(), 40); });
}

// Workbook-level names first in collection order, then the sheet-level ones
// sorted as the tree sorts (equal labels keep their order); numbered in this
// order.
void listNames(Listing& listing) {
    auto names = absentOnError([&] { return listing.wb->names(); });
    if (!names) return;
    std::vector<ListedObject> workbookLevel;
    std::vector<ListedObject> sheetLevel;
    for (int i = 1, count = names->count(); i <= count; ++i) {
        auto name = absentOnError([&] { return names->item(i); });
        if (!name) continue;
        std::string text = name->name();
        // A sheet-level name carries its sheet in front, as in "Sheet1!Total", so the exclamation
        // mark tells the two kinds apart.
        auto& list = text.find('!') == std::string::npos ? workbookLevel : sheetLevel;
        // The collection index is stored before sorting, so each item still leads to its own name
        // afterwards. The low half is 0 because no worksheet index applies: name 4 is stored as 4
        // * 65536 = 262144.
        list.push_back({atMost(text, 40) + atMost(name->refersTo(), 100), makeLong(0, i)});
    }
    std::stable_sort(sheetLevel.begin(), sheetLevel.end(), [](const auto& a, const auto& b) {
        return ui::compareNoCase(a.label, b.label) < 0;
    });
    for (auto* list : {&workbookLevel, &sheetLevel})
        for (auto& object : *list) listing.add(object.label, object.value);
}

// Every cell of a range, area by area, row by row.
template <class F>
void forEachCell(excel::Range& range, F&& f) {
    // Goes through the areas one by one because Excel's row and column counts on a range of
    // several areas cover only the first. Row and column passed to item are relative to the area's
    // top left cell and start at 1.
    auto areas = range.areas();
    for (int a = 1, areaCount = areas->count(); a <= areaCount; ++a) {
        auto area = areas->item(a);
        int rows = static_cast<int>(area->rows()->count());
        int columns = static_cast<int>(area->columns()->count());
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) f(*area->item(r, c));
    }
}

// One item per cell with a formula. The value is the worksheet index alone, so the cell's row and
// column travel in the label through positionKey.
void listFormulae(Listing& listing) {
    for (int w = 1; w <= listing.sheetCount; ++w) {
        auto ws = absentOnError([&] { return listing.worksheets->item(w); });
        if (!ws) continue;
        auto cells = absentOnError([&] {
            return ws->range("A1")->specialCells(excel::cellType::formulas, excel::valueType::all);
        });
        // A sheet without formulas makes specialCells fail and ends up here as null.
        if (!cells) continue;
        std::string sheet = sheetPart(ws->name());
        forEachCell(*cells, [&](excel::Range& cell) {
            listing.add(sheet + cell.address(false, false) + withComma(cell.formula(), 120) +
                            positionKey(cell.row(), cell.column()),
                        w);
        });
    }
}

void listSmartTags(Listing& listing) {
    for (int w = 1; w <= listing.sheetCount; ++w) {
        auto ws = absentOnError([&] { return listing.worksheets->item(w); });
        // Each step is tried only when the one before it succeeded, so a missing sheet and a sheet
        // without smart tags take the same way out.
        auto tags = ws ? absentOnError([&] { return ws->smartTags(); }) : nullptr;
        if (!tags) continue;
        std::string sheet = sheetPart(ws->name());
        for (int i = 1, count = tags->count(); i <= count; ++i) {
            auto tag = absentOnError([&] { return tags->item(i); });
            auto range = tag ? absentOnError([&] { return tag->range(); }) : nullptr;
            // A tag without a range has no position to put in its label, so it is skipped.
            if (!range) continue;
            std::string name = tag->name();
            std::string text = atMost(name, 40);
            // The address is added only behind a name; a nameless tag is still listed with its
            // position key.
            if (!name.empty()) text += ", " + atMost(range->address(false, false), 40);
            listing.add(sheet + text + positionKey(range->row(), range->column()), w);
        }
    }
}

// A criterion as text: "<none>" when it is an empty text, nothing when there is none.
std::string criterionText(const excel::Variant& criterion) {
    // An empty variant means no criterion was set, which is different from a criterion that is an
    // empty text.
    if (criterion.isEmpty()) return {};
    std::string text = atMost(criterion.toText(), 80);
    return text.empty() ? "<none>" : text;
}

// Lists one item per column of the filtered range, including columns whose filter is off. As in
// listFormulae, the value is the worksheet index and the position is in the label.
void listAutoFilters(Listing& listing) {
    for (int w = 1; w <= listing.sheetCount; ++w) {
        auto ws = absentOnError([&] { return listing.worksheets->item(w); });
        auto filter = ws ? absentOnError([&] { return ws->autoFilter(); }) : nullptr;
        auto filters = filter ? absentOnError([&] { return filter->filters(); }) : nullptr;
        auto range = filter ? absentOnError([&] { return filter->range(); }) : nullptr;
        if (!filters || !range) continue;
        std::string sheet = sheetPart(ws->name());
        for (int i = 1, count = filters->count(); i <= count; ++i) {
            auto f = absentOnError([&] { return filters->item(i); });
            // Filter i belongs to column i of the filtered range, and row 1 of that range is its
            // header. For C5:F20, filter 2 has its header in D5.
            auto header = absentOnError([&] { return range->item(1, i); });
            if (!f || !header) {
                ++listing.number;  // the running number counts the filter all the same
                continue;
            }
            std::string text = f->on() ? "On" : "Off";
            if (f->on()) {
                int op = f->operatorCode();
                // Codes 3 to 6 show the operator label without criteria. Codes 1 and 2 read as
                // first criterion, label, second criterion. Any other code shows the first
                // criterion and the label.
                if (op < 3 || op > 6) text += criterionText(f->criteria1());
                text += filterOperatorLabel(op);
                if (op == 1 || op == 2) text += criterionText(f->criteria2());
            }
            listing.add(sheet + text + positionKey(header->row(), header->column()), w);
        }
    }
}

std::string chartTitleOf(excel::Chart& chart) {
    // Asking for the title of a chart that has none can fail, which gives an empty text here.
    auto title = absentOnError([&] { return chart.chartTitle(); });
    return title ? title->text() : std::string();
}

// Chart sheets come first, then embedded charts worksheet by worksheet. Both kinds store two
// indices, but a chart sheet has 0 in the low half where an embedded chart has its worksheet index
// from 1 up, so the value alone tells them apart.
void listCharts(Listing& listing) {
    if (auto charts = absentOnError([&] { return listing.wb->charts(); })) {
        for (int i = 1, count = charts->count(); i <= count; ++i) {
            auto chart = absentOnError([&] { return charts->item(i); });
            if (!chart) continue;
            std::string name = chart->name();
            std::string text = std::to_string(i) + ". " + (name.empty() ? "" : "(CHART SHEET: ") +
                               "Type: " + atMost(chartTypeLabel(chart->chartType()), 40);
            if (!name.empty()) text += ", Name: " + atMost(name, 40);
            std::string title = chartTitleOf(*chart);
            if (!title.empty()) text += ", Title: " + atMost(title, 40);
            // The label already begins with its number, so add would put a second one in front.
            // The running number still advances: after 2 chart sheets the first embedded chart is
            // number 3.
            listing.addNumbered(text, makeLong(0, i));
        }
    }
    listCollection(
        listing, [](excel::Worksheet& ws) { return ws.chartObjects(); },
        [](excel::ChartObject& co) -> std::optional<std::string> {
            auto chart = co.chart();
            // A chart object without a chart is left out, though its index still counts.
            if (!chart) return std::nullopt;
            std::string text = "Type: " + atMost(chartTypeLabel(chart->chartType()), 40);
            std::string name = co.name();
            if (!name.empty()) text += ", Name: " + atMost(name, 40);
            // hasTitle is asked first, so an untitled chart reads "<no title>" instead of an empty
            // title.
            text +=
                ", Title: " + atMost(chart->hasTitle() ? chartTitleOf(*chart) : "<no title>", 40);
            return text;
        });
}

void listWorksheets(Listing& listing) {
    for (int w = 1; w <= listing.sheetCount; ++w) {
        auto ws = absentOnError([&] { return listing.worksheets->item(w); });
        if (!ws) continue;
        // The number shown is the worksheet's position, not the running number, so it stays equal
        // to the stored value even when a sheet is skipped.
        std::string text = std::to_string(w) + ". " + sheetPart(ws->name());
        // Without a used range the sheet is still listed, by name alone.
        if (auto used = absentOnError([&] { return ws->usedRange(); })) {
            text += "Used range: " + used->address(false, false) + ", " +
                    std::to_string(used->rows()->count()) + " Rows x " +
                    std::to_string(used->columns()->count()) + " Columns " + " ";
        }
        listing.addNumbered(text, w);
    }
}

}  // namespace

void Listing::add(const std::string& text, std::int32_t value) {
    // The number is one ahead because addNumbered advances the counter only afterwards: with 4
    // items counted so far, the label starts with "5. ".
    addNumbered(std::to_string(number + 1) + ". " + text, value);
}

// Takes a finished label and keeps the counter moving with the list, so callers that write their
// own number must come through here too.
void Listing::addNumbered(std::string label, std::int32_t value) {
    ++number;
    objects.push_back({std::move(label), value});
}

// Counting and listing both ask this, so a category that is not available shows 0 and lists
// nothing.
bool categoryAvailable(int code, int excelVersion) {
    if (code == LBLLISTS) return excelVersion == 11 || excelVersion == 12;
    if (code == LBLSMARTTAGS) return excelVersion >= 10 && excelVersion <= 12;
    return true;
}

// Charts and comments are left out as they have categories of their own.
bool isListedShape(excel::Shape& shape) {
    int type = shape.type();
    if (type == excel::shapeType::chart || type == excel::shapeType::comment) return false;
    // The control type is asked for only when the shape is a form control, since Excel raises an
    // error for it on other shapes.
    return !(type == excel::shapeType::formControl && absentOnError([&] {
                                                          return shape.formControlType();
                                                      }) == excel::formControlType::dropDown);
}

ScreenUpdatingOff::ScreenUpdatingOff(excel::Application& app) : app_(app) {
    app_.setScreenUpdating(false);
}

// An exception leaving a destructor can end the program, so a failure stops at the edge.
ScreenUpdatingOff::~ScreenUpdatingOff() {
    atHandlerEdge([&] { app_.setScreenUpdating(true); });
}

// The flag is read at construction, so the guard must be created before any work that could mark
// the workbook as changed.
KeepSavedFlag::KeepSavedFlag(excel::Workbook& wb) : wb_(wb), wasSaved_(wb.saved()) {}

KeepSavedFlag::~KeepSavedFlag() {
    atHandlerEdge([&] {
        // Only a workbook that was saved before is marked saved again. Doing so for one with real
        // changes would let it close without asking, and the changes would be lost.
        if (wasSaved_) wb_.setSaved(true);
    });
}

// Needs a workbook and a running application, as both are dereferenced for the guards. An unknown
// code or a category this version does not offer gives an empty listing.
Listing enumerateCategory(Addin& addin, const excel::WorkbookPtr& wb, int code) {
    auto& host = addin.host();
    auto worksheets = absentOnError([&] { return wb->worksheets(); });
    // Declared outside the guarded block so that items added before a failure are still returned.
    // When the worksheets cannot be had, the sheet count is 0, so the loops over sheets never
    // touch the null collection.
    Listing listing{addin, wb, worksheets, worksheets ? worksheets->count() : 0, {}};
    KeepSavedFlag keepSaved(*wb);
    // Guards are undone in reverse order: screen updating comes back on first, and the saved flag
    // is set right last.
    ScreenUpdatingOff screen(*host.wordAppSW);
    // A failure in the middle ends the enumeration; what was found stays.
    atHandlerEdge([&] {
        if (!categoryAvailable(code, host.excelVersion)) return;
        switch (code) {
            case LBLCOMMENTS:
                listComments(listing);
                break;
            case LBLHYPERLINKS:
                listHyperlinks(listing);
                break;
            case LBLLISTS:
                listLists(listing);
                break;
            case LBLSHAPES:
                listShapes(listing);
                break;
            case LBLNAMES:
                listNames(listing);
                break;
            case LBLFORMULAE:
                listFormulae(listing);
                break;
            case LBLSMARTTAGS:
                listSmartTags(listing);
                break;
            case LBLAUTOFILTERS:
                listAutoFilters(listing);
                break;
            case LBLVALIDATIONS:
                // Validations and conditional formats share one function and differ only in the
                // kind passed.
                listByScratchSheet(listing, ScratchKind::validations);
                break;
            case LBLCONDFORMATS:
                listByScratchSheet(listing, ScratchKind::formatConditions);
                break;
            case LBLPIVOTTABLES:
                listPivotTables(listing);
                break;
            case LBLCHARTS:
                listCharts(listing);
                break;
            case LBLSHEETS:
                listWorksheets(listing);
                break;
            default:
                break;
        }
    });
    return listing;
}

}  // namespace vellumax
