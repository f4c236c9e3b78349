// Tree view costs at 100,000 items: building, sorted insertion into one
// parent, the visible walk, deletion and painting the rows in view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"

namespace {

// Measures the tree control by itself, without the add-in or a spreadsheet. A Fixture supplies a
// window system with an owner window and a tree; the benchmarks fill the tree, then time one kind
// of operation on it. Those that consume or reorder the tree rebuild it in each round, with the
// rebuilding or the teardown kept out of the time where the timer is paused. The random orders use
// fixed seeds, so that repeated runs of a build do the same work.
constexpr int itemCount = 100000;

// Draws nothing: the paint benchmark measures the tree, not a canvas.
class NullCanvas : public ui::Canvas {
public:
    // The tree still has to produce each label, since the compiler may not discard a text whose
    // address is taken here.
    void textOut(int, int, std::string_view text) override {
        benchmark::DoNotOptimize(text.data());
    }
    // Measured with the canvas's current font, so a font selected during custom drawing affects
    // the widths the tree gets.
    ui::Size textExtent(std::string_view text) override { return ui::measureText(font(), text); }
    void drawBitmap(int, int, int, int, int, std::optional<ui::Color>) override {}
    void fillRect(const ui::Rect&, ui::Color) override {}
    int drawTextWrapped(const ui::Rect&, std::string_view) override { return 0; }
};

struct Fixture {
    Fixture()
        : clock(sys::LocalTime{}),
          system(clock),
          owner(system.createWindow("Owner", "", nullptr, {0, 0, 300, 800}, ui::wsVisible)),
          tree(system.createTreeView(&owner, ui::wsVisible | ui::tvsHasButtons | ui::tvsLinesAtRoot,
                                     {0, 0, 250, 640})) {}

    // The order of these members matters: system is built on clock, and owner and tree refer to
    // windows that system creates. Destruction runs in reverse, so system goes before the clock it
    // was given.
    sys::VirtualClock clock;
    ui::WindowSystem system;
    ui::Window& owner;
    ui::TreeView& tree;
};

std::vector<std::string> shuffledLabels(int n) {
    std::vector<std::string> labels;
    labels.reserve(static_cast<std::size_t>(n));
    // Upper and lower case alternate ("Sheet 0", "sheet 1", "Sheet 2"), so that comparing labels
    // meets both spellings.
    for (int i = 0; i < n; ++i) labels.push_back((i % 2 ? "sheet " : "Sheet ") + std::to_string(i));
    std::mt19937 rng(42);
    std::shuffle(labels.begin(), labels.end(), rng);
    return labels;
}

// 1,000 workbooks of 99 sheets each: 100,000 items, all expanded.
void buildWideTree(ui::TreeView& tree) {
    for (int w = 0; w < 1000; ++w) {
        ui::TreeItem* book = tree.insertItem(nullptr, ui::TreeView::InsertPos::last(),
                                             "Book" + std::to_string(w), w);
        for (int s = 0; s < 99; ++s)
            tree.insertItem(book, ui::TreeView::InsertPos::last(),
                            "Sheet" + std::to_string(s) + ":000", s + 1);
        // Expanded so that the 99 sheets count as visible rows; the row check in
        // BM_VisibleWalkWhole relies on it.
        tree.expand(book, ui::ExpandAction::expand);
    }
}

void BM_AppendOneParent(benchmark::State& state) {
    for (auto _ : state) {
        // Held by pointer so that the whole tree can be destroyed at a chosen moment, while the
        // timer is paused.
        auto f = std::make_unique<Fixture>();
        ui::TreeItem* parent =
            f->tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), "Parent");
        for (int i = 0; i < itemCount; ++i)
            f->tree.insertItem(parent, ui::TreeView::InsertPos::last(), "Item", i);
        benchmark::DoNotOptimize(f->tree.count());
        state.PauseTiming();  // teardown is measured by the delete benchmarks
        f.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}
BENCHMARK(BM_AppendOneParent)->Unit(benchmark::kMillisecond);

// Each insertion leaves it to the tree to find the label's place among the children already there,
// so the parent stays sorted throughout.
void BM_SortedInsertOneParent(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<std::string> labels = shuffledLabels(n);
    for (auto _ : state) {
        auto f = std::make_unique<Fixture>();
        ui::TreeItem* parent =
            f->tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), "Parent");
        for (const std::string& label : labels)
            f->tree.insertItem(parent, ui::TreeView::InsertPos::sorted(), label);
        benchmark::DoNotOptimize(f->tree.count());
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// 10,000 beside 100,000 shows the per-item cost growing with log n only.
BENCHMARK(BM_SortedInsertOneParent)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortChildren(benchmark::State& state) {
    const std::vector<std::string> labels = shuffledLabels(itemCount);
    Fixture f;
    ui::TreeItem* parent = f.tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), "Parent");
    for (const std::string& label : labels)
        f.tree.insertItem(parent, ui::TreeView::InsertPos::last(), label);
    std::vector<ui::TreeItem*> original;
    for (ui::TreeItem* c = f.tree.firstChild(parent); c; c = f.tree.nextSibling(c))
        original.push_back(c);
    for (auto _ : state) {
        f.tree.sortChildren(parent);
        state.PauseTiming();
        // Back to the shuffled order for the next round.
        f.tree.deleteItem(parent);
        // Deleting the parent took its children along and left the old pointer dangling, so the
        // next round's sort needs this new one.
        parent = f.tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), "Parent");
        for (const std::string& label : labels)
            f.tree.insertItem(parent, ui::TreeView::InsertPos::last(), label);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}
