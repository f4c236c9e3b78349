// The Sheets organizer at scale: sorting a workbook of 1,000 sheets in each
// of the six modes, applying each operation to 1,000 selected sheets across
// 10 workbooks, and inserting 99 listed sheets into a workbook of 1,000.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "driver/runner.h"
#include "host/addin.h"
#include "host/addin_object.h"
#include "organizer/organizer.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/ui/tree_view.h"
#include "spreadsheet/application.h"

namespace {

// Times the add-in's own organizer methods instead of bare engine calls. Each benchmark builds an
// OrganizerSetup, which starts a runner, fills its workbooks and uses a script to open the Sheets
// tab and expand them, so that the tree has sheet items to select. A benchmark then selects items
// or fills in a dialog and calls the Organizer directly. Where a round changes what the next one
// needs, the state is restored or built anew with the timer paused.
constexpr const char* kFolder = "/tmp/vellumax-organizer-bench";

// A runner on the Sheets tab with `books` workbooks of `sheets` sheets each, expanded.
struct OrganizerSetup {
    // Declared before runner because runner's construction uses both: it gets out by reference,
    // and linkedAddinMaker gets addin by reference through options(). Declared after it, addin
    // would be reset to null by its own initializer once the runner was built.
    std::ostringstream out;
    vellumax::Addin* addin = nullptr;
    driver::Runner runner;

    OrganizerSetup(int books, int sheets) : runner(options(), out) {
        auto workbooks = runner.application().workbooks();
        for (int b = 0; b < books; ++b) {
            auto wb = workbooks->add();
            auto all = wb->sheets();
            // A new workbook already holds some sheets, so the difference alone is added, after
            // the last one: if it starts with 3, a request for 1000 adds 997.
            all->add(std::nullopt, all->item(all->count()), sheets - all->count());
        }
        std::string script = "tab Sheets\n";
        for (int b = 1; b <= books; ++b) script += "expand Book" + std::to_string(b) + "\n";
        runner.run(script, kFolder);
    }

    // Called from the constructor's initializer list while runner does not exist yet, so it must
    // touch no member but addin.
    driver::RunnerOptions options() {
        driver::RunnerOptions o;
        o.createAddin = vellumax::linkedAddinMaker(addin);
        o.dataDir = kFolder;
        o.now = "2026-12-01 09:00:00";
        return o;
    }

    ui::TreeView& tree() { return *addin->pane().windows.hwndTreeSheets; }
    vellumax::Organizer& organizer() { return addin->organizer(); }

    // Every sheet item but the first of each workbook, so that each keeps a visible sheet.
    void selectAllButFirst() {
        auto& t = tree();
        // Passing false for the first child also clears a selection left there earlier, so the
        // result does not depend on what was selected before.
        for (auto* node = t.root(); node; node = t.nextSibling(node))
            for (auto* item = t.firstChild(node); item; item = t.nextSibling(item))
                t.setSelected(item, item != t.firstChild(node));
    }
};

void BM_SortSheets(benchmark::State& state) {
    OrganizerSetup setup(1, 1000);
    auto mode = static_cast<vellumax::SortMode>(state.range(0));
    auto& tree = setup.tree();
    for (auto _ : state) {
        // sortSheets is given a mode but no workbook, so the caret is put back on the first sheet
        // of the first workbook before each sort.
        tree.selectCaret(tree.firstChild(tree.root()));
        setup.organizer().sortSheets(mode);
    }
    state.counters["sheets"] = double(tree.childCount(tree.root()));
}
BENCHMARK(BM_SortSheets)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_ApplyToSelectedSheets(benchmark::State& state) {
    using Op = vellumax::SheetOperation;
    // 10 workbooks of 101 sheets make 1,010 items; leaving out the first of each gives the 1,000
    // selected.
    OrganizerSetup setup(10, 101);
    auto operation = static_cast<Op>(state.range(0));
    // Each operation starts from the state its opposite leaves.
    auto undo = operation == Op::visible     ? Op::hidden
                : operation == Op::unprotect ? Op::protect
                : operation == Op::protect   ? Op::unprotect
                                             : Op::visible;
    for (auto _ : state) {
        state.PauseTiming();
        setup.selectAllButFirst();
        // Printing changes no state that needs undoing, so the fallback value of undo is not
        // applied for it.
        if (operation != Op::print) setup.organizer().applyToSelectedSheets(undo);
        // Selected again so that the timed call gets the full selection, whatever the undoing call
        // did to it.
        setup.selectAllButFirst();
        state.ResumeTiming();
        setup.organizer().applyToSelectedSheets(operation);
    }
    setup.selectAllButFirst();
    state.counters["selected"] = double(setup.organizer().selectionList().size());
}
BENCHMARK(BM_ApplyToSelectedSheets)
    ->Arg(int(vellumax::SheetOperation::visible))
    ->Arg(int(vellumax::SheetOperation::hidden))
    ->Arg(int(vellumax::SheetOperation::veryHidden))
    ->Arg(int(vellumax::SheetOperation::protect))
    ->Arg(int(vellumax::SheetOperation::unprotect))
    ->Arg(int(vellumax::SheetOperation::print))
    ->Unit(benchmark::kMillisecond);

void BM_DeleteSelectedSheets(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Built inside the loop because deletion uses the sheets up.
        OrganizerSetup setup(10, 101);
        setup.selectAllButFirst();
        state.ResumeTiming();
        setup.organizer().applyToSelectedSheets(vellumax::SheetOperation::remove);
    }
}
BENCHMARK(BM_DeleteSelectedSheets)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertListedSheets(benchmark::State& state) {
    std::string names;
    // Each name brings its own leading space, so the list can follow the control number directly:
    // "set 28759 Listed1 Listed2" and so on.
    for (int i = 1; i <= 99; ++i) names += " Listed" + std::to_string(i);
    for (auto _ : state) {
        state.PauseTiming();
        OrganizerSetup setup(1, 1000);
        setup.runner.run("dialog 31679 check 28758 on\ndialog 31679 set 28759" + names +
                             "\ndialog 31679 select 28740 2\ndialog 31679 press 28741\n",
                         kFolder);
        state.ResumeTiming();
        setup.organizer().insertMultipleSheets();
        state.PauseTiming();
        // 1,000 sheets plus the 99 listed ones; a round that inserted nothing would otherwise
        // report a misleadingly short time.
        if (setup.runner.application().workbooks()->item(1)->sheets()->count() != 1099)
            state.SkipWithError("the sheets were not inserted");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertListedSheets)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
