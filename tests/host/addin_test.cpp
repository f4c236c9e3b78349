/*
 * Tests the add-in's life from connection to shutdown, together with its options file. The
 * connection tests drive an Addin directly over a scripted desktop and read back its host state,
 * its message boxes and Settings.dat. The shutdown and settings tests go through a runner instead,
 * since they need script commands and a full shutdown. The order matters in these: the folder or
 * file is put into its state first, then the add-in starts, and the file is examined after
 * shutdown.
 */
#include "host/addin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "pane/pane.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"
#include "store/options_store.h"
#include "support/runner_fixture.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::readAll;
using testing_support::RunnerFixture;
using testing_support::TempFolder;

// An add-in with a scripted desktop and an engine, connected by the test.
struct Connection {
    // The order of the members is the order of construction: the desktop needs the folder's path,
    // the windows need the desktop's clock and the add-in needs both. Destruction runs the other
    // way, so the add-in goes while everything it was given still exists.
    TempFolder data;
    sys::ScriptedDesktop desktop{sys::LocalTime{2026, 12, 1, 9}, data.path()};
    ui::WindowSystem windows{desktop.virtualClock()};
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    Addin addin{{windows, desktop, "/opt/vellumax/vellumax.so"}};

    std::string settings() const { return readAll(data.path() + "/VellumaxExcel/Settings.dat"); }
};

// In startup mode the connection does the whole startup itself, so the later onStartupComplete
// call finds nothing to do and answers falseResult.
TEST(AddinConnection, StartupRunsOnceInsideOnConnection) {
    Connection c;
    EXPECT_EQ(c.addin.onConnection(c.app, ConnectMode::startup), HResult::ok);
    EXPECT_TRUE(c.addin.host().startupDone);
    EXPECT_NE(c.addin.pane().windows.paneMainWindow, nullptr);
    EXPECT_EQ(c.addin.onStartupComplete(), HResult::falseResult);
    // The help file's path is the add-in module's folder with the help file's name in place of
    // vellumax.so.
    EXPECT_EQ(c.addin.host().helpFilePath, "/opt/vellumax/VellumaxHelp.chm");
    EXPECT_EQ(c.addin.host().fileHistoryComplete,
              c.data.path() + "/VellumaxExcel/fileHistoryComplete.dat");
}

// Here the connection succeeds but leaves the startup undone, so onStartupComplete does the work
// and answers ok, unlike in startup mode.
TEST(AddinConnection, CommandLineModeWaitsForStartupComplete) {
    Connection c;
    EXPECT_EQ(c.addin.onConnection(c.app, ConnectMode::commandLine), HResult::ok);
    EXPECT_FALSE(c.addin.host().startupDone);
    EXPECT_EQ(c.addin.onStartupComplete(), HResult::ok);
    EXPECT_TRUE(c.addin.host().startupDone);
}

// A missing application is answered with an error code and no startup, not with a crash.
TEST(AddinConnection, NullApplicationIsRefused) {
    Connection c;
    EXPECT_EQ(c.addin.onConnection(nullptr, ConnectMode::startup), HResult::pointer);
    EXPECT_FALSE(c.addin.host().startupDone);
}

// The number before the dot is what counts, and text that does not start with a number gives 0.
// Each text gets its own connection because the version has to be set before the add-in connects.
TEST(AddinConnection, VersionTextSelectsTheGeneration) {
    for (auto [text, major] : std::vector<std::pair<std::string, int>>{
             {"12.0", 12}, {"11.0", 11}, {"9.0", 9}, {"abc", 0}}) {
        Connection c;
        c.app->setVersion(text);
        c.addin.onConnection(c.app, ConnectMode::startup);
        EXPECT_EQ(c.addin.host().excelVersion, major) << text;
    }
}

