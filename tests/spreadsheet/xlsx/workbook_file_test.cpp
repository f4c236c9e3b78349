// Workbooks::open and Workbook::save go through the xlsx reader and writer
// that the application installs, with the events the real application raises.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../event_log.h"
#include "platform/excel/error.h"
#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

using Lines = std::vector<std::string>;

// Runs opening and saving against real files in a folder of the test's own, with an application
// whose events go to a log. savedBook supplies a closed workbook on disk; a test then opens,
// changes or saves it and looks at the events, the file and the error thrown. Taking the log also
// empties it, so tests take it once just before the step whose events they compare. Failed opens
// and saves have to leave open workbooks and existing files as they were.
class WorkbookFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so two tests do not share files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("vx_workbook_file_" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        // A later run can get the same folder name. Files left by an interrupted run would upset
        // the test that counts what is in the folder.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // Connected before any workbook exists, so the log also receives the events of the
        // preparation.
        app->connectEvents(&log);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A saved workbook with one value, closed again.
    std::string savedBook(const std::string& name) {
        auto wb = app->workbooks()->add();
        wb->worksheets()->item(1)->range("A1")->setValue(42.0);
        std::string path = (folder_ / name).string();
        wb->saveAs(path);
        wb->close();
        // Drops the events of adding, saving and closing, so that the caller starts with an empty
        // log.
        log.take();
        return path;
    }

    std::filesystem::path folder_;
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    EventLog log;
};

TEST_F(WorkbookFileTest, OpenReadsTheFileWithItsNameAndRaisesOpenThenActivate) {
    std::string path = savedBook("Budget.xlsx");
    auto cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is changed for the one relative
    // open and put back before the first check.
    std::filesystem::current_path(folder_);
    auto wb = app->workbooks()->open("Budget.xlsx");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(wb->name(), "Budget.xlsx");
    // The workbook was opened by its bare name, yet it reports the full path.
    EXPECT_EQ(wb->fullName(), path);
    EXPECT_TRUE(wb->saved());
    EXPECT_EQ(log.take(), (Lines{"Open Budget.xlsx", "WindowActivate Budget.xlsx"}));
    EXPECT_EQ(wb->worksheets()->item(1)->range("A1")->value(), excel::Variant(42.0));

    // The same file again only activates the open workbook.
    app->workbooks()->add();
    log.take();
    // The extra "." makes the path a different text for the same file, so comparing the strings as
    // given would open the workbook twice.
    auto again = app->workbooks()->open((folder_ / "." / "Budget.xlsx").string());
    EXPECT_EQ(again->name(), "Budget.xlsx");
    // Budget.xlsx and the new Book2; the first added workbook was the one savedBook closed.
    EXPECT_EQ(app->workbooks()->count(), 2);
    EXPECT_EQ(log.take(), (Lines{"Deactivate Book2", "WindowActivate Budget.xlsx"}));
}

