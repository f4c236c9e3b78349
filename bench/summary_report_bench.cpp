// The Formulae summary report of a sheet of 100,000 formula cells: each
// formula refers to the cell on its left, so that every cell has a direct
// precedent and all but the last column a direct dependent. Goal: under 3 s.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "driver/runner.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

constexpr int kColumns = 10;

driver::RunnerOptions options() {
    driver::RunnerOptions o;
    o.dataDir = "/tmp/vellumax-report-bench";
    o.now = "2026-12-01 09:00:00";
    return o;
}

void BM_FormulaeReport(benchmark::State& state) {
    const int cells = int(state.range(0));
    std::ostringstream out;
    driver::Runner runner(options(), out);
    runner.run("new\n", "/tmp");
    auto book = runner.application().workbook("Book1");
    auto& sheet = *book->worksheet(1);
    const int rows = cells / kColumns;
    for (int row = 1; row <= rows; ++row) {
        sheet.setValue(row, 1, double(row));
        for (int c = 1; c <= kColumns; ++c) {
            // The cell on the left: column c, this row.
            std::string formula = "=";
            formula += char('A' + c - 1);
            formula += std::to_string(row) + "+1";
            sheet.setFormula(row, c + 1, formula, double(row + c));
        }
    }
    book->setSaved(true);
    int report = 2;
    for (auto _ : state) {
        runner.run(
            "dialog 18673 select 28735 0\ndialog 18673 select 28736 5\n"
            "dialog 18673 press 18670\ncommand GenerateReport\n",
            "/tmp");
        state.PauseTiming();
        runner.run("close Book" + std::to_string(report++) + "\n", "/tmp");
        state.ResumeTiming();
    }
    state.counters["formula cells"] = cells;
}
BENCHMARK(BM_FormulaeReport)->Arg(25000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
