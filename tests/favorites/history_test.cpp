// Recording workbook events in the two history views, across a restart.
#include <gtest/gtest.h>

#include <filesystem>

#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/ui/tree_view.h"
#include "support/runner_fixture.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::readAll;
using testing_support::RunnerFixture;
using testing_support::TempFolder;
using testing_support::writeAll;

// Fixes the folder and the clock together, so that two runners made one after the other on the
// same folder act as a restart on another day.
driver::RunnerOptions on(const TempFolder& data, std::string now) {
    driver::RunnerOptions options;
    options.dataDir = data.path();
    options.now = std::move(now);
    return options;
}

// The entries of a bucket (0 = "91 Days or More" … 8 = "Today") of a history view.
std::vector<std::string> entries(RunnerFixture& runner, bool complete, int bucket) {
    auto& pane = runner.addin().pane();
    auto& tree = complete ? *pane.windows.hwndTreeHistoryComplete : *pane.windows.hwndTreeHistory;
    // The view and its bucket items must come from the same history, since an item belongs to one
    // tree only.
    auto* item = (complete ? pane.items.historyCompleteBuckets : pane.items.historyBuckets)[bucket];
    std::vector<std::string> texts;
    for (auto* entry = tree.firstChild(item); entry; entry = tree.nextSibling(entry))
        texts.push_back(tree.text(entry));
    return texts;
}

// The history view keeps one entry per workbook and day, the latest, while the complete view keeps
// one for each open.
TEST(History, OneEntryPerWorkbookTodayAndEveryEventInTheCompleteView) {
    TempFolder data;
    const std::string book = data.file("a.xlsx");
    {
        RunnerFixture day1(on(data, "2026-12-01 09:00:00"));
        day1.run("new\nsave Book1 " + book + "\nclose a.xlsx\n");
        // The opens fall 0, 600 and 1200 ms after the start, so their seconds read 00, 00 and 01.
        // An entry is date and time to the minute, two digits of seconds, one digit for the kind
        // of event and the path: 202612010900010 is 09:00:01, kind 0, an open.
        for (int i = 0; i < 3; ++i) day1.run("open " + book + "\ntick 600\nclose a.xlsx\n");
        EXPECT_EQ(entries(day1, false, 8), std::vector<std::string>{"202612010900010" + book});
        // Three, not four: the save that first named the workbook leaves no entry here.
        EXPECT_EQ(entries(day1, true, 8).size(), 3u);
        day1.run("shutdown\n");
    }
    EXPECT_EQ(readAll(data.file("VellumaxExcel/fileHistory.dat")),
              "202612010900010" + book + "\r\n");
    EXPECT_EQ(readAll(data.file("VellumaxExcel/fileHistoryComplete.dat")),
              "202612010900000" + book + "\r\n202612010900000" + book + "\r\n202612010900010" +
                  book + "\r\n");

    // The next day yesterday's entry stays where it is when today's is added.
    RunnerFixture day2(on(data, "2026-12-02 10:00:00"));
    day2.run("open " + book + "\n");
    // Bucket 7 is Yesterday. The same entry stood in bucket 8 on day one; its text is unchanged
    // and only its age has moved it.
    EXPECT_EQ(entries(day2, false, 7), std::vector<std::string>{"202612010900010" + book});
    EXPECT_EQ(entries(day2, false, 8), std::vector<std::string>{"202612021000000" + book});
    EXPECT_EQ(entries(day2, true, 7).size(), 3u);
    EXPECT_EQ(entries(day2, true, 8).size(), 1u);
}

// The last digit tells the kind: 2 for a switch to a workbook, 1 for a save.
TEST(History, SwitchesGoToTheHistoryViewOnlyAndSavesToBoth) {
    TempFolder data;
    std::filesystem::create_directory(data.file("VellumaxExcel"));
    // The options file has to exist before the runner starts, because the add-in reads it while
    // connecting.
    writeAll(data.file("VellumaxExcel/Settings.dat"), "28699=1\r\n");
    RunnerFixture runner(on(data, "2026-12-01 09:00:00"));
    const std::string a = data.file("a.xlsx");
    const std::string b = data.file("b.xlsx");
    runner.run("new\nsave Book1 " + a + "\nnew\nsave Book2 " + b + "\nactivate a.xlsx\n");
    EXPECT_EQ(entries(runner, false, 8), std::vector<std::string>{"202612010900002" + a});
    EXPECT_TRUE(entries(runner, true, 8).empty());

    runner.run("save a.xlsx\n");
    // The save takes the place of the switch entry for the same workbook, even though both fall in
    // the same second.
    EXPECT_EQ(entries(runner, false, 8), std::vector<std::string>{"202612010900001" + a});
    EXPECT_EQ(entries(runner, true, 8), std::vector<std::string>{"202612010900001" + a});
}

// A Save As is recorded once its dialog has gone, and only under a new name.
TEST(History, SaveAsIsRecordedWhenTheDialogHasGone) {
    RunnerFixture runner;
    const std::string a = runner.data().file("a.xlsx");
    runner.run("new\nsave Book1 " + a + "\n");
    auto& explorer = runner.addin().explorer();
    // The test sets the explorer's state by hand in place of a real dialog, and the tick lets the
    // timer act on it. Here the pending name equals the workbook's present name, so nothing is
    // recorded.
    explorer.justSaved = true;
    explorer.pendingSaveName = a;
    runner.run("tick 50\n");
    EXPECT_TRUE(entries(runner, true, 8).empty());

    explorer.justSaved = true;
    // Now the pending name differs from the present one, so the save is recorded, under the new
    // path and not under "Book1".
    explorer.pendingSaveName = "Book1";
    runner.run("tick 50\n");
    EXPECT_EQ(entries(runner, false, 8), std::vector<std::string>{"202612010900001" + a});
    EXPECT_EQ(entries(runner, true, 8), std::vector<std::string>{"202612010900001" + a});
}

}  // namespace
}  // namespace vellumax
