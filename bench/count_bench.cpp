// Counting the thirteen categories of a large workbook when its Home node
// expands: 20 worksheets holding 1,000,000 cells, 100,000 of them formulas.
#include <benchmark/benchmark.h>

#include <sstream>

#include "driver/runner.h"
#include "explorer/explorer.h"
#include "host/addin.h"
#include "host/addin_object.h"
#include "pane/pane.h"
#include "platform/ui/tree_view.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

constexpr int kSheets = 20;
constexpr int kRowsPerSheet = 2500;
constexpr int kColumns = 20;  // 20 x 2500 x 20 = 1,000,000 cells

// Columns 10 and 20 hold the formulas, so each row has two: 20 × 2,500 × 2 = 100,000.
void fillWorkbook(spreadsheet::Workbook& book) {
    while (book.worksheets()->count() < kSheets) book.addWorksheet();
    for (int s = 1; s <= kSheets; ++s) {
        auto sheet = book.worksheet(s);
        for (int row = 1; row <= kRowsPerSheet; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                // Every tenth cell is a formula.
                if (column % 10 == 0)
                    sheet->setFormula(row, column, "=SUM(A1:I1)", 1.0);
                else
                    sheet->setValue(row, column, excel::Variant(double(row * column)));
            }
        }
        // One of each on every sheet, so these categories have something to count too, 20 apiece
        // over the workbook.
        sheet->addComment("A1", "Bench", "note");
        sheet->addValidation("B1:B100", 1, 1, "1", "10");
        sheet->addFormatCondition("C1:C100", 1, 5, "3");
    }
    book.setSaved(true);
}

// Drives the add-in through a scripted runner, then calls the counting step directly on the tree's
// root node. Filling the workbook comes before the loop and is not timed.
void BM_Update2ndLevelNodes(benchmark::State& state) {
    std::ostringstream out;
    driver::RunnerOptions options;
    options.dataDir = "/tmp/vellumax-count-bench";
    options.now = "2026-12-01 09:00:00";
    // Starts null and is set through the maker when the runner creates its add-in, so it may be
    // dereferenced only after the runner exists.
    vellumax::Addin* linked = nullptr;
    options.createAddin = vellumax::linkedAddinMaker(linked);
    driver::Runner runner(options, out);
    // This command creates the Book1 that the next line looks up, so it has to run first.
    runner.run("new\n", "/tmp");
    fillWorkbook(*runner.application().workbook("Book1"));
    auto& addin = *linked;
    auto* node = addin.pane().windows.hwndTree->root();
    for (auto _ : state) addin.explorer().update2ndLevelNodes(node, 1);
    auto& tree = *addin.pane().windows.hwndTree;
    // Reports the number the tree itself shows, which can be checked against the formulas written
    // by fillWorkbook.
    state.counters["formulas"] = tree.value(tree.childAt(node, 5));
}
BENCHMARK(BM_Update2ndLevelNodes)->Unit(benchmark::kMillisecond);

}  // namespace
