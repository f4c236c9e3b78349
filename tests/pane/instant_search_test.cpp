// Instant search: the filter the search thread runs on every change, the
// overlay over the pane's search box, and the search text the drawing reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/sys/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/edit.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/window_system.h"
#include "store/options_store.h"
#include "support/runner_fixture.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;
using testing_support::TempFolder;
using testing_support::writeAll;

// A runner whose data folder starts with these files of VellumaxExcel/.
struct WithFiles {
    explicit WithFiles(std::initializer_list<std::pair<std::string, std::string>> files)
        : runner(options(data, files)) {}
    static driver::RunnerOptions options(
        const TempFolder& data, std::initializer_list<std::pair<std::string, std::string>> files) {
        std::filesystem::create_directory(data.file("VellumaxExcel"));
        for (const auto& [name, bytes] : files) writeAll(data.file("VellumaxExcel/" + name), bytes);
        driver::RunnerOptions options;
        options.dataDir = data.path();
        options.now = "2026-12-01 09:05:00";
        return options;
    }
    InstantSearch& search() { return runner.addin().pane().search; }

    TempFolder data;
    RunnerFixture runner;
};

// Three workbooks: ShELF and Ledger in Book1, Elk in Book2, nothing to find in Book3.
constexpr const char* kThreeBooks =
    "new\n"
    "rename Book1 Sheet1 ShELF\n"
    "rename Book1 Sheet2 Ledger\n"
    "new\n"
    "rename Book2 Sheet1 Elk\n"
    "new\n"
    "tab Sheets\n";

TEST(InstantSearch, TypingExpandsTheWorkbooksWithAMatchingSheetAndCollapsesTheRest) {
    struct Case {
        const char* typed;
        const char* dumped;
    };
    const Case cases[] = {
        {"eLf",
         "search \"elf\"\n  \"Book1\" expanded\n  \"Book2\" collapsed\n  \"Book3\" collapsed\n"},
        {"el",
         "search \"el\"\n  \"Book1\" expanded\n  \"Book2\" expanded\n  \"Book3\" collapsed\n"},
        // The visibility and protection digits that end every sheet's label are not searched.
        {"0",
         "search \"0\"\n  \"Book1\" collapsed\n  \"Book2\" collapsed\n  \"Book3\" collapsed\n"},
    };
    for (const auto& c : cases) {
        RunnerFixture runner;
        runner.run(kThreeBooks);
        EXPECT_EQ(runner.run(std::string("type ") + c.typed + "\ndump search\n"), c.dumped)
            << c.typed;
    }
}

TEST(InstantSearch, ClearingDrawsNormallyAndLeavesTheExpansionAsTheLastFilterLeftIt) {
    RunnerFixture runner;
    runner.run(kThreeBooks);
    const std::string filtered = runner.run("type elf\ndump draw\n");
    EXPECT_NE(filtered.find("color 217 217 217"), std::string::npos);
    EXPECT_NE(filtered.find("background 254 255 11"), std::string::npos);

    const std::string cleared = runner.run("type clear\ndump search\ndump draw\n");
    EXPECT_EQ(cleared.substr(0, cleared.find("\"Book1\"\n")),
              "search \"\"\n  \"Book1\" expanded\n  \"Book2\" collapsed\n  \"Book3\" collapsed\n");
    EXPECT_EQ(cleared.find("color 217 217 217"), std::string::npos);
    EXPECT_EQ(cleared.find("background 254 255 11"), std::string::npos);
    EXPECT_EQ(runner.addin().pane().windows.hwndSearchBox->text(), "Instant Search...");
}

TEST(InstantSearch, SwitchingTabsClearsTheSearchAndHidesTheDialog) {
    RunnerFixture runner;
    runner.run(kThreeBooks);
    runner.run("type elf\n");
    auto& pane = runner.addin().pane();
    EXPECT_TRUE(pane.search.searchDialog->isVisible());
    EXPECT_EQ(pane.windows.hwndSearchBox->text(), "elf");

    EXPECT_EQ(runner.run("tab History\ndump search\n").substr(0, 10), "search \"\"\n");
    EXPECT_FALSE(pane.search.searchDialog->isVisible());
    EXPECT_EQ(pane.windows.hwndSearchBox->text(), "Instant Search...");
}