BENCHMARK(BM_SortChildren)->Unit(benchmark::kMillisecond);

void BM_VisibleWalkWhole(benchmark::State& state) {
    Fixture f;
    buildWideTree(f.tree);
    for (auto _ : state) {
        std::size_t rows = 0;
        for (ui::TreeItem* item : f.tree.visibleItems()) {
            benchmark::DoNotOptimize(item);
            ++rows;
        }
        // 1,000 book rows plus 1,000 × 99 sheet rows; another total would mean the walk skipped or
        // repeated rows, or that a book was not expanded.
        if (rows != 100000) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}
BENCHMARK(BM_VisibleWalkWhole)->Unit(benchmark::kMillisecond);

void BM_VisibleRowLookup(benchmark::State& state) {
    Fixture f;
    buildWideTree(f.tree);
    std::mt19937 rng(7);
    // Both ends of the distribution are included, hence the minus 1: rows 0 to 99,999. The tree
    // must not be empty, or the subtraction would wrap around.
    std::uniform_int_distribution<std::size_t> row(0, f.tree.visibleCount() - 1);
    for (auto _ : state) benchmark::DoNotOptimize(f.tree.visibleAt(row(rng)));
}
BENCHMARK(BM_VisibleRowLookup);

void BM_DeleteEachItemOneParent(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fixture>();
        ui::TreeItem* parent =
            f->tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), "Parent");
        std::vector<ui::TreeItem*> items;
        items.reserve(itemCount);
        for (int i = 0; i < itemCount; ++i)
            items.push_back(f->tree.insertItem(parent, ui::TreeView::InsertPos::last(), "Item", i));
        // With the parent expanded the items are visible rows, so each deletion also changes the
        // visible row count.
        f->tree.expand(parent, ui::ExpandAction::expand);
        std::mt19937 rng(3);
        std::shuffle(items.begin(), items.end(), rng);
        state.ResumeTiming();
        // The stored pointers stay usable in shuffled order because the items are childless
        // siblings: deleting one does not delete another.
        for (ui::TreeItem* item : items) f->tree.deleteItem(item);
        benchmark::DoNotOptimize(f->tree.count());
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}
BENCHMARK(BM_DeleteEachItemOneParent)->Unit(benchmark::kMillisecond);

void BM_DeleteAllItems(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fixture>();
        // Rebuilt in each round, since the timed call leaves the tree empty.
        buildWideTree(f->tree);
        state.ResumeTiming();
        f->tree.deleteAllItems();
        benchmark::DoNotOptimize(f->tree.count());
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}
BENCHMARK(BM_DeleteAllItems)->Unit(benchmark::kMillisecond);

// Painting the 40 rows in view of a tree of `range(0)` items, scrolled to the middle.
void BM_PaintRowsInView(benchmark::State& state) {
    Fixture f;
    // A book and its 99 sheets make 100 items, so 1,000 gives 10 books and 100,000 gives 1,000. A
    // size that is not a multiple of 100 is rounded down.
    const int books = static_cast<int>(state.range(0) / 100);
    for (int w = 0; w < books; ++w) {
        ui::TreeItem* book =
            f.tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), "Book" + std::to_string(w));
        for (int s = 0; s < 99; ++s)
            f.tree.insertItem(book, ui::TreeView::InsertPos::last(), "Sheet" + std::to_string(s));
        f.tree.expand(book, ui::ExpandAction::expand);
    }
    f.tree.setScrollPos(f.tree.visibleCount() / 2);
    std::size_t itemDraws = 0;
    // Stands in for an owner that draws items its own way, so that the cost of the notifications
    // is part of the painting. The answer to prePaint asks for a notification per item; each of
    // those is counted, selects a font and reports the change. Other messages get 0.
    f.owner.setProcedure([&](ui::Window&, const ui::Message& m) -> ui::Result {
        const auto* n = std::get_if<ui::Notify>(&m);
        if (!n || n->code != ui::NotifyCode::customDraw) return 0;
        if (n->draw->stage == ui::CustomDraw::prePaint) return ui::customDrawNotifyItemDraw;
        ++itemDraws;
        n->draw->canvas->selectFont({"Arial Bold", 8});
        return ui::customDrawNewFont;
    });
    NullCanvas canvas;
    for (auto _ : state) f.tree.paint(canvas);
    // Draws are summed over all rounds, so dividing by the rounds gives the rows drawn per paint,
    // a figure that should not grow with the tree.
    state.counters["rows"] =
        static_cast<double>(itemDraws) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PaintRowsInView)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
