// Expanding the slow categories of the Home tree: Formulae of a sheet full of
// formula cells, and Validations and Conditional Formats of a sheet with many
// distinct groups (each listed through the scratch-sheet walk). The sizes
// double so that the times show how the cost grows.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/runner.h"
#include "explorer/categories.h"
#include "explorer/explorer.h"
#include "host/addin.h"
#include "host/addin_object.h"
#include "pane/pane.h"
#include "platform/excel/constants.h"
#include "platform/ui/tree_view.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

constexpr int kFormulaColumns = 10;

// A runner with one new workbook, filled by `fill`, whose Home node is expanded.
struct ListingSetup {
    std::ostringstream out;
    vellumax::Addin* addin = nullptr;
    driver::Runner runner;

    template <class Fill>
    explicit ListingSetup(Fill fill) : runner(options(), out) {
        runner.run("new\n", "/tmp");
        auto book = runner.application().workbook("Book1");
        fill(*book->worksheet(1));
        book->setSaved(true);
        runner.run("expand Book1\n", "/tmp");
    }

    driver::RunnerOptions options() {
        driver::RunnerOptions o;
        o.createAddin = vellumax::linkedAddinMaker(addin);
        o.dataDir = "/tmp/vellumax-listing-bench";
        o.now = "2026-12-01 09:00:00";
        return o;
    }

    ui::TreeItem* category(int code) {
        auto& tree = *addin->pane().windows.hwndTree;
        return tree.childAt(tree.root(), code);
    }

    void list(benchmark::State& state, int code) {
        auto* item = category(code);
        for (auto _ : state) addin->explorer().listCategory(item);
        state.counters["items"] = addin->pane().windows.hwndTree->value(item);
    }
};

void BM_ListFormulae(benchmark::State& state) {
    const int cells = int(state.range(0));
    ListingSetup setup([&](spreadsheet::Worksheet& sheet) {
        for (int i = 0; i < cells; ++i)
            sheet.setFormula(i / kFormulaColumns + 1, i % kFormulaColumns + 1, "=ROW()*2", 2.0);
    });
    setup.list(state, vellumax::LBLFORMULAE);
}
BENCHMARK(BM_ListFormulae)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Group g is B{g}:C{g} and E{g}: two areas with a rule of their own.
std::vector<std::string> groupAreas(int g) {
    std::string row = std::to_string(g);
    return {"B" + row + ":C" + row, "E" + row};
}

void BM_ListValidations(benchmark::State& state) {
    const int groups = int(state.range(0));
    ListingSetup setup([&](spreadsheet::Worksheet& sheet) {
        for (int g = 1; g <= groups; ++g) {
            std::string limit = std::to_string(g);
            for (const auto& address : groupAreas(g))
                sheet.addValidation(address, excel::validationType::wholeNumber,
                                    excel::conditionOperator::between, "1", limit);
        }
    });
    setup.list(state, vellumax::LBLVALIDATIONS);
}
BENCHMARK(BM_ListValidations)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ListConditionalFormats(benchmark::State& state) {
    const int groups = int(state.range(0));
    ListingSetup setup([&](spreadsheet::Worksheet& sheet) {
        for (int g = 1; g <= groups; ++g) {
            std::string limit = std::to_string(g);
            for (const auto& address : groupAreas(g))
                sheet.addFormatCondition(address, excel::formatConditionType::cellValue,
                                         excel::conditionOperator::greater, limit);
        }
    });
    setup.list(state, vellumax::LBLCONDFORMATS);
}
BENCHMARK(BM_ListConditionalFormats)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
