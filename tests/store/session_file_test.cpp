#include "store/session_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/sys/clock.h"
#include "platform/sys/files.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::readAll;
using testing_support::TempFolder;
using testing_support::writeAll;

// A Favorites tree with its four fixed items, as the pane creates it.
struct Favs {
    sys::VirtualClock clock{{2026, 12, 1}};
    ui::WindowSystem windows{clock};
    ui::TreeView& tree = windows.createTreeView(nullptr, 0);
    ui::TreeItem* spacer = add(nullptr, "");
    ui::TreeItem* itemFavs = add(nullptr, "");
    ui::TreeItem* spacer2 = add(nullptr, "");
    ui::TreeItem* itemGroups = add(nullptr, "");
    FavoritesTree view{tree, itemFavs, itemGroups};

    ui::TreeItem* add(ui::TreeItem* parent, std::string text) {
        return tree.insertItem(parent, ui::TreeView::InsertPos::last(), std::move(text));
    }
    // The favorites and groups, one per line, indented by level below the headers.
    std::string outline() const {
        std::string text;
        for (auto* header : {itemFavs, itemGroups}) {
            text += header == itemFavs ? "favs\n" : "groups\n";
            for (auto* item = tree.firstChild(header); item; item = tree.nextSibling(item)) {
                text += " " + tree.text(item) + "\n";
                for (auto* member = tree.firstChild(item); member;
                     member = tree.nextSibling(member))
                    text += "  " + tree.text(member) + "\n";
            }
        }
        return text;
    }
};

TEST(SessionFile, WritesTheTreeAndReadsItBack) {
    TempFolder folder;
    const std::string file = folder.file("fileSessions.dat");
    Favs favs;
    favs.add(favs.itemFavs, "200702011230C:\\Data\\Summary.xls");
    auto* budget = favs.add(favs.itemGroups, "Budget");
    favs.add(budget, "200703141705C:\\Data\\Plan 2007.xls");
    favs.add(budget, "200703150910D:\\Shared\\Forecast.xls");
    favs.add(favs.itemGroups, "Empty");
    writeSessionFiles(favs.view, file);
    EXPECT_EQ(readAll(file),
              "*200702011230C:\\Data\\Summary.xls\r\n"
              ":Budget\r\n"
              "**200703141705C:\\Data\\Plan 2007.xls\r\n"
              "**200703150910D:\\Shared\\Forecast.xls\r\n"
              ":Empty\r\n");

    Favs again;
    readSessionFiles(again.view, file);
    EXPECT_EQ(again.outline(), favs.outline());
}

TEST(SessionFile, ReadingAttachesEveryLineToWhereItBelongs) {
    TempFolder folder;
    const std::string file = folder.file("fileSessions.dat");
    // LF-only lines, a "**" line before any group, "*" lines between a group and
    // its members, an empty line and a line of no kind.
    writeAll(file,
             "**200701010000/early.xls\n"
             ":G1\n"
             "*200701010000/loose.xls\n"
             "\n"
             "garbage\n"
             "**200701010000/member.xls\n"
             ":G2");
    Favs favs;
    readSessionFiles(favs.view, file);
    EXPECT_EQ(favs.outline(),
              "favs\n"
              " 200701010000/early.xls\n"
              " 200701010000/loose.xls\n"
              "groups\n"
              " G1\n"
              "  200701010000/member.xls\n"
              " G2\n");
}

TEST(SessionFile, MissingFileLeavesTheFixedItemsAlone) {
    TempFolder folder;
    Favs favs;
    readSessionFiles(favs.view, folder.file("none.dat"));
    EXPECT_EQ(favs.tree.count(), 4u);
    // The first change creates the file.
    writeSessionFiles(favs.view, folder.file("none.dat"));
    EXPECT_EQ(readAll(folder.file("none.dat")), "");
}

// A write that fails at any of its operations leaves the old file whole and no temporary beside it.
TEST(SessionFile, AFailedRewriteLeavesTheOldFile) {
    TempFolder folder;
    const std::string file = folder.file("fileSessions.dat");
    Favs favs;
    favs.add(favs.itemFavs, "200702011230/d/old.xls");
    writeSessionFiles(favs.view, file);
    const std::string old = readAll(file);
    favs.add(favs.itemFavs, "200702011230/d/new.xls");
    for (int n = 1;; ++n) {
        sys::FileFaults faults{n, false, ENOSPC, 0};
        sys::injectFileFaults(&faults);
        writeSessionFiles(favs.view, file);
        sys::injectFileFaults(nullptr);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << n;
        if (faults.operations < n) break;
        EXPECT_EQ(readAll(file), old) << "fault at operation " << n;
    }
    EXPECT_NE(readAll(file).find("new.xls"), std::string::npos);
}

}  // namespace
}  // namespace vellumax
