// The add-in's data files under a failing disk: every operation of a write
// fails in turn, once or from then on, with an I/O error, a full disk or a
// refused permission. The file on disk is then always the old one or the new
// one, never a mix, no temporary is left beside it, and what is in memory
// stays as it was; a failed options write is reported as the add-in reports it.

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/sys/clock.h"
#include "platform/sys/files.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "store/history_file.h"
#include "store/options_store.h"
#include "store/session_file.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::readAll;
using testing_support::TempFolder;

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename());
    return names;
}

struct FaultsReset {
    ~FaultsReset() { sys::injectFileFaults(nullptr); }
};

// What a data file's owner does: write the old state, change it in memory,
// write the new state; `reported` counts the messages a failure showed.
struct DataFile {
    const char* name;
    std::function<void(const std::string&file)> writeOld, writeNew;
    std::function<std::size_t()> reported;
};

TEST(DataFileFaults, EveryFailedWriteLeavesTheOldFileOrTheNewOne) {
    sys::ScriptedDesktop desktop;
    OptionsStore options(desktop);
    sys::VirtualClock clock{{2026, 12, 1}};
    ui::WindowSystem windows{clock};
    ui::TreeView& tree = windows.createTreeView(nullptr, 0);
    auto add = [&](ui::TreeItem* parent, const std::string& text) {
        return tree.insertItem(parent, ui::TreeView::InsertPos::last(), text);
    };
    ui::TreeItem* itemFavs = add(nullptr, "");
    ui::TreeItem* itemGroups = add(nullptr, "");
    std::array<ui::TreeItem*, 9> buckets{};
    for (auto& bucket : buckets) bucket = add(nullptr, "bucket");

    const DataFile files[] = {
        {"Settings.dat",
         [&](const std::string& file) {
             options.setFile(file);
             options.option(9004) = 1;
             options.writeOptions();
             options.option(9004) = 2;
         },
         [&](const std::string&) { options.writeOptions(); },
         [&] { return desktop.boxes().size(); }},
        {"fileSessions.dat",
         [&](const std::string& file) {
             add(itemFavs, "202612010900/old.xlsx");
             writeSessionFiles({tree, itemFavs, itemGroups}, file);
             add(add(itemGroups, "Group"), "202612010905/new.xlsx");
         },
         [&](const std::string& file) {
             writeSessionFiles({tree, itemFavs, itemGroups}, file);
         },
         [] { return std::size_t(0); }},
        {"fileHistory.dat",
         [&](const std::string& file) {
             add(buckets[8], "202612010900001/old.xlsx");
             writeHistoryFile({tree, buckets}, file);
             add(buckets[8], "202612010910002/new.xlsx");
         },
         [&](const std::string& file) {
             writeHistoryFile({tree, buckets}, file);
         },
         [] { return std::size_t(0); }},
        {"fileHistoryComplete.dat",
         [&](const std::string& file) { sys::appendToFile(file, "202612010900001/old.xlsx\r\n"); },
         [&](const std::string& file) { sys::appendToFile(file, "202612010910002/new.xlsx\r\n"); },
         [] { return std::size_t(0); }},
    };
    int walked = 0;
    for (const auto& f : files) {
        for (int error : {EIO, ENOSPC, EACCES}) {
            for (bool fromThenOn : {false, true}) {
                TempFolder folder;
                const std::string file = folder.file(f.name);
                f.writeOld(file);
                const std::string old = readAll(file);
                std::vector<std::string> states;  // on disk after each failed write
                for (int n = 1;; ++n, ++walked) {
                    FaultsReset reset;
                    testing_support::writeAll(file, old);  // each attempt starts from the old file
                    const std::size_t shown = f.reported();
                    sys::FileFaults faults{n, fromThenOn, error, 0};
                    sys::injectFileFaults(&faults);
                    f.writeNew(file);
                    sys::injectFileFaults(nullptr);
                    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{f.name})
                        << f.name << " fault " << n;
                    if (faults.operations < n) {  // no operation was left to fail
                        const std::string now = readAll(file);
                        EXPECT_NE(now, old) << f.name;
                        EXPECT_EQ(f.reported(), shown) << f.name;
                        for (const auto& state : states)
                            EXPECT_TRUE(state == old || state == now) << f.name << ": " << state;
                        break;
                    }
                    states.push_back(readAll(file));
                    if (std::string(f.name) == "Settings.dat") {
                        ASSERT_EQ(desktop.boxes().size(), shown + 1) << n;
                        EXPECT_EQ(desktop.boxes().back().text, "Could not write options file.");
                        EXPECT_EQ(options.option(9004), 2);
                    }
                }
            }
        }
    }
    RecordProperty("faultPoints", walked);
}

}  // namespace
}  // namespace vellumax
