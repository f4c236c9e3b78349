// The Favorites and History context menus' commands and double-clicks, as a user makes them.
#include <gtest/gtest.h>

#include "favorites/history_buckets.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/ui/tree_view.h"
#include "support/runner_fixture.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::readAll;
using testing_support::RunnerFixture;

// Walks one pair of entries through the whole menu: a.xlsx becomes a favorite and is opened again,
// b.xlsx is cleared alone, and then the rest is cleared.
TEST(MenuCommands, HistoryEntriesOpenBecomeFavoritesAndAreCleared) {
    RunnerFixture runner;
    const std::string a = runner.data().file("a.xlsx");
    const std::string b = runner.data().file("b.xlsx");
    // Both workbooks are opened in the same second, so their entries differ only in the path and
    // a.xlsx stands first under Today. It is closed at the end so that the Open command has
    // something to do.
    runner.run("new\nsave Book1 " + a + "\nclose a.xlsx\nnew\nsave Book2 " + b +
               "\nclose b.xlsx\nopen " + a + "\nopen " + b + "\ntick 600\nclose a.xlsx\n");
    // Each choose and answer line stands before the rclick it serves, because the menu and the
    // message box take their reply while the click is being handled. Clearing #2 removes b.xlsx
    // and leaves a.xlsx as the only entry. Opening a.xlsx again does not change its entry, as the
    // clock is still at second 00.
    std::string out = runner.run(
        "tab History\n"
        "expand Today\n"
        "choose \"Add Workbook to Favorites\"\n"
        "rclick Today>#1\n"
        "choose Open\n"
        "rclick Today>#1\n"
        "dump excel\n"
        "choose \"Clear Selected Item\"\n"
        "answer Yes\n"
        "rclick Today>#2\n"
        "dump tree History\n"
        "dump file fileHistory.dat\n"
        "choose \"Clear All History\"\n"
        "answer Yes\n"
        "rclick Today\n"
        "dump file fileHistory.dat\n"
        "dump messages\n");
    // The second dump of fileHistory.dat prints its heading and no line: clearing all leaves the
    // file empty.
    EXPECT_EQ(out,
              "excel version=\"12.0\" active=\"a.xlsx\"\n"
              "workbook \"b.xlsx\" fullname=\"" +
                  b +
                  "\" saved=1 structure=0\n"
                  "  sheet \"Sheet1\" worksheet visible=-1 protected=0 active selection=\"A1\"\n"
                  "  sheet \"Sheet2\" worksheet visible=-1 protected=0\n"
                  "  sheet \"Sheet3\" worksheet visible=-1 protected=0\n"
                  "workbook \"a.xlsx\" fullname=\"" +
                  a +
                  "\" saved=1 structure=0\n"
                  "  sheet \"Sheet1\" worksheet visible=-1 protected=0 active selection=\"A1\"\n"
                  "  sheet \"Sheet2\" worksheet visible=-1 protected=0\n"
                  "  sheet \"Sheet3\" worksheet visible=-1 protected=0\n"
                  "tree History\n"
                  "\"91 Days or More\" =0\n\"31-to-90 Days Ago\" =0\n\"15-to-30 Days Ago\" =0\n"
                  "\"5-to-14 Days Ago\" =0\n\"4 Days Ago\" =0\n\"3 Days Ago\" =0\n"
                  "\"2 Days Ago\" =0\n\"Yesterday\" =0\n\"Today\" =0 expanded selected caret\n"
                  "  \"202612010900000" +
                  a +
                  "\" =0\n"
                  "file \"fileHistory.dat\"\n"
                  "\"202612010900000" +
                  a +
                  "\\r\\n\"\n"
                  "file \"fileHistory.dat\"\n"
                  "menu \"VellumaxPopup\" -> \"Add Workbook to Favorites\"\n"
                  "menu \"VellumaxPopup\" -> \"Open\"\n"
                  "menu \"VellumaxPopup\" -> \"Clear Selected Item\"\n"
                  "message caption=\"Vellumax\" text=\"Are you sure you want clear this item?\" "
                  "answer=Yes\n"
                  "menu \"VellumaxPopup\" -> \"Clear All History\"\n"
                  "message caption=\"Vellumax\" text=\"Are you sure you want to clear all your "
                  "history?\" answer=Yes\n");
    // Clearing the history leaves the favorites alone. A favorite outside a group is stored as one
    // star, the time to the minute and the path, without the seconds and the kind digit that a
    // history entry has.
    EXPECT_EQ(readAll(runner.data().file("VellumaxExcel/fileSessions.dat")),
              "*202612010900" + a + "\r\n");
}