TEST(InstantSearch, FavoritesAreSearchedInGroupsOnlyByFileNameOrByFullPath) {
    struct Case {
        int fullPath;  // option 28713
        const char* dumped;
    };
    const Case cases[] = {
        {0, "search \"match\"\n  \"Near\" collapsed\n  \"Far\" expanded\n"},
        {1, "search \"match\"\n  \"Near\" expanded\n  \"Far\" expanded\n"},
    };
    for (const auto& c : cases) {
        WithFiles files({{"fileSessions.dat",
                          "*200701010000/d/match/loose.xlsx\r\n"
                          ":Near\r\n**200701010000/d/match/a.xlsx\r\n"
                          ":Far\r\n**200701010000/d/other/match.xlsx\r\n"},
                         {"Settings.dat", "28713=" + std::to_string(c.fullPath) + "\r\n"}});
        // The ungrouped favorites stay expanded although their file name does not match.
        EXPECT_EQ(files.runner.run("tab Favorites\ntype match\ndump search\ndump tree Favorites\n"),
                  c.dumped +
                      std::string("tree Favorites\n\"\" =0\n\"\" =0 expanded\n"
                                  "  \"200701010000/d/match/loose.xlsx\" =0\n\"\" =0\n"
                                  "\"\" =0 expanded\n  \"Near\" =0") +
                      (c.fullPath ? " expanded\n    \"200701010000/d/match/a.xlsx\" =0\n"
                                  : " collapsed\n") +
                      "  \"Far\" =0 expanded\n    \"200701010000/d/other/match.xlsx\" =0\n")
            << c.fullPath;
    }
}

TEST(InstantSearch, HistoryEntriesAreSearchedAfterTheirStampByFileNameOrByFullPath) {
    for (int fullPath : {0, 1}) {
        WithFiles files({{"fileHistory.dat", "202612010900000/d/2026/report.xlsx\r\n"},
                         {"Settings.dat", "28701=" + std::to_string(fullPath) + "\r\n"}});
        const std::string out = files.runner.run("tab History\ntype 2026\ndump search\n");
        EXPECT_NE(out.find(fullPath ? "\"Today\" expanded" : "\"Today\" collapsed"),
                  std::string::npos)
            << out;
    }
}

TEST(InstantSearch, TheSearchTextHoldsAtMost98Characters) {
    RunnerFixture runner;
    runner.run(kThreeBooks);
    runner.run("type " + std::string(99, 'A') + "\n");
    auto& pane = runner.addin().pane();
    EXPECT_EQ(pane.search.searchText(), std::string(98, 'a'));
    EXPECT_EQ(pane.windows.hwndSearchBox->text(), std::string(98, 'A'));
    EXPECT_EQ(pane.search.searchDialogEdit->text(), std::string(99, 'A'));
}

// The drawing reads the search text while the search thread writes it: every
// text it sees is one the thread published whole, the typed text up to some character.
TEST(InstantSearch, TextTypedWhileTheThreadFiltersIsAlwaysSeenWhole) {
    RunnerFixture runner;
    runner.run(kThreeBooks);
    runner.run("type e\n");
    auto& addin = runner.addin();
    auto& search = addin.pane().search;
    const std::string typed = "lfÄÖ ledger sheet elk shelf ÖÄ ledger sheet elk";
    const std::string expected = sys::toLowerCase("e" + typed);
    search.typeText(typed);
    ui::RecordingCanvas canvas;
    for (std::string seen; seen != expected;) {
        addin.windows().pumpOne();
        search.drawHighlightedText(canvas, 0, 0, "ShELF");
        seen = search.searchText();
        ASSERT_EQ(expected.rfind(seen, 0), 0u) << seen;
    }
    search.waitUntilIdle();
    EXPECT_EQ(addin.pane().windows.hwndSearchBox->text(), "e" + typed);
}