TEST(AddinConnection, FirstRunWritesDefaultsAndReadsThemBack) {
    Connection c;
    c.addin.onConnection(c.app, ConnectMode::startup);
    std::string settings = c.settings();
    // The length of 8 covers the whole first line with its line end, so this also pins which
    // option is written first.
    EXPECT_EQ(settings.substr(0, 8), "8001=0\r\n");
    EXPECT_NE(settings.find("9005=100\r\n"), std::string::npos);
    // A missing options file on the first run is normal and must not raise a message.
    EXPECT_TRUE(c.desktop.boxes().empty());
    EXPECT_EQ(c.addin.options().option(OptionKey::running), 0);

    // Older versions remember the application's own taskbar setting on the first run.
    Connection older;
    older.app->setVersion("11.0");
    older.addin.onConnection(older.app, ConnectMode::startup);
    EXPECT_EQ(older.settings().substr(0, 9), "8001=-1\r\n");
}

TEST(AddinConnection, AnUnusableDataFolderIsReportedAndTheAddinRunsInMemory) {
    Connection c;
    // A file where the data folder should be: neither it nor the options file can be created.
    testing_support::writeAll(c.data.path() + "/VellumaxExcel", "in the way");
    c.addin.onConnection(c.app, ConnectMode::startup);
    // One message comes from the failed attempt to write the defaults, the other from reading them
    // back. Neither stops the startup, and the options keep their default values, such as the pane
    // width of 100.
    ASSERT_EQ(c.desktop.boxes().size(), 2u);
    EXPECT_EQ(c.desktop.boxes()[0].text, "Could not write options file.");
    EXPECT_EQ(c.desktop.boxes()[1].text, "fileOptions could not be found.");
    EXPECT_TRUE(c.addin.host().startupDone);
    EXPECT_EQ(c.addin.options().option(OptionKey::paneWidth), 100);
}

TEST(AddinConnection, BuiltinControlsAreLookedUpWhenCommandBarsExist) {
    Connection c;
    c.addin.onConnection(c.app, ConnectMode::startup);
    for (const auto& control : c.addin.host().builtinEditControls) EXPECT_NE(control, nullptr);

    // Without command bars there is nothing to look up, so the controls stay null and the
    // connection must cope with that.
    Connection bare;
    bare.app->setHasCommandBars(false);
    bare.addin.onConnection(bare.app, ConnectMode::startup);
    for (const auto& control : bare.addin.host().builtinEditControls) EXPECT_EQ(control, nullptr);
}

// The Sheets tab is stored as 9004=1 when a user's session shuts down. In the automated session
// the value stays 0 and no tree is ever made current.
TEST(AddinShutdown, WritesOptionsOnlyUnderUserControl) {
    RunnerFixture user;
    user.run("tab Sheets\nshutdown\n");
    EXPECT_NE(readAll(user.settingsFile()).find("9004=1\r\n"), std::string::npos);

    driver::RunnerOptions automation;
    automation.automation = true;
    RunnerFixture automated(automation);
    automated.run("shutdown\n");
    EXPECT_EQ(automated.addin().pane().windows.curTree, nullptr)
        << "the pane is not shown under automation";
    EXPECT_NE(readAll(automated.settingsFile()).find("9004=0\r\n"), std::string::npos);
}

TEST(AddinShutdown, TheStoredTabIsShownAtTheNextStart) {
    RunnerFixture first;
    first.run("tab Favorites\nshutdown\n");
    driver::RunnerOptions again;
    // The second runner uses the first one's folder. The first fixture stays in scope after its
    // shutdown, so the folder is still there.
    again.dataDir = first.data().path();
    std::ostringstream out;
    Addin* addin = nullptr;
    // The helper fills in addin while the runner is being constructed, so the pointer may be used
    // only after this line.
    driver::Runner second(testing_support::withLinkedAddin(again, addin), out);
    EXPECT_EQ(addin->pane().windows.curTree, addin->pane().windows.hwndTreeFavs);
    EXPECT_EQ(addin->pane().windows.hwndTab->curSel(), 2);
}

