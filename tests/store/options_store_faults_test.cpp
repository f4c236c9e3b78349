// Settings.dat under a failing disk: every operation of a write fails in
// turn, once or from then on, and the file on disk is always the old one or
// the new one, never a mix, with no temporary left beside it.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/sys/files.h"
#include "platform/sys/scripted_desktop.h"
#include "store/options_store.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::readAll;
using testing_support::TempFolder;

// The names in the folder.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename());
    return names;
}

struct FaultsReset {
    ~FaultsReset() { sys::injectFileFaults(nullptr); }
};

TEST(OptionsStoreFaults, EveryFailedWriteLeavesTheOldFileAndSaysSo) {
    for (int error : {EIO, ENOSPC, EACCES}) {
        for (bool fromThenOn : {false, true}) {
            TempFolder folder;
            sys::ScriptedDesktop desktop;
            OptionsStore options(desktop);
            options.setFile(folder.file("Settings.dat"));
            options.option(9004) = 1;
            options.writeOptions();
            const std::string old = readAll(folder.file("Settings.dat"));
            options.option(9004) = 2;
            for (int n = 1;; ++n) {
                FaultsReset reset;
                const std::size_t shown = desktop.boxes().size();
                sys::FileFaults faults{n, fromThenOn, error, 0};
                sys::injectFileFaults(&faults);
                options.writeOptions();
                sys::injectFileFaults(nullptr);
                const std::string now = readAll(folder.file("Settings.dat"));
                EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"Settings.dat"}) << n;
                if (faults.operations < n) {  // the fault came after the last operation
                    EXPECT_NE(now.find("9004=2\r\n"), std::string::npos);
                    EXPECT_EQ(desktop.boxes().size(), shown) << n;
                    break;
                }
                EXPECT_EQ(now, old) << "fault at operation " << n;
                ASSERT_EQ(desktop.boxes().size(), shown + 1) << n;
                EXPECT_EQ(desktop.boxes().back().text, "Could not write options file.");
                // The map in memory is untouched by the failure.
                EXPECT_EQ(options.option(9004), 2);
            }
        }
    }
}

}  // namespace
}  // namespace vellumax
