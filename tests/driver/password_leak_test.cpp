// A run that protects sheets with a password, answers the application's
// password prompt with it, saves, dumps every state and shuts down leaves the
// password nowhere: not in the data files, the saved workbook's parts or
// anything the runner printed.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "spreadsheet/xlsx/zip_archive.h"
#include "support/runner_fixture.h"

namespace {

using testing_support::readAll;
using testing_support::RunnerFixture;

TEST(PasswordLeak, ARunKeepsThePasswordOutOfEveryFileAndDump) {
    const std::string password = "Hunter2-\xCE\xA9-secret";
    RunnerFixture f;
    std::string printed = f.run("new\ntab Sheets\npassword \"" + password + "\"\n");
    auto wb = f.runner().application().workbook("Book1");
    excel::ProtectArgs args;
    args.password = password;
    wb->worksheet(1)->protect(args);
    wb->worksheet(1)->unprotect(std::nullopt);  // the prompt takes the queued password
    wb->worksheet(2)->protect(args);
    const std::string book = f.data().path() + "/Guarded.xlsx";
    printed += f.run("save Book1 \"" + book +
                     "\"\ndump excel\ndump tree Sheets all\n"
                     "dump messages\ndump dialogs\ndump options\nshutdown\n"
                     "dump file fileSessions.dat\ndump file fileHistory.dat\n"
                     "dump file fileHistoryComplete.dat\ndump file Settings.dat\n");
    EXPECT_EQ(printed.find(password), std::string::npos) << printed;

    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(f.data().path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string bytes = readAll(entry.path().string());
        EXPECT_EQ(bytes.find(password), std::string::npos) << entry.path();
        if (entry.path().extension() != ".xlsx") continue;
        spreadsheet::xlsx::ZipReader zip(bytes, entry.path().string());
        for (const auto& part : zip.names())
            EXPECT_EQ(zip.read(part).find(password), std::string::npos) << part;
    }
    EXPECT_GE(files, 4);  // the workbook and the data files
}

}  // namespace
