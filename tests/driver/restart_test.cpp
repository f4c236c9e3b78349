// The host closing and starting again on one data folder: the application's
// toolbar file carries the add-in's command bar and menu to the next start.
#include <gtest/gtest.h>

#include <sstream>

#include "driver/runner.h"
#include "platform/office/command_bars.h"
#include "spreadsheet/application.h"
#include "support/runner_fixture.h"
#include "support/temp_folder.h"

namespace driver {
namespace {

using testing_support::readAll;
using testing_support::RunnerFixture;

// The three tests start from this version and change further options on their own copy.
RunnerOptions olderVersion() {
    RunnerOptions options;
    options.version = "11.0";
    return options;
}

// The search goes on one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(Restart, TheNextStartFindsWhatTheLastLeftAndBuildsItOnce) {
    RunnerFixture runner(olderVersion());
    const std::string file = spreadsheet::Application::toolbarFilePath(runner.data().path());
    runner.run("restart\n");
    std::string kept = readAll(file);
    EXPECT_EQ(occurrences(kept, "bar \"VellumaxCommandBar\""), 1u);
    EXPECT_EQ(occurrences(kept, "caption=\"&Vellumax\""), 1u);
    // The application starts with them before the add-in is connected again.
    auto application = spreadsheet::Application::create();
    // No add-in is connected to this second application, so a bar found in it can only have come
    // from the file.
    application->readToolbarFile(file);
    EXPECT_NE(application->commandBars()->item("VellumaxCommandBar"), nullptr);

    std::string bars = runner.run("dump bars\n");
    // Counting matters here: an add-in that added its bar beside the one read from the file would
    // give 2.
    EXPECT_EQ(occurrences(bars, "bar \"VellumaxCommandBar\""), 1u);
    EXPECT_EQ(occurrences(bars, "menu \"&Vellumax\""), 1u);
    runner.run("restart\nrestart\n");
    // Two further restarts must leave the file the same byte for byte, so nothing piles up from
    // start to start.
    EXPECT_EQ(readAll(file), kept);
}

TEST(Restart, AMalformedToolbarFileIsReportedAndReplaced) {
    testing_support::TempFolder data;
    const std::string file = spreadsheet::Application::toolbarFilePath(data.path());
    testing_support::writeAll(file, "VellumaxToolbars 1\r\nbar \"Broken\r\n");
    auto options = olderVersion();
    options.dataDir = data.path();
    options.now = "2026-12-01 09:00:00";
    std::ostringstream out;
    vellumax::Addin* addin = nullptr;
    // The file has to be in place before the Runner is made, and the capture spans just the
    // constructor, since the warning is due at start-up.
    testing::internal::CaptureStderr();
    Runner runner(testing_support::withLinkedAddin(options, addin), out);
    std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("warning: The file cannot be opened. (" + file +
                           ": line 2: a quoted text is not closed, or holds an unknown escape)"),
              std::string::npos)
        << warning;
    runner.run("dump bars\n", data.path());
    EXPECT_EQ(occurrences(out.str(), "bar \"VellumaxCommandBar\""), 1u);
    // The runner finishes before the file is read, so the check sees what the run left behind.
    runner.finish();
    EXPECT_EQ(occurrences(readAll(file), "bar \"VellumaxCommandBar\""), 1u);
}

TEST(Restart, AHostThatCannotStartAgainSaysSo) {
    auto options = olderVersion();
    options.canRestart = false;
    RunnerFixture runner(options);
    try {
        runner.run("restart\n");
        // Reached only when restart did not throw.
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("line 1: restart: "), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace driver