// Settings.dat in states a user or another program can leave it in.
struct SettingsCase {
    const char* label;
    // Puts the file into the case's state before the add-in starts. It returns void because
    // ASSERT_EQ can be used only in such a function; a failed assertion there leaves prepare, not
    // the test that called it.
    void (*prepare)(const std::string& file);
};

// In all four cases the add-in must report that it could not write, finish its run and leave the
// file's type and permissions as they were. A pipe blocks a plain open until a writer comes, and
// /dev/zero never reaches an end, so reading either like an ordinary file would hang.
TEST(AddinSettings, AFileThatCannotBeReadOrReplacedIsLeftAsItWas) {
    const SettingsCase cases[] = {
        {"read-only",
         [](const std::string& file) {
             testing_support::writeAll(file, "9004=2\r\n");
             std::filesystem::permissions(file, std::filesystem::perms(0444));
         }},
        {"unreadable",
         [](const std::string& file) {
             testing_support::writeAll(file, "9004=2\r\n");
             std::filesystem::permissions(file, std::filesystem::perms::none);
         }},
        {"pipe", [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"device",
         [](const std::string& file) { std::filesystem::create_symlink("/dev/zero", file); }},
    };
    for (const auto& c : cases) {
        TempFolder data;
        const std::string folder = data.path() + "/VellumaxExcel";
        std::filesystem::create_directory(folder);
        const std::string file = folder + "/Settings.dat";
        c.prepare(file);
        // Looks at the link itself and not at what it points to, so a link to a device that was
        // replaced by an ordinary file would show as a change of type.
        const auto before = std::filesystem::symlink_status(file);
        {
            driver::RunnerOptions options;
            options.dataDir = data.path();
            std::ostringstream out;
            Addin* addin = nullptr;
            driver::Runner runner(testing_support::withLinkedAddin(options, addin), out);
            runner.run("tab Sheets\nshutdown\n", data.path());
            // Other messages may appear as well, so the test looks for this one among all of them
            // and does not count them.
            bool reported = false;
            for (const auto& box : runner.desktop().boxes())
                reported = reported || box.text == "Could not write options file.";
            EXPECT_TRUE(reported) << c.label;
        }
        const auto after = std::filesystem::symlink_status(file);
        EXPECT_EQ(after.type(), before.type()) << c.label;
        EXPECT_EQ(after.permissions(), before.permissions()) << c.label;
        // Only a regular file has contents to compare; reading the pipe or the device here would
        // hang the test. The permissions are compared before they are opened up, which the
        // unreadable case needs before its text can be read.
        if (before.type() == std::filesystem::file_type::regular) {
            std::filesystem::permissions(file, std::filesystem::perms(0644));
            EXPECT_EQ(readAll(file), "9004=2\r\n") << c.label;
        }
    }
}

// Settings.dat may be a link to a file kept elsewhere. Writing a new file and renaming it over the
// link would turn the link into a plain file and leave the target stale.
TEST(AddinSettings, ALinkedFileIsWrittenThroughItsLink) {
    TempFolder data;
    const std::string folder = data.path() + "/VellumaxExcel";
    std::filesystem::create_directory(folder);
    const std::string target = data.path() + "/synced-settings.dat";
    testing_support::writeAll(target, "9004=2\r\n");
    std::filesystem::create_symlink(target, folder + "/Settings.dat");
    {
        driver::RunnerOptions options;
        options.dataDir = data.path();
        std::ostringstream out;
        Addin* addin = nullptr;
        driver::Runner runner(testing_support::withLinkedAddin(options, addin), out);
        runner.run("tab Sheets\nshutdown\n", data.path());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/Settings.dat"));
    // The target held 9004=2 before the run, so the 1 shows that the new value arrived in it.
    EXPECT_NE(readAll(target).find("9004=1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vellumax
