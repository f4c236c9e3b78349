// The report blocks of the worksheets' object collections: comments,
// hyperlinks, lists, shapes, pivot tables, charts and smart tags.
#include <cmath>
#include <string>
#include <vector>

#include "explorer/enumeration_labels.h"
#include "host/handler_edge.h"
#include "platform/excel/objects.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "reports/summary_report.h"

namespace vellumax {
namespace {

using V = ReportValue;

// One row per object of a worksheet collection, sheet by sheet.
template <class GetCollection, class MakeRow>
void reportCollection(ReportRun& run, GetCollection getCollection, MakeRow makeRow) {
    // The callback's result steers the walk: true goes on to the next sheet, false ends the whole
    // report. It turns false only when addRead does.
    run.forEachWorksheet([&](excel::Worksheet& sheet) {
        // A sheet whose collection can't be read, or comes back null, adds no rows and the walk
        // goes on.
        auto collection = absentOnError([&] { return getCollection(sheet); });
        if (!collection) return true;
        V sheetName = V::text(sheet.name());
        for (int i = 1, count = collection->count(); i <= count; ++i) {
            // Reading the object inside the lambda confines a failure to that one object. Its
            // half-built row is dropped and no row number is used up, so the numbers stay without
            // gaps.
            bool more = run.addRead([&]() -> std::optional<ReportRow> {
                auto object = collection->item(i);
                if (!object) return std::nullopt;
                // The sheet name comes first because ReportRun::add puts the row number in column
                // 1 and the row's values from column 2 on. makeRow must then append its values in
                // the order of the type's headers.
                ReportRow row{sheetName};
                makeRow(*object, row);
                return row;
            });
            if (!more) return false;
        }
        return true;
    });
}

// Drops the fraction instead of rounding: 12.9 becomes 12.
V whole(double points) { return V::number(std::trunc(points)); }

template <class Names>
V joinedNames(const std::shared_ptr<Names>& fields) {
    std::vector<std::string> names;
    if (fields)
        for (int i = 1, count = fields->count(); i <= count; ++i)
            names.push_back(fields->item(i)->name());
    return V::text(joinLines(names));
}

V chartTypeOf(excel::Chart& chart) {
    return V::label(std::string(chartTypeLabel(chart.chartType())));
}

// Fills the last four chart columns, Type to Has Pivot Fields. Chart sheets and embedded charts
// both go through here, so their rows line up under the same headers.
void addChartFlags(excel::Chart& chart, ReportRow& row) {
    row.push_back(chartTypeOf(chart));
    row.push_back(V::yesNo(chart.hasDataTable()));
    row.push_back(V::yesNo(chart.hasLegend()));
    row.push_back(V::yesNo(chart.hasPivotFields()));
}

}  // namespace

void commentsReport(ReportRun& run) {
    reportCollection(
        run, [](excel::Worksheet& s) { return s.comments(); },
        [](excel::Comment& c, ReportRow& row) {
            row.push_back(V::text(c.author()));
            row.push_back(V::text(c.text()));
        });
}

void hyperlinksReport(ReportRun& run) {
    static const std::vector<std::string> types{"Range", "Shape", "Inline Shape"};
    reportCollection(
        run, [](excel::Worksheet& s) { return s.hyperlinks(); },
        [](excel::Hyperlink& h, ReportRow& row) {
            row.push_back(V::text(h.address()));
            row.push_back(V::text(h.subAddress()));
            row.push_back(V::text(h.textToDisplay()));
            int type = h.type();
            row.push_back(V::label(type >= 0 && type < 3 ? types[std::size_t(type)] : ""));
        });
}

void listsReport(ReportRun& run) {
    static const std::vector<std::string> sources{"External", "Range", "XML"};
    reportCollection(
        run, [](excel::Worksheet& s) { return s.listObjects(); },
        [](excel::ListObject& l, ReportRow& row) {
            row.push_back(V::text(l.name()));
            row.push_back(V::number(l.listRowsCount()));
            row.push_back(V::number(l.listColumnsCount()));
            int source = l.sourceType();
            row.push_back(V::label(source >= 0 && source < 3 ? sources[std::size_t(source)] : ""));
            row.push_back(V::yesNo(l.showAutoFilter()));
            row.push_back(V::yesNo(l.showTotals()));
        });
}

void shapesReport(ReportRun& run) {
    reportCollection(
        run, [](excel::Worksheet& s) { return s.shapes(); },
        [](excel::Shape& s, ReportRow& row) {
            row.push_back(V::text(s.name()));
            auto frame = s.textFrame();
            row.push_back(frame ? V::text(frame->characters()->text()) : V());
            row.push_back(whole(s.width()));
            row.push_back(whole(s.height()));
            row.push_back(whole(s.rotation()));
            // The visibility is a tri-state value, so it is compared with isTrue; every other
            // state reads "No".
            row.push_back(V::yesNo(s.visible() == excel::triState::isTrue));
        });
}

void pivotTablesReport(ReportRun& run) {
    reportCollection(
        run, [](excel::Worksheet& s) { return s.pivotTables(); },
        [](excel::PivotTable& p, ReportRow& row) {
            row.push_back(V::text(p.name()));
            row.push_back(V::text(p.tag()));
            std::vector<std::string> formulas;
            if (auto all = p.pivotFormulas())
                for (int i = 1, count = all->count(); i <= count; ++i)
                    formulas.push_back(all->item(i)->formula());
            row.push_back(V::text(joinLines(formulas)));
            row.push_back(joinedNames(p.rowFields()));
            row.push_back(joinedNames(p.columnFields()));
            row.push_back(joinedNames(p.dataFields()));
            row.push_back(joinedNames(p.pageFields()));
            row.push_back(joinedNames(p.hiddenFields()));
        });
}

// Writes the chart sheets first, then the charts embedded in worksheets; both continue the same
// row numbering.
void chartsReport(ReportRun& run) {
    if (auto charts = absentOnError([&] { return run.source.charts(); })) {
        for (int i = 1, count = charts->count(); i <= count; ++i) {
            bool more = run.addRead([&]() -> std::optional<ReportRow> {
                auto chart = charts->item(i);
                if (!chart) return std::nullopt;
                auto title = chart->chartTitle();
                // Chart sheets lie outside the worksheet walk, so a fixed label fills the Sheet
                // column. Without a title object the Title cell stays blank, unlike the "<no
                // title>" of embedded charts.
                ReportRow row{V::label("Chart Sheet"), V::text(chart->name()),
                              title ? V::text(title->text()) : V()};
                addChartFlags(*chart, row);
                return row;
            });
            // Returning here also skips the embedded charts, so a stop request ends the whole
            // report.
            if (!more) return;
        }
    }
    reportCollection(
        run, [](excel::Worksheet& s) { return s.chartObjects(); },
        [](excel::ChartObject& object, ReportRow& row) {
            auto chart = object.chart();
            // makeRow has no return value to reject an object with, so it throws. addRead takes
            // the error as an absent row and the walk moves on to the next chart object.
            if (!chart) throw excel::Error(excel::ErrorCode::NotAvailable, "no chart");
            row.push_back(V::text(object.name()));
            // The title is asked for only when the chart reports having one.
            auto title = chart->hasTitle() ? chart->chartTitle() : nullptr;
            row.push_back(title ? V::text(title->text()) : V::label("<no title>"));
            addChartFlags(*chart, row);
        });
}

void smartTagsReport(ReportRun& run) {
    reportCollection(
        run, [](excel::Worksheet& s) { return s.smartTags(); },
        [](excel::SmartTag& tag, ReportRow& row) {
            row.push_back(V::text(tag.name()));
            row.push_back(V::label(tag.range()->address()));
            std::vector<std::string> properties;
            if (auto all = tag.properties())
                for (int i = 1, count = all->count(); i <= count; ++i) {
                    auto p = all->item(i);
                    // A property City with the value Oslo becomes "Name: City, Value: Oslo", one
                    // property per line.
                    properties.push_back("Name: " + p->name() + ", Value: " + p->value());
                }
            row.push_back(V::text(joinLines(properties)));
        });
}

}  // namespace vellumax