// An entry whose path has no dot is handed on like any other, and adding it asks for a save.
TEST(MenuCommands, AHistoryEntryWithoutADotIsRefusedByTheFavorites) {
    RunnerFixture runner;
    auto& pane = runner.addin().pane();
    // The entry goes straight into the tree, in the layout of a recorded open: fifteen digits,
    // then the path. The message below names only /data/Report, so the digits are cut off before
    // the path is handed on.
    pane.windows.hwndTreeHistory->insertItem(pane.items.historyBuckets[bucketToday],
                                             ui::TreeView::InsertPos::sorted(),
                                             "202612010900000/data/Report");
    EXPECT_EQ(runner.run("tab History\nexpand Today\nchoose \"Add Workbook to Favorites\"\n"
                         "rclick Today>#1\ndump messages\n"),
              "menu \"VellumaxPopup\" -> \"Add Workbook to Favorites\"\n"
              "message caption=\"Vellumax\" text=\"Please save the workbook: /data/Report\" "
              "answer=OK\n");
}

// Creates a group, adds a file to it, renames it and opens it, all through the replies a user
// would give to the dialogs.
TEST(MenuCommands, GroupsAreCreatedRenamedAndOpened) {
    RunnerFixture runner;
    const std::string a = runner.data().file("a.xlsx");
    runner.run("new\nsave Book1 " + a + "\nclose a.xlsx\n");
    // The dialog and files lines are replies laid ready for the window that the following command
    // opens. In a path such as #4>Budget the first part counts top-level items from 1 and the
    // second is the item's text, so after the rename the group has to be addressed as Plans.
    std::string out = runner.run(
        "tab Favorites\n"
        "dialog 24272 set 28670 Budget\n"
        "dialog 24272 press 11172\n"
        "toolbar 1\n"
        "files " +
        a +
        "\n"
        "choose \"Add Item(s)...\"\n"
        "rclick #4>Budget\n"
        "dialog 31678 set 28670 Plans\n"
        "dialog 31678 press 11172\n"
        "choose \"Rename Group\"\n"
        "rclick #4>Budget\n"
        "choose Open\n"
        "rclick #4>Plans\n"
        "dump excel\n"
        "dump messages\n");
    // Opening the group opens the workbook in it, which had been closed before the script began.
    EXPECT_EQ(out.substr(0, out.find('\n')), "excel version=\"12.0\" active=\"a.xlsx\"");
    EXPECT_NE(out.find("modal 31678 \"Rename\" -> 1\n"), std::string::npos) << out;
    // The group's line comes first and its items follow it. An item inside a group carries two
    // stars where one outside any group carries one.
    EXPECT_EQ(readAll(runner.data().file("VellumaxExcel/fileSessions.dat")),
              ":Plans\r\n**202612010900" + a + "\r\n");
}

// The same workbook is opened once from the favorites and once from the history. The information
// area words the two differently, "Added on" and "Opened on", for the same minute.
TEST(MenuCommands, DoubleClicksOpenFavoritesAndEntriesAndTheInformationAreaTellsOfThem) {
    RunnerFixture runner;
    const std::string a = runner.data().file("a.xlsx");
    runner.run("new\nsave Book1 " + a + "\nclose a.xlsx\ntab Favorites\nfiles " + a +
               "\ntoolbar 2\n");
    auto& pane = runner.addin().pane();
    auto& info = *pane.windows.infoArea;
    runner.run("dblclick #2>#1\n");
    // The second line of the text is the workbook's folder with a closing slash, not its full
    // path.
    EXPECT_EQ(info.text(pane.items.infoItem),
              "Added on Tue, December 01, 2026  at  09:00 AM\r\n" + runner.data().path() + "/");
    // The first 36 characters are exactly the heading up to the active workbook's closing quote,
    // so the list of sheets after it does not matter here.
    EXPECT_EQ(runner.run("dump excel\n").substr(0, 36), "excel version=\"12.0\" active=\"a.xlsx\"");
    // The workbook is closed first, so that finding it active again shows that the double-click on
    // the history entry opened it.
    runner.run("close a.xlsx\ntab History\nexpand Today\ndblclick Today>#1\n");
    EXPECT_EQ(info.text(pane.items.infoItem),
              "Opened on Tue, December 01, 2026  at  09:00 AM\r\n" + runner.data().path() + "/");
    EXPECT_EQ(runner.run("dump excel\n").substr(0, 36), "excel version=\"12.0\" active=\"a.xlsx\"");
}

}  // namespace
}  // namespace vellumax
