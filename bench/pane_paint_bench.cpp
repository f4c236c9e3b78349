// The pane's drawing of a Home tree whose Formulae category lists up to
// 100,000 objects: painting the rows in view (its cost must not grow with the
// tree) and a click on an object item.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "driver/runner.h"
#include "explorer/categories.h"
#include "host/addin.h"
#include "host/addin_object.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/workbook.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"

namespace {

// Draws nothing: the benchmark measures the tree and the pane, not a canvas.
class NullCanvas : public ui::Canvas {
public:
    void textOut(int, int, std::string_view text) override {
        benchmark::DoNotOptimize(text.data());
    }
    ui::Size textExtent(std::string_view text) override { return ui::measureText(font(), text); }
    void drawBitmap(int, int, int, int, int, std::optional<ui::Color>) override {}
    void fillRect(const ui::Rect&, ui::Color) override {}
    int drawTextWrapped(const ui::Rect&, std::string_view) override { return 0; }
};

// The row and column key that ends a formula item's label.
std::string hiddenKey(int row, int column) {
    char key[32];
    std::snprintf(key, sizeof key, "%07d%05d", row, column);
    return key;
}

// A scratch data folder for the add-in's files, removed afterwards.
struct DataFolder {
    DataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vellumax-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a data folder");
        path = pattern;
    }
    ~DataFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

// The add-in connected to the engine as vellumax-run starts them, with one
// workbook whose Home tree node holds its thirteen categories and `objects`
// formula items, all expanded.
struct HomeTree {
    explicit HomeTree(int objects) : runner(options(data), output) {
        runner.application().workbooks()->add();
        runner.windows().pumpAll();
        vellumax::Pane& pane = addin->pane();
        tree = pane.windows.hwndTree;
        tree->move(0, 0, 250, 640);

        // Built with the pane's procedure detached, so that expanding lists nothing.
        ui::WindowProc procedure = pane.windows.paneMainWindow->setProcedure({});
        tree->deleteAllItems();
        const auto last = ui::TreeView::InsertPos::last();
        ui::TreeItem* book = tree->insertItem(nullptr, last, "Book1", 0);
        for (auto label : vellumax::categoryLabels) {
            ui::TreeItem* category = tree->insertItem(book, last, std::string(label), 0, 1, 1);
            if (label == vellumax::categoryLabels[vellumax::LBLFORMULAE]) formulae = category;
        }
        for (int n = 1; n <= objects; ++n) {
            const std::string label =
                std::to_string(n) + ". (Data: B" + std::to_string(n) + "=A1*2, ";
            tree->insertItem(formulae, last, label + hiddenKey(n, 2), 1, 13, 13);
        }
        tree->setValue(formulae, objects);
        tree->expand(book, ui::ExpandAction::expand);
        tree->expand(formulae, ui::ExpandAction::expand);
        pane.windows.paneMainWindow->setProcedure(std::move(procedure));
        pane.windows.curTree = tree;
        // Scrolled to the middle of the list.
        tree->setScrollPos(tree->visibleCount() / 2);
    }

    driver::RunnerOptions options(const DataFolder& data) {
        driver::RunnerOptions options;
        options.createAddin = vellumax::linkedAddinMaker(addin);
        options.dataDir = data.path;
        options.now = "2024-01-02 03:04:05";
        return options;
    }

    // The middle of an item's label, for clicks.
    ui::Point labelPoint(ui::TreeItem* item) const {
        const ui::Rect r = *tree->itemRect(item, true);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    DataFolder data;
    std::ostringstream output;
    vellumax::Addin* addin = nullptr;
    driver::Runner runner;
    ui::TreeView* tree = nullptr;
    ui::TreeItem* formulae = nullptr;
};

void paintRowsInView(benchmark::State& state) {
    HomeTree home(static_cast<int>(state.range(0)));
    NullCanvas canvas;
    for (auto _ : state) home.tree->paint(canvas);
    state.counters["rows"] = home.tree->pageRows();
}
BENCHMARK(paintRowsInView)->Arg(1000)->Arg(10000)->Arg(100000);

void clickObjectItem(benchmark::State& state) {
    HomeTree home(static_cast<int>(state.range(0)));
    const std::size_t top = home.tree->scrollPos();
    // Two items in view, clicked in turn so that every click moves the caret.
    const ui::Point points[] = {home.labelPoint(home.tree->visibleAt(top + 3)),
                                home.labelPoint(home.tree->visibleAt(top + 4))};
    std::size_t next = 0;
    for (auto _ : state) {
        home.tree->mouseDown(points[next]);
        next ^= 1;
    }
}
BENCHMARK(clickObjectItem)->Arg(1000)->Arg(100000);

}  // namespace
