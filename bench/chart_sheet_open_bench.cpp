// Opening a workbook whose sheet holds 200 embedded charts (column charts of
// three series of twelve cached points each, two abreast down the sheet) in
// the workbook window, until its first screen is painted. Only the charts in
// view are drawn, so the paint does not grow with the charts. The goal is
// under 1 s.
//
// The workbook is written once into the temporary folder as a package.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/sheet_grid.h"
#include "bench_window.h"
#include "drawing_package.h"
#include "platform/excel/application.h"
#include "platform/excel/workbook.h"
#include "spreadsheet/application.h"

namespace {

constexpr int kCharts = 200;
constexpr int kPoints = 12;
constexpr const char* kChart = "http://schemas.openxmlformats.org/drawingml/2006/chart";

// Builds the chart part for a chart number counted from 1. The points are literal cached values
// with no formula reference to cells, which is why the worksheet can stay empty.
std::string chartPart(int chart) {
    std::string series;
    for (int s = 0; s < 3; ++s) {
        std::string points;
        // The remainder plus 3 keeps each value between 3 and 99, and the factors make charts and
        // series differ: chart 1, series 2, point 11 gives (7 + 26 + 55) % 97 + 3 = 91.
        for (int p = 0; p < kPoints; ++p)
            points += "<c:pt idx=\"" + std::to_string(p) + "\"><c:v>" +
                      std::to_string((chart * 7 + s * 13 + p * 5) % 97 + 3) + "</c:v></c:pt>";
        // The index counts from 0 while the visible name counts from 1. The point count has to
        // agree with the points written above, so both come from kPoints.
        series +=
            "<c:ser><c:idx val=\"" + std::to_string(s) + "\"/><c:tx><c:v>Series " +
            std::to_string(s + 1) + "</c:v></c:tx><c:val><c:numRef><c:numCache><c:ptCount val=\"" +
            std::to_string(kPoints) + "\"/>" + points + "</c:numCache></c:numRef></c:val></c:ser>";
    }
    return std::string("<c:chartSpace xmlns:c=\"") + kChart +
           "\"><c:chart><c:title/><c:plotArea><c:barChart><c:barDir val=\"col\"/>"
           "<c:grouping val=\"clustered\"/>" +
           series + "</c:barChart></c:plotArea><c:legend/></c:chart></c:chartSpace>";
}

// Places the charts in a grid of two columns and ties each frame to its chart part by relationship
// id.
std::string drawingPart() {
    std::string anchors;
    // Markers count columns and rows from 0. With zero offsets, each chart corner falls exactly on
    // a cell corner.
    const auto marker = [](const char* tag, int column, int row) {
        return std::string("<xdr:") + tag + "><xdr:col>" + std::to_string(column) +
               "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" + std::to_string(row) +
               "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:" + tag + ">";
    };
    for (int c = 0; c < kCharts; ++c) {
        // Each chart has a slot of 8 columns by 16 rows and fills 7 by 15 of it, so neighbours
        // never overlap. Chart index 3 starts at column 8, row 16; the last, 199, at column 8, row
        // 1584.
        const int column = (c % 2) * 8, row = (c / 2) * 16;
        // The id rId(c + 1) must match the order of the list in generatedWorkbook, where the first
        // chart gets rId1. The prefix c is declared on the chart element because the drawing's
        // root declares only xdr, a and r.
        anchors += "<xdr:twoCellAnchor>" + marker("from", column, row) +
                   marker("to", column + 7, row + 15) +
                   "<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id=\"" +
                   std::to_string(c + 2) + "\" name=\"Chart " + std::to_string(c + 1) +
                   "\"/></xdr:nvGraphicFramePr><a:graphic><a:graphicData uri=\"" + kChart +
                   "\"><c:chart xmlns:c=\"" + kChart + "\" r:id=\"rId" + std::to_string(c + 1) +
                   "\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/>"
                   "</xdr:twoCellAnchor>";
    }
    return bench::drawingPart(anchors);
}

// Reuses the file if it is there, so changed chart or drawing parts are picked up only after
// deleting it.
std::string generatedWorkbook() {
    auto path = std::filesystem::temp_directory_path() / "vellumax-bench-200-charts.xlsx";
    if (std::filesystem::exists(path)) return path.string();
    spreadsheet::xlsx::ZipWriter zip;
    bench::addOneSheetWithDrawing(zip, "Charts",
                                  std::string("<worksheet xmlns=\"") + bench::kMainNamespace +
                                      "\" xmlns:r=\"" + bench::kRelationshipsNamespace +
                                      "\"><sheetData/><drawing r:id=\"rId1\"/></worksheet>",
                                  drawingPart());
    // The position in this list decides the relationship id, so it is filled in the same ascending
    // order as the part names.
    std::vector<std::pair<std::string, std::string>> charts;
    for (int c = 1; c <= kCharts; ++c) {
        charts.push_back({"chart", "../charts/chart" + std::to_string(c) + ".xml"});
        zip.add("xl/charts/chart" + std::to_string(c) + ".xml", chartPart(c));
    }
    // The targets are relative to the folder of the drawing, so ../charts/ leads to xl/charts/.
    zip.add("xl/drawings/_rels/drawing1.xml.rels", bench::relationships(charts));
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << zip.finish(path.string());
    return path.string();
}

// The session and window are built once, before the timed loop. Each iteration therefore measures
// opening and painting, not the program's start.
void BM_OpenTwoHundredChartsToFirstPaint(benchmark::State& state) {
    const std::string path = generatedWorkbook();
    BenchWindow bench;
    auto& window = bench.window;
    auto& session = bench.session;
    int drawnBefore = 0;
    for (auto _ : state) {
        if (!window->openWorkbook(QString::fromStdString(path))) {
            state.SkipWithError("the workbook did not open");
            break;
        }
        // In Qt, repaint() paints before it returns, whereas update() would only queue the paint
        // and let it fall outside the timing.
        window->grid().repaint();

        state.PauseTiming();
        // The grid's count runs on across iterations, so the earlier total is subtracted. The
        // counter ends up with the last iteration's figure.
        state.counters["charts_drawn"] = window->grid().drawings().chartsDrawn() - drawnBefore;
        drawnBefore = window->grid().drawings().chartsDrawn();
        // Closing without saving lets the next iteration open the same path afresh; it happens
        // while the timer is paused.
        session->application().activeWorkbook()->close(false);
        window->refresh();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTwoHundredChartsToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
