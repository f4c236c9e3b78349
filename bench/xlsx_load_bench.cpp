// Loading .xlsx workbooks of about 10 thousand, 200 thousand and 1 million
// cells (a tenth of them formulas, with comments, names, validations and
// conditional formats) and counting the thirteen categories of the Home tree.
// The workbooks are written by the engine's own writer into /tmp once.
//
// Peak memory of one size: /usr/bin/time -v xlsx_load_bench
// --benchmark_filter=BM_LoadAndCount/1000000
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "driver/runner.h"
#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/ui/tree_view.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

constexpr int kColumns = 10;
constexpr int kRowsPerSheet = 10'000;

std::string columnName(int column) { return std::string(1, char('A' + column - 1)); }

// Sheets of up to 10,000 rows by 10 columns; column J holds formulas.
std::string generatedWorkbook(int cells) {
    auto path = std::filesystem::temp_directory_path() /
                ("vellumax-xlsx-bench-" + std::to_string(cells) + ".xlsx");
    if (std::filesystem::exists(path)) return path.string();
    auto app = spreadsheet::Application::create();
    auto book = app->addWorkbook();
    int rows = cells / kColumns;
    int sheets = (rows + kRowsPerSheet - 1) / kRowsPerSheet;
    while (book->worksheets()->count() < sheets) book->addWorksheet();
    for (int s = 1; s <= sheets; ++s) {
        auto sheet = book->worksheet(s);
        int sheetRows = std::min(kRowsPerSheet, rows - (s - 1) * kRowsPerSheet);
        for (int row = 1; row <= sheetRows; ++row) {
            for (int column = 1; column < kColumns; ++column) {
                if (column == 5)
                    sheet->setValue(row, column,
                                    excel::Variant("item " + std::to_string(row % 500)));
                else
                    sheet->setValue(row, column, excel::Variant(double(row * column)));
            }
            std::string r = std::to_string(row);
            sheet->setFormula(row, kColumns, "=SUM(A" + r + ":D" + r + ")", double(row * 10));
            if (row % 200 == 1) sheet->addComment("A" + r, "Bench", "note on row " + r);
        }
        for (int n = 1; n <= 10; ++n) {
            std::string r = std::to_string(n * 100);
            book->names()->add("Total" + std::to_string(s) + "_" + std::to_string(n),
                               "=" + sheet->name() + "!$J$" + r);
        }
        std::string last = std::to_string(sheetRows);
        sheet->addValidation("B1:B" + last, excel::validationType::wholeNumber,
                             excel::conditionOperator::between, "0", "100000");
        sheet->addFormatCondition("C1:C" + last, excel::formatConditionType::cellValue,
                                  excel::conditionOperator::greater, "500");
        sheet->addFormatCondition(columnName(kColumns) + "1:" + columnName(kColumns) + last,
                                  excel::formatConditionType::expression, 1, "=J1>1000");
    }
    book->saveAs(path.string());
    return path.string();
}

void BM_LoadAndCount(benchmark::State& state) {
    const std::string path = generatedWorkbook(int(state.range(0)));
    std::ostringstream out;
    driver::RunnerOptions options;
    options.dataDir = "/tmp/vellumax-xlsx-bench";
    options.now = "2026-12-01 09:00:00";
    driver::Runner runner(options, out);
    auto& addin = runner.addin();
    auto& tree = *addin.pane().windows.hwndTree;
    double formulas = 0;
    for (auto _ : state) {
        auto book = runner.application().workbooks()->open(path);
        auto* node = tree.root();
        addin.explorer().update2ndLevelNodes(node, 1);
        formulas = double(tree.value(tree.childAt(node, 5)));
        state.PauseTiming();
        book->close();
        state.ResumeTiming();
    }
    state.counters["cells"] = double(state.range(0));
    state.counters["formulas"] = formulas;
    state.counters["file MB"] = double(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_LoadAndCount)
    ->Arg(10'000)
    ->Arg(200'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
