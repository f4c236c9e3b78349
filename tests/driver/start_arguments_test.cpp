/*
 * Checks what is refused before a host starts: options with bad values, scripts that cannot be
 * read, and whole command lines. The first tests call the checking functions directly, where an
 * empty string means the options are fine and a ScriptError carries the reason for an unreadable
 * script. The last one starts the real programs and looks at their exit status and the beginning
 * of their output.
 */
#include "driver/start_arguments.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "driver/script_reader.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace driver {
namespace {

using testing_support::TempFolder;
using testing_support::writeAll;

TEST(StartArguments, NameTheOptionAndWhatIsWrongWithIt) {
    TempFolder folder;
    writeAll(folder.file("plain.txt"), "x");
    const std::string file = folder.file("plain.txt");
    struct Case {
        std::optional<std::string> dataDir, version, updateUrl;
        std::string problem;
    };
    // The first two cases are accepted: a version needs no fraction, and the address scheme may be
    // in capitals. "12." is refused because no digit follows the point. The path below plain.txt
    // cannot be made, since its parent is a file, and the system's own reason is passed on.
    const Case cases[] = {
        {folder.path(), "12.0", "http://127.0.0.1/latestVersion.txt", ""},
        {std::nullopt, "11", "HTTPS://host/latestVersion.txt", ""},
        {file, std::nullopt, std::nullopt, "--data-dir \"" + file + "\" is not a folder"},
        {file + "/below", std::nullopt, std::nullopt,
         "--data-dir \"" + file + "/below\": the folder cannot be made (Not a directory)"},
        {std::nullopt, "abc", std::nullopt,
         "--version \"abc\" is not a version number such as 12.0 or 11.0"},
        {std::nullopt, "12.", std::nullopt,
         "--version \"12.\" is not a version number such as 12.0 or 11.0"},
        {std::nullopt, std::nullopt, "file:///etc/passwd",
         "--update-url \"file:///etc/passwd\" is not an http or https address"},
    };
    // Each refused case has one bad option and leaves the others unset, so the message can only be
    // about that one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        EXPECT_EQ(hostOptionsProblem(c.dataDir, c.version, c.updateUrl), c.problem);
    }
}

TEST(StartArguments, MakeAMissingDataFolder) {
    TempFolder folder;
    // Neither "new" nor "data" exists yet, so both levels have to be made.
    const std::string data = folder.file("new/data");
    EXPECT_EQ(hostOptionsProblem(data, std::nullopt, std::nullopt), "");
    EXPECT_TRUE(std::filesystem::is_directory(data));
}

TEST(StartArguments, AScriptThatCannotBeReadSaysWhy) {
    TempFolder folder;
    writeAll(folder.file("tour.vmx"), "new\n");
    EXPECT_EQ(readScriptFile(folder.file("tour.vmx")), "new\n");
    const std::pair<std::string, std::string> cases[] = {
        {folder.file("missing.vmx"), "No such file or directory"},
        {folder.path(), "it is a folder"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            readScriptFile(path);
            ADD_FAILURE() << path << " was read";
        } catch (const ScriptError& error) {
            // There is no line number in this message, because the script fails before any line of
            // it is run.
            EXPECT_EQ(error.what(), "cannot read \"" + path + "\": " + reason);
        }
    }
}

// The programs as a newcomer first calls them: --help is the usage line and success, a bad
// argument the reason over it and status 2.
TEST(StartArguments, HelpIsTheUsageLineAndBadArgumentsAreRefused) {
    TempFolder config;
    using testing_support::runProgram;
    using testing_support::shellQuoted;
    for (const std::string program : {VELLUMAX_RUNNER, VELLUMAX_REGISTER_TOOL}) {
        SCOPED_TRACE(program);
        const auto help = runProgram(config.path(), shellQuoted(program) + " --help");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.output.rfind("usage: ", 0), 0u) << help.output;
    }
    // The folder stands where the script file belongs, so the reason is the one readScriptFile
    // gives for a folder.
    const auto folder =
        runProgram(config.path(), shellQuoted(VELLUMAX_RUNNER) + " " + shellQuoted(config.path()));
    EXPECT_EQ(folder.status, 2);
    // Matching at position 0 fixes the order: the reason first, the usage line right after it.
    EXPECT_EQ(folder.output.rfind("error: cannot read \"" + config.path() +
                                      "\": it is a folder\n"
                                      "usage: ",
                                  0),
              0u)
        << folder.output;
}

}  // namespace
}  // namespace driver
