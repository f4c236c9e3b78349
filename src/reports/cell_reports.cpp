// The report blocks read from cells and workbook collections: names,
// formulae, auto filters and worksheets.
#include <string>
#include <vector>

#include "host/handler_edge.h"
#include "platform/excel/constants.h"
#include "platform/excel/objects.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "reports/summary_report.h"

namespace vellumax {
namespace {

using V = ReportValue;

// The address of every cell of the range, joined with line breaks; left
// empty when there is no range.
V cellAddresses(const excel::RangePtr& range) {
    if (!range) return {};
    std::vector<std::string> addresses;
    // A range can consist of separate blocks, so each area is walked by itself, row by row.
    // item(r, c) counts from the area's own corner: in an area starting at C5, item(1, 2) is D5.
    auto areas = range->areas();
    for (int a = 1, count = areas->count(); a <= count; ++a) {
        auto area = areas->item(a);
        int rows = area->rows()->count(), columns = area->columns()->count();
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) addresses.push_back(area->item(r, c)->address());
    }
    return V::text(joinLines(addresses));
}

std::string_view filterOperatorWord(int op) {
    switch (op) {
        case excel::filterOperator::andOp:
            return "AND";
        case excel::filterOperator::orOp:
            return "OR";
        case excel::filterOperator::top10Items:
            return "Top 10 Items";
        case excel::filterOperator::bottom10Items:
            return "Bottom 10 Items";
        case excel::filterOperator::top10Percent:
            return "Top 10 Percent";
        case excel::filterOperator::bottom10Percent:
            return "Bottom 10 Percent";
        default:
            return "<none>";
    }
}

// The words are literals, so the returned view stays valid; an unknown state gives an empty word.
std::string_view visibilityWord(int visible) {
    switch (visible) {
        case excel::visibility::visible:
            return "Visible";
        case excel::visibility::hidden:
            return "Hidden";
        case excel::visibility::veryHidden:
            return "Very Hidden";
        default:
            return "";
    }
}

}  // namespace

void namesReport(ReportRun& run) {
    // A workbook whose names cannot be read is treated like one without them and adds no rows.
    auto names = absentOnError([&] { return run.source.names(); });
    if (!names) return;
    for (int i = 1, count = names->count(); i <= count; ++i) {
        bool more = run.addRead([&]() -> std::optional<ReportRow> {
            auto name = names->item(i);
            if (!name) return std::nullopt;
            std::string full = name->name();
            std::string refersTo = name->refersTo();
            // A name that belongs to one sheet carries it before the mark: "Sheet1!Print_Area"
            // gives "Sheet1", while "Total" has no mark and is labelled as global. The full name
            // follows in its own column either way.
            auto bang = full.find('!');
            return ReportRow{
                bang == std::string::npos ? V::label(" (GLOBAL)") : V::text(full.substr(0, bang)),
                V::text(full),
                V::text(refersTo),
                V::yesNo(!name->visible()),
                V::yesNo(refersTo.find('[') != std::string::npos),
                V::yesNo(refersTo.find("REF") != std::string::npos)};
        });
        // A false answer from addRead ends the block, here and in the formulae report.
        if (!more) return;
    }
}

void formulaeReport(ReportRun& run) {
    run.forEachWorksheet([&](excel::Worksheet& sheet) {
        // Asked of a single cell, specialCells searches the whole sheet, so A1 stands for all of
        // it. Excel raises an error when no cell matches; that becomes a null range, and the walk
        // goes on with the next sheet.
        auto formulas = absentOnError([&] {
            return sheet.range("A1")->specialCells(excel::cellType::formulas,
                                                   excel::valueType::all);
        });
        if (!formulas) return true;
        V sheetName = V::text(sheet.name());
        auto areas = formulas->areas();
        for (int a = 1, count = areas->count(); a <= count; ++a) {
            auto area = areas->item(a);
            int rows = area->rows()->count(), columns = area->columns()->count();
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= columns; ++c) {
                    // Each cell is read inside the callback, one row per formula cell. Dependents
                    // and precedents are wrapped separately, because Excel raises an error where
                    // there are none; such a cell still gets its row, with that column empty.
                    bool more = run.addRead([&]() -> std::optional<ReportRow> {
                        auto cell = area->item(r, c);
                        return ReportRow{
                            sheetName,
                            V::text(cell->formula()),
                            V::value(cell->value()),
                            V::label(cell->address()),
                            cellAddresses(absentOnError([&] { return cell->directDependents(); })),
                            cellAddresses(absentOnError([&] { return cell->directPrecedents(); }))};
                    });
                    // Returning false from here leaves all three loops at once and passes the stop
                    // on to the walk over the sheets.
                    if (!more) return false;
                }
        }
        return true;
    });
}

void autoFiltersReport(ReportRun& run) {
    run.forEachWorksheet([&](excel::Worksheet& sheet) {
        // A sheet without an auto filter adds no rows, whether the read fails or gives null.
        auto filter = absentOnError([&] { return sheet.autoFilter(); });
        if (!filter) return true;
        auto filters = filter->filters();
        auto range = filter->range();
        V sheetName = V::text(sheet.name());
        for (int i = 1, count = filters->count(); i <= count; ++i) {
            run.addRead([&]() -> std::optional<ReportRow> {
                auto f = filters->item(i);
                // Filter i belongs to column i of the filtered range, and the range's first row
                // holds the headers. For B3:E20, filter 2 has its header in C3.
                auto header = range->item(1, i);
                ReportRow row{sheetName, V::yesNo(f->on()), V::label(header->address()),
                              V::value(header->value2())};
                // A column that is not filtering keeps a row of four values; one that is gets
                // three more, for the first criterion, the operator and the second criterion.
                if (f->on()) {
                    int op = f->operatorCode();
                    bool two =
                        op == excel::filterOperator::andOp || op == excel::filterOperator::orOp;
                    row.push_back(V::value(f->criteria1()));
                    row.push_back(V::label(std::string(filterOperatorWord(op))));
                    row.push_back(two ? V::value(f->criteria2()) : V::label("<none>"));
                }
                return row;
            });
        }
        return true;
    });
}

void worksheetsReport(ReportRun& run) {
    run.forEachWorksheet([&](excel::Worksheet& sheet) {
        run.addRead([&]() -> std::optional<ReportRow> {
            auto used = sheet.usedRange();
            // These are the sizes of the used range, not its last row and column: a sheet used in
            // C5:D10 gives 6 rows and 2 columns.
            return ReportRow{V::text(sheet.name()), V::number(used->rows()->count()),
                             V::number(used->columns()->count()),
                             V::label(std::string(visibilityWord(sheet.visible()))),
                             V::text(sheet.codeName())};
        });
        return true;
    });
}

}  // namespace vellumax