TEST(InstantSearch, TheDialogStaysOverTheBoxUntilTheCursorIsMoreThan70PixelsAway) {
    RunnerFixture runner;
    runner.run(kThreeBooks + std::string("type e\n"));
    auto& pane = runner.addin().pane();
    EXPECT_EQ(pane.search.searchDialog->rect(), pane.windows.hwndSearchBox->screenRect());
    // `mouse` takes the pane's client coordinates, which the box's rectangle is in.
    const ui::Rect box = pane.windows.hwndSearchBox->rect();
    EXPECT_FALSE(pane.windows.hwndSearchBox->isVisible());

    struct Case {
        int x, y;
        bool dialogShown;
    };
    // The grown rectangle's right and bottom edges are exclusive, as a rectangle's are.
    const Case cases[] = {
        {box.right + 69, box.top, true},
        {box.left - 70, box.bottom + 69, true},
        {box.left - 71, box.top, false},
    };
    for (const auto& c : cases) {
        runner.run("mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + "\ntick 25\n");
        EXPECT_EQ(pane.search.searchDialog->isVisible(), c.dialogShown) << c.x << "," << c.y;
        EXPECT_EQ(pane.windows.hwndSearchBox->isVisible(), !c.dialogShown) << c.x << "," << c.y;
    }
}

TEST(InstantSearch, ClosingTheDialogHidesItForTheBoxAndTheNextClickShowsItWithItsText) {
    RunnerFixture runner;
    runner.run(kThreeBooks + std::string("type elf\n"));
    auto& pane = runner.addin().pane();
    ui::Window* dialog = pane.search.searchDialog;
    runner.run("search close\n");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(pane.windows.hwndSearchBox->isVisible());
    EXPECT_EQ(pane.windows.hwndSearchBox->text(), "elf");

    // The same dialog, never destroyed, takes the next click with the text it kept.
    EXPECT_EQ(runner.run("type x\ndump search\n").substr(0, 14), "search \"elfx\"\n");
    EXPECT_EQ(pane.search.searchDialog, dialog);
    const auto live = runner.addin().windows().windows();
    EXPECT_NE(std::find(live.begin(), live.end(), dialog), live.end());
    EXPECT_EQ(pane.search.searchDialogEdit->text(), "elfx");

    // Closing the hidden dialog on Home, which has no search box, shows neither edit.
    runner.run("tab Home\nsearch close\n");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(pane.windows.hwndSearchBox->isVisible());
}

// Leaving the box brings it to the foreground, which is then the window that
// holds the pane; from there the next click into the box is taken again.
TEST(InstantSearch, LeavingTheBoxGivesTheForegroundToTheWindowThatHoldsThePane) {
    struct Case {
        const char* setup;
        const char* foregroundClass;
    };
    const Case cases[] = {
        {"", "XLMAIN"},
        {"dock floating\n", "CustomTaskPane"},
    };
    for (const auto& c : cases) {
        RunnerFixture runner;
        runner.run(kThreeBooks + std::string(c.setup) + "type e\n");
        auto& desktop = runner.runner().desktop();
        // A window of the host's own that no ui window stands for, such as a message box.
        desktop.setForeground({desktop.currentProcessId(), "Prompt", nullptr});
        runner.run("mouse -300 -300\ntick 25\n");
        const sys::ForegroundWindow foreground = desktop.foreground();
        ASSERT_NE(foreground.window, nullptr) << c.setup;
        EXPECT_EQ(foreground.window->className(), c.foregroundClass) << c.setup;
        EXPECT_EQ(foreground.title, foreground.window->text()) << c.setup;
        EXPECT_EQ(foreground.processId, desktop.currentProcessId()) << c.setup;
        EXPECT_EQ(runner.run("type lf\ndump search\n").substr(0, 13), "search \"elf\"\n")
            << c.setup;
    }
}

TEST(InstantSearch, LeavingTheBoxTakesNoForegroundFromAnotherApplication) {
    RunnerFixture runner;
    runner.run(kThreeBooks + std::string("type e\nforeground other\nmouse -300 -300\ntick 25\n"));
    auto& pane = runner.addin().pane();
    EXPECT_FALSE(pane.search.searchDialog->isVisible());
    EXPECT_TRUE(pane.windows.hwndSearchBox->isVisible());
    EXPECT_EQ(runner.runner().desktop().foreground().title, "Other Application");
}

TEST(InstantSearch, TheSearchThreadEndsAtItsFirstMessageAfterShutdown) {
    RunnerFixture runner;
    runner.run(kThreeBooks + std::string("type e\nshutdown\n"));
    auto& search = runner.addin().pane().search;
    search.typeText("lf");
    search.waitUntilIdle();
    search.typeText("x");
    search.waitUntilIdle();
    EXPECT_EQ(search.searchText(), "e");
    // Nothing handles a close request any more.
    runner.run("search close\n");
    EXPECT_TRUE(search.searchDialog->isVisible());
}

}  // namespace
}  // namespace vellumax
