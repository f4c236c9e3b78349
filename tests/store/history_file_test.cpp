#include "store/history_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::readAll;
using testing_support::TempFolder;
using testing_support::writeAll;

// A history tree with its nine buckets, oldest first.
struct History {
    sys::VirtualClock clock{{2026, 12, 1}};
    ui::WindowSystem windows{clock};
    ui::TreeView& tree = windows.createTreeView(nullptr, 0);
    std::array<ui::TreeItem*, 9> buckets{};
    HistoryTree view{tree, buckets};

    History() {
        for (auto& bucket : buckets)
            bucket = tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), "bucket");
    }
    std::vector<std::string> entries(int bucket) const {
        std::vector<std::string> texts;
        for (auto* item = tree.firstChild(buckets[bucket]); item; item = tree.nextSibling(item))
            texts.push_back(tree.text(item));
        return texts;
    }
};

const sys::LocalTime kToday{2026, 12, 1, 9, 30};

TEST(HistoryFile, EntriesGoToTheirBucketsInChronologicalOrder) {
    TempFolder folder;
    const std::string file = folder.file("fileHistory.dat");
    writeAll(file,
             "202612010830001/b.xlsx\r\n"
             "abcd\r\n"
             "\r\n"
             "202611300700000/y.xlsx\r\n"
             "202612010815000/a.xlsx\r\n"
             "202602301200000/not-a-date.xlsx\r\n"
             "202612021200000/tomorrow.xlsx\r\n"
             "202611301800002/y2.xlsx\n"
             "202509010000000/old.xlsx\r\n");
    History history;
    readHistoryFile(history.view, file, kToday);
    EXPECT_EQ(history.entries(8), (std::vector<std::string>{
                                      "202602301200000/not-a-date.xlsx", "202612010815000/a.xlsx",
                                      "202612010830001/b.xlsx", "202612021200000/tomorrow.xlsx"}));
    EXPECT_EQ(history.entries(7),
              (std::vector<std::string>{"202611300700000/y.xlsx", "202611301800002/y2.xlsx"}));
    EXPECT_EQ(history.entries(0), std::vector<std::string>{"202509010000000/old.xlsx"});
    EXPECT_EQ(history.tree.count(), 9u + 7u);
    EXPECT_TRUE(history.tree.isExpanded(history.buckets[8]));

    // Writing gives the buckets oldest first, each in its order; reading that again gives the
    // same tree.
    writeHistoryFile(history.view, file);
    EXPECT_EQ(readAll(file),
              "202509010000000/old.xlsx\r\n"
              "202611300700000/y.xlsx\r\n"
              "202611301800002/y2.xlsx\r\n"
              "202602301200000/not-a-date.xlsx\r\n"
              "202612010815000/a.xlsx\r\n"
              "202612010830001/b.xlsx\r\n"
              "202612021200000/tomorrow.xlsx\r\n");
    History again;
    readHistoryFile(again.view, file, kToday);
    for (int bucket = 0; bucket < 9; ++bucket)
        EXPECT_EQ(again.entries(bucket), history.entries(bucket));
}

TEST(HistoryFile, TheNextDayTodayIsYesterday) {
    TempFolder folder;
    const std::string file = folder.file("fileHistory.dat");
    writeAll(file, "202612010815000/a.xlsx\r\n");
    History history;
    readHistoryFile(history.view, file, {2026, 12, 2});
    EXPECT_EQ(history.entries(7), std::vector<std::string>{"202612010815000/a.xlsx"});
    EXPECT_TRUE(history.entries(8).empty());
}

TEST(HistoryFile, MissingFileIsCreatedEmpty) {
    TempFolder folder;
    const std::string file = folder.file("fileHistoryComplete.dat");
    History history;
    readHistoryFile(history.view, file, kToday);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(history.tree.count(), 9u);
}

// An entry longer than the favorites' line buffer keeps its whole path when rewritten.
TEST(HistoryFile, LongEntriesSurviveARewrite) {
    TempFolder folder;
    const std::string file = folder.file("fileHistory.dat");
    const std::string entry = "202612010815000/" + std::string(300, 'p') + ".xlsx";
    writeAll(file, entry + "\r\n");
    History history;
    readHistoryFile(history.view, file, kToday);
    writeHistoryFile(history.view, file);
    EXPECT_EQ(readAll(file), entry + "\r\n");
}

}  // namespace
}  // namespace vellumax
