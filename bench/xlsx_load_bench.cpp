// Loading .xlsx workbooks of about 10 thousand, 200 thousand and 1 million
// cells (a tenth of them formulas, with comments, names, validations and
// conditional formats) and counting the thirteen categories of the Home tree.
// The workbooks are written by the engine's own writer into /tmp once
// (bench_workbook.h); whole_process.sh measures the same open as a process.
//
// Peak memory of one size: /usr/bin/time -v xlsx_load_bench
// --benchmark_filter=BM_LoadAndCount/1000000
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "bench_workbook.h"
#include "driver/runner.h"
#include "explorer/explorer.h"
#include "host/addin.h"
#include "host/addin_object.h"
#include "pane/pane.h"
#include "platform/ui/tree_view.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"

namespace {

void BM_LoadAndCount(benchmark::State& state) {
    const std::string path = bench::benchWorkbook(int(state.range(0)));
    std::ostringstream out;
    driver::RunnerOptions options;
    options.dataDir = "/tmp/vellumax-xlsx-bench";
    options.now = "2026-12-01 09:00:00";
    vellumax::Addin* linked = nullptr;
    options.createAddin = vellumax::linkedAddinMaker(linked);
    driver::Runner runner(options, out);
    auto& addin = *linked;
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
