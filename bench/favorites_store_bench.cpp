// The favorites and history files at start-up: a complete history of 100,000
// entries read into its buckets (the goal is under 200 ms), and a favorites
// file of 5,000 favorites in 200 groups read and written.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/sys/clock.h"
#include "platform/sys/files.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "store/entry_labels.h"
#include "store/history_file.h"
#include "store/session_file.h"

namespace {

constexpr int historyEntries = 100000;
constexpr int groups = 200;
constexpr int favoritesPerGroup = 25;
const sys::LocalTime today{2026, 12, 1, 9};

std::string benchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// A year of events in the order they happened, or shuffled.
std::string historyFile(bool shuffled) {
    std::vector<std::string> lines;
    // Starts 365 days, or 31,536,000 seconds, back. Steps of 315 seconds put the last of the
    // 100,000 entries 31,499,685 seconds later, about ten hours before today's time, so no entry
    // lies in the future.
    const std::int64_t start = sys::toCivilSeconds(today) - 365LL * 24 * 3600;
    for (int i = 0; i < historyEntries; ++i) {
        auto when = sys::fromCivilSeconds(start + std::int64_t(i) * 315);
        lines.push_back(vellumax::historyLabel(
            when, vellumax::HistoryKind::opened,
            "/home/user/Documents/Workbooks/Report " + std::to_string(i % 700) + ".xlsx"));
    }
    // The fixed seed gives the same disorder on each run, so timings can be compared.
    if (shuffled) std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// The order of the members matters: the window system is built on the clock, and the tree is a
// reference obtained from the window system.
struct Trees {
    sys::VirtualClock clock{today};
    ui::WindowSystem system{clock};
    ui::TreeView& tree = system.createTreeView(nullptr, 0);
};

// Writes the file once, then reads it into new trees in each iteration. Argument 0 keeps the
// entries in time order and 1 shuffles them.
void readHistory(benchmark::State& state) {
    const std::string file = benchFile("vellumax_bench_history.dat");
    sys::writeFileAtomically(file, historyFile(state.range(0) != 0));
    for (auto _ : state) {
        // New trees keep one iteration's entries out of the next; building and releasing them is
        // part of the time.
        Trees trees;
        std::array<ui::TreeItem*, 9> buckets{};
        for (auto& bucket : buckets)
            bucket = trees.tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), "bucket");
        vellumax::readHistoryFile({trees.tree, buckets}, file, today);
        benchmark::DoNotOptimize(trees.tree.count());
    }
    std::filesystem::remove(file);
}
BENCHMARK(readHistory)->Arg(0)->Arg(1)->ArgName("shuffled")->Unit(benchmark::kMillisecond);

// Adds the two top-level items the store functions are given. Their initialisers call add(), which
// works because the base with its tree is built first.
struct FavoritesTrees : Trees {
    ui::TreeItem* itemFavs = add(nullptr);
    ui::TreeItem* itemGroups = add(nullptr);
    ui::TreeItem* add(ui::TreeItem* parent, std::string text = "") {
        return tree.insertItem(parent, ui::TreeView::InsertPos::last(), std::move(text));
    }
};

// Puts 200 × 25 = 5,000 favorites under the groups and none directly under itemFavs. Group and
// book numbers make each path different.
void fill(FavoritesTrees& favs) {
    for (int g = 0; g < groups; ++g) {
        auto* group = favs.add(favs.itemGroups, "Group " + std::to_string(g));
        for (int f = 0; f < favoritesPerGroup; ++f)
            favs.add(group, vellumax::favoriteLabel(today, "/home/user/Documents/Project " +
                                                               std::to_string(g) + "/Book " +
                                                               std::to_string(f) + ".xlsx"));
    }
}

// The trees are filled once and stay unchanged, so each iteration writes the same content over the
// same file.
void writeSessions(benchmark::State& state) {
    const std::string file = benchFile("vellumax_bench_sessions.dat");
    FavoritesTrees favs;
    fill(favs);
    for (auto _ : state)
        vellumax::writeSessionFiles({favs.tree, favs.itemFavs, favs.itemGroups}, file);
    std::filesystem::remove(file);
}
BENCHMARK(writeSessions)->Unit(benchmark::kMillisecond);

void readSessions(benchmark::State& state) {
    const std::string file = benchFile("vellumax_bench_sessions.dat");
    {
        // The inner block releases the source trees before timing starts; only the file carries
        // the favorites over to the loop.
        FavoritesTrees favs;
        fill(favs);
        vellumax::writeSessionFiles({favs.tree, favs.itemFavs, favs.itemGroups}, file);
    }
    for (auto _ : state) {
        FavoritesTrees favs;
        vellumax::readSessionFiles({favs.tree, favs.itemFavs, favs.itemGroups}, file);
        benchmark::DoNotOptimize(favs.tree.count());
    }
    // Both session benchmarks use this file name, so each writes its own file first and removes it
    // at the end.
    std::filesystem::remove(file);
}
BENCHMARK(readSessions)->Unit(benchmark::kMillisecond);

}  // namespace
