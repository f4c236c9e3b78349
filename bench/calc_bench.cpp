// Recalculation: one input cell that 1,000 of 100,000 formulas depend on is
// changed (goal: under 20 ms), and a full recalculation of 100,000 formulas
// that mix arithmetic, SUM over ranges and exact-match VLOOKUP into a
// 1,000-row table (goal: under 1 s).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

constexpr int kFormulas = 100'000;
constexpr int kDependents = 1'000;
constexpr int kTableRows = 1'000;

std::string row(int r) { return std::to_string(r); }

void BM_ChangeOneInput(benchmark::State& state) {
    auto app = spreadsheet::Application::create();
    auto ws = app->addWorkbook()->worksheet(1);
    ws->setValue(1, 1, 1.0);
    // Column B depends on the input A1; columns D and E form chains of their own.
    for (int r = 1; r <= kDependents; ++r) ws->setFormula(r, 2, "=$A$1*" + row(r));
    for (int r = 1; r <= kFormulas - kDependents; ++r) {
        ws->setValue(r, 3, double(r));
        ws->setFormula(r, 4, "=C" + row(r) + "+1");
    }
    auto input = ws->range("A1");
    input->setValue(2.0);  // the first change builds the dependency graph
    double value = 3;
    for (auto _ : state) input->setValue(value++);
    if (ws->range("B1000")->value().number() != (value - 1) * 1000)
        state.SkipWithError("the dependents were not recalculated");
}
BENCHMARK(BM_ChangeOneInput)->Unit(benchmark::kMillisecond);

void BM_CalculateFull(benchmark::State& state) {
    auto app = spreadsheet::Application::create();
    auto ws = app->addWorkbook()->worksheet(1);
    for (int r = 1; r <= kTableRows; ++r) {
        ws->setValue(r, 24, double(r));        // X: keys
        ws->setValue(r, 25, double(r) * 1.5);  // Y: values
    }
    const int rows = kFormulas / 3 + 1;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= 5; ++c) ws->setValue(r, c, double((r * c) % kTableRows + 1));
        std::string n = row(r);
        ws->setFormula(r, 7, "=A" + n + "*2+B" + n + "/3");
        ws->setFormula(r, 8, "=SUM(A" + n + ":E" + n + ")");
        ws->setFormula(r, 9, "=VLOOKUP(A" + n + ",$X$1:$Y$" + row(kTableRows) + ",2,FALSE)");
    }
    for (auto _ : state) app->calculateFull();
    if (ws->range("I1")->value().number() != 3.0)
        state.SkipWithError("VLOOKUP gave the wrong value");
}
BENCHMARK(BM_CalculateFull)->Unit(benchmark::kMillisecond);

}  // namespace