TEST_F(WorkbookFileTest, AnUnreadableFileFailsNamingItAndChangesNothingOpen) {
    // This workbook must still be open and active after both failures.
    auto open = app->workbooks()->add();
    std::ofstream(folder_ / "Broken.xlsx") << "not a zip";
    log.take();
    // One file exists but is not a zip archive, the other does not exist; both must give the same
    // error code.
    for (const char* name : {"Broken.xlsx", "Missing.xlsx"}) {
        try {
            app->workbooks()->open((folder_ / name).string());
            ADD_FAILURE() << name << " opened";
        } catch (const excel::Error& e) {
            EXPECT_EQ(e.code(), excel::ErrorCode::CannotOpen);
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(app->workbooks()->count(), 1);
    EXPECT_EQ(app->activeWorkbook(), open);
    // A failed open must not raise any event, not even for a workbook that was begun and dropped.
    EXPECT_TRUE(log.take().empty());
}

TEST_F(WorkbookFileTest, SaveAndSaveAsWriteTheFileAndRaiseBeforeSaveWithoutTheDialog) {
    std::string path = savedBook("Plan.xlsx");
    auto wb = app->workbooks()->open(path);
    wb->worksheets()->item(1)->range("B2")->setValue(std::string("changed"));
    EXPECT_FALSE(wb->saved());
    log.take();
    wb->save();
    EXPECT_EQ(log.take(), Lines{"BeforeSave Plan.xlsx"});
    EXPECT_TRUE(wb->saved());

    std::string copy = (folder_ / "Copy.xlsx").string();
    wb->saveAs(copy);
    // The event still carries the old name, because it is raised before the workbook takes its new
    // one.
    EXPECT_EQ(log.take(), Lines{"BeforeSave Plan.xlsx"});
    EXPECT_EQ(wb->name(), "Copy.xlsx");
    // Closed first, since opening a file that is already open only activates it and would not read
    // what was written.
    wb->close();
    for (const auto& file : {path, copy}) {
        auto reopened = app->workbooks()->open(file);
        EXPECT_EQ(reopened->worksheets()->item(1)->range("B2")->value(), excel::Variant("changed"));
        reopened->close();
    }
    // Only the two workbooks are in the folder: no temporary file is left.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++files;
    EXPECT_EQ(files, 2);
}

TEST_F(WorkbookFileTest, AFailedSaveNamesTheFileAndKeepsTheOldOne) {
    std::string path = savedBook("Keep.xlsx");
    // The size stands for the old content: a partly written or replaced file would most likely
    // differ.
    auto before = std::filesystem::file_size(path);
    auto wb = app->workbooks()->open(path);
    // Form controls added to a loaded sheet are not written yet.
    app->workbook("Keep.xlsx")
        ->worksheet(1)
        ->addShape(excel::shapeType::formControl, "Go", 0, 0, 72, 24,
                   excel::formControlType::button);
    try {
        wb->save();
        ADD_FAILURE() << "the save went through";
    } catch (const excel::Error& e) {
        EXPECT_EQ(e.code(), excel::ErrorCode::CannotSave);
        EXPECT_NE(std::string(e.what()).find("Keep.xlsx"), std::string::npos) << e.what();
    }
    // The change is still unsaved, so the workbook must not count as saved after the failure.
    EXPECT_FALSE(wb->saved());
    EXPECT_EQ(std::filesystem::file_size(path), before);
}

TEST_F(WorkbookFileTest, AReadOnlyFileIsRefusedAndKeptAsItWas) {
    std::string path = savedBook("Locked.xlsx");
    // Renaming a finished file over this one needs write permission on the folder and not on the
    // file, so the refusal has to come from looking at the file's mode.
    std::filesystem::permissions(path, std::filesystem::perms(0444));
    auto before = std::filesystem::file_size(path);
    auto wb = app->workbooks()->open(path);
    wb->worksheets()->item(1)->range("A1")->setValue(7.0);
    try {
        wb->save();
        ADD_FAILURE() << "the save went through";
    } catch (const excel::Error& e) {
        EXPECT_EQ(e.code(), excel::ErrorCode::CannotSave);
        EXPECT_NE(std::string(e.what()).find("Locked.xlsx"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(wb->saved());
    EXPECT_EQ(std::filesystem::file_size(path), before);
    // The refused save must not have made the file writable either.
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0444));
}

TEST_F(WorkbookFileTest, ASaveKeepsTheModeAndClearsWhatKilledSavesLeft) {
    std::string path = savedBook("Kept.xlsx");
    // An unusual mode, so that a new file created with default permissions would be noticed.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    // A save killed before its rename, by a process that is gone, and one still running.
    const std::string orphan = path + ".tmp999999999-1";
    // The number after .tmp is a process id. The parent of the test is a process that is still
    // running, while 999999999 is above the highest id Linux gives out.
    const std::string running = path + ".tmp" + std::to_string(::getppid()) + "-2";
    for (const auto& leftover : {orphan, running}) std::ofstream(leftover) << "half";
    auto wb = app->workbooks()->open(path);
    wb->worksheets()->item(1)->range("A1")->setValue(7.0);
    wb->save();
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    // Only the file whose process is gone may be removed; the other could belong to a save in
    // progress.
    EXPECT_FALSE(std::filesystem::exists(orphan));
    EXPECT_TRUE(std::filesystem::exists(running));
}

TEST_F(WorkbookFileTest, ASavePathThatNamesAFolderSaysSo) {
    auto wb = app->workbooks()->add();
    try {
        // With the slash at the end there is no file name left, and the message must repeat the
        // path as it was given.
        wb->saveAs(folder_.string() + "/");
        ADD_FAILURE() << "the save went through";
    } catch (const excel::Error& e) {
        EXPECT_NE(std::string(e.what()).find(folder_.string() + "/: the path names a folder"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
