// Scrolling a styled sheet of 1,000,000 cells (100,000 rows by 10 columns)
// one screen at a time in the workbook window: each iteration moves the
// window down a screen and paints the grid at once. Every cell has a cell
// format (fills, borders, bold and coloured fonts, alignment) and every
// tenth row a merged area, so each paint resolves the look of every cell in
// view. The goal is under 16 ms a screen.
#include <benchmark/benchmark.h>

#include "app/sheet_grid.h"
#include "bench_window.h"
#include "platform/excel/application.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

namespace model = spreadsheet::model;

constexpr int kRows = 100'000;
constexpr int kColumns = 10;

void styleWorkbook(spreadsheet::Workbook& book, spreadsheet::Worksheet& sheet) {
    auto& styles = book.model().cellStyles;
    styles.resize(5);
    styles[1].fill = 0xDDEBF7;
    styles[1].bold = true;
    styles[2].bottom = {model::BorderLine::thin, 0x808080};
    styles[2].horizontal = model::HorizontalAlign::center;
    styles[3].fontColor = 0xC00000;
    styles[3].italic = true;
    styles[4].fill = 0xFFF2CC;
    styles[4].right = {model::BorderLine::medium, 0x2F5597};
    model::Sheet& data = sheet.model();
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (column == 1 && row % 10 == 0) continue;
            if (column == 1)
                sheet.setValue(row, column, excel::Variant("Item " + std::to_string(row)));
            else
                sheet.setValue(row, column, excel::Variant(double(row * column) / 7));
            data.styles.setCell(row, column, std::uint32_t(1 + (row + column) % 4));
        }
        // A heading over the first two columns every tenth row.
        if (row % 10 == 0) {
            sheet.setValue(row, 1, excel::Variant("Section " + std::to_string(row / 10)));
            data.merged.push_back({row, 1, row, 2});
        }
    }
}

void BM_ScrollOneScreen(benchmark::State& state) {
    BenchWindow bench;
    auto& session = bench.session;
    auto book = session->application().addWorkbook();
    styleWorkbook(*book, *book->worksheet(1));
    book->activate();
    bench.window->refresh();
    QApplication::processEvents();

    app::SheetGrid& grid = bench.window->grid();
    auto sheetWindow = session->application().activeWindow();
    const int screen = int(grid.layout()->rows().size()) - 1;
    int top = 1;
    for (auto _ : state) {
        top = top + screen > kRows - screen ? 1 : top + screen;
        sheetWindow->setScrollRow(top);
        grid.repaint();
    }
    state.counters["rows_a_screen"] = screen;
}
BENCHMARK(BM_ScrollOneScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
