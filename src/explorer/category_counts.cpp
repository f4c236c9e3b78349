// Counting the thirteen categories of a workbook when its Home node expands.
#include <array>

#include "explorer/categories.h"
#include "explorer/category_enumeration.h"
#include "explorer/explorer.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/excel/objects.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "platform/ui/tree_view.h"

namespace vellumax {
namespace {

using Counters = std::array<std::int64_t, categoryCount>;

// The count of a collection, 0 when it cannot be had.
template <class Get>
std::int64_t countOf(Get get) {
    // Fetching the collection and asking its count are guarded separately, as either can fail on
    // its own.
    auto collection = absentOnError(get);
    return collection
               ? absentOnError([&] { return static_cast<std::int64_t>(collection->count()); })
               : 0;
}

// Uses the same isListedShape test as the listing, so the count shown on the node agrees with the
// items listed under it. A shape that cannot be read is left out.
std::int64_t countShapes(excel::Worksheet& ws) {
    auto shapes = absentOnError([&] { return ws.shapes(); });
    if (!shapes) return 0;
    std::int64_t n = 0;
    for (int i = 1, count = shapes->count(); i <= count; ++i) {
        auto shape = absentOnError([&] { return shapes->item(i); });
        if (shape && isListedShape(*shape)) ++n;
    }
    return n;
}

// Excel raises an error when no cell matches, which becomes null here. Started from a single cell,
// the search covers the sheet's used range, not just A1.
excel::RangePtr specialCellsFromA1(excel::Worksheet& ws, int type,
                                   std::optional<int> value = std::nullopt) {
    return absentOnError([&] { return ws.range("A1")->specialCells(type, value); });
}

// Adds one worksheet's share to the running totals, so it is called once per sheet. Formulae and
// validations count cells, not distinct rules: one validation over 40 cells adds 40.
void countWorksheet(excel::Worksheet& ws, int excelVersion, Counters& counter) {
    counter[LBLCOMMENTS] += countOf([&] { return ws.comments(); });
    counter[LBLHYPERLINKS] += countOf([&] { return ws.hyperlinks(); });
    counter[LBLCHARTS] += countOf([&] { return ws.chartObjects(); });
    counter[LBLSHAPES] += countShapes(ws);
    counter[LBLPIVOTTABLES] += countOf([&] { return ws.pivotTables(); });
    // The version test keeps the call from being made on versions where the category is not
    // offered; its count then stays 0.
    if (categoryAvailable(LBLLISTS, excelVersion))
        counter[LBLLISTS] += countOf([&] { return ws.listObjects(); });
    if (categoryAvailable(LBLSMARTTAGS, excelVersion))
        counter[LBLSMARTTAGS] += countOf([&] { return ws.smartTags(); });
    if (auto formulas = specialCellsFromA1(ws, excel::cellType::formulas, excel::valueType::all))
        counter[LBLFORMULAE] += formulas->count();
    if (auto validations = specialCellsFromA1(ws, excel::cellType::allValidation))
        counter[LBLVALIDATIONS] += validations->count();
    if (auto formats = specialCellsFromA1(ws, excel::cellType::allFormatConditions)) {
        // A sheet with conditional formats adds 1, however many cells or areas carry them.
        if (absentOnError([&] { return formats->areas(); })) counter[LBLCONDFORMATS] += 1;
    }
    // Counts one filter per column of the filtered range, whether switched on or not: a range of 5
    // columns adds 5.
    if (auto filter = absentOnError([&] { return ws.autoFilter(); }))
        counter[LBLAUTOFILTERS] += countOf([&] { return filter->filters(); });
}

// Counting must not make the workbook look changed.
Counters countCategories(excel::Workbook& wb, int excelVersion) {
    KeepSavedFlag keepSaved(wb);
    // The braces zero the array, which the additions in countWorksheet depend on.
    Counters counter{};
    counter[LBLNAMES] = countOf([&] { return wb.names(); });
    // Chart sheets are assigned before the loop, which then adds the embedded charts. With 2 chart
    // sheets and 3 embedded charts the total is 5.
    counter[LBLCHARTS] = countOf([&] { return wb.charts(); });
    auto worksheets = absentOnError([&] { return wb.worksheets(); });
    int sheetCount = worksheets ? worksheets->count() : 0;
    for (int w = 1; w <= sheetCount; ++w) {
        if (auto ws = absentOnError([&] { return worksheets->item(w); }))
            countWorksheet(*ws, excelVersion, counter);
    }
    // Takes the collection's own count, so a worksheet that could not be fetched is still
    // included.
    counter[LBLSHEETS] = sheetCount;
    return counter;
}

}  // namespace

// Refreshes the category nodes below one workbook node. The index counts from 1 in the workbooks
// collection, and the children must stand in CategoryCode order, because counts are matched to
// nodes by position alone.
void Explorer::update2ndLevelNodes(ui::TreeItem* workbookNode, int workbookIndex) {
    const auto& workbooks = addin_.host().workbooks;
    auto wb = workbooks ? absentOnError([&] { return workbooks->item(workbookIndex); }) : nullptr;
    // No workbook at this index means the tree is out of step with the application, so the
    // document nodes are refreshed instead and workbookNode is not used again.
    if (!wb) {
        addin_.desktop().messageBox(nullptr,
                                    "expandDoc==NULL, finalIndex=", std::to_string(workbookIndex),
                                    sys::Buttons::ok, sys::Icon::none);
        updateDocs();
        updateDocLabels(false, false);
        return;
    }
    // Counted in full before the tree is touched.
    const Counters counter = countCategories(*wb, addin_.host().excelVersion);

    auto& tree = addin_.pane().homeTree();
    int code = 0;
    for (auto* category = tree.firstChild(workbookNode); category && code < categoryCount;
         category = tree.nextSibling(category), ++code) {
        while (auto* child = tree.firstChild(category)) tree.deleteItem(child);
        // The node's value holds the count.
        tree.setValue(category, static_cast<std::int32_t>(counter[code]));
        // One empty child makes the category expandable before its objects are listed. A count of
        // 3 gives value 3 and a single placeholder; a count of 0 gives no child.
        if (counter[code] > 0) tree.insertItem(category, ui::TreeView::InsertPos::last(), "");
        // Collapsed again, as the items it may have shown were just deleted.
        tree.expand(category, ui::ExpandAction::collapse);
    }
}

}  // namespace vellumax
