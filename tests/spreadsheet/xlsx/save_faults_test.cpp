// Saving a workbook under a failing disk: every operation of the save fails
// in turn, once or from then on; the file on disk is always the old workbook
// or the new one, no temporary is left, the failure is reported, and the
// workbook in memory stays as it was, ready to be saved again.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/excel/error.h"
#include "platform/excel/excel.h"
#include "platform/sys/files.h"
#include "spreadsheet/application.h"

namespace {

struct FaultsReset {
    ~FaultsReset() { sys::injectFileFaults(nullptr); }
};

TEST(SaveFaults, EveryFailedSaveLeavesTheOldWorkbookAndAWorkingOne) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("vx_save_faults_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    int walked = 0;
    for (int error : {EIO, ENOSPC, EACCES}) {
        for (bool fromThenOn : {false, true}) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            const std::string path = (folder / "Book.xlsx").string();
            auto app = spreadsheet::Application::create();
            auto wb = app->workbooks()->add();
            auto cell = wb->worksheets()->item(1)->range("A1");
            cell->setValue(1.0);
            wb->saveAs(path);
            cell->setValue(2.0);
            for (int n = 1;; ++n, ++walked) {
                FaultsReset reset;
                sys::FileFaults faults{n, fromThenOn, error, 0};
                sys::injectFileFaults(&faults);
                bool saved = true;
                try {
                    wb->save();
                } catch (const excel::Error& e) {
                    saved = false;
                    EXPECT_EQ(e.code(), excel::ErrorCode::CannotSave);
                    EXPECT_NE(std::string(e.what()).find("Book.xlsx"), std::string::npos);
                    EXPECT_NE(std::string(e.what()).find(std::strerror(error)), std::string::npos)
                        << e.what();
                }
                sys::injectFileFaults(nullptr);
                EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                                        std::filesystem::directory_iterator()),
                          1)
                    << "a temporary is left after fault " << n;
                auto reader = spreadsheet::Application::create();
                auto onDisk = reader->workbooks()->open(path)->worksheets()->item(1)->range("A1");
                if (saved) {
                    EXPECT_GT(n, faults.operations);
                    EXPECT_EQ(onDisk->value(), excel::Variant(2.0));
                    EXPECT_TRUE(wb->saved());
                    break;
                }
                EXPECT_EQ(onDisk->value(), excel::Variant(1.0)) << "fault at operation " << n;
                EXPECT_FALSE(wb->saved());
                EXPECT_EQ(cell->value(), excel::Variant(2.0));
            }
        }
    }
    std::filesystem::remove_all(folder);
    RecordProperty("faultPoints", walked);
}

}  // namespace
