// vellumax-run as a whole process: it connects only the add-in that the registry names.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using testing_support::readAll;
using testing_support::runProgram;
using testing_support::shellQuoted;
using testing_support::TempFolder;
using testing_support::writeAll;

// Both folders outlive the single processes started on them, so a registration made in one call is
// found by the next run, and so is the data an earlier run left.
struct Host {
    TempFolder config, data;

    // Overwrites the same script.vmx, so each run carries out just the script given to it.
    testing_support::ProgramRun run(const std::string& script) {
        writeAll(data.file("script.vmx"), script);
        return runProgram(config.path(), shellQuoted(VELLUMAX_RUNNER) + " --data-dir " +
                                             shellQuoted(data.path()) + " " +
                                             shellQuoted(data.file("script.vmx")));
    }
    // The flags are joined to the program's name as they stand, so they must be empty or begin
    // with a space, as " -u" does.
    int registerTool(const std::string& flags) {
        return runProgram(config.path(), shellQuoted(VELLUMAX_REGISTER_TOOL) + flags + " " +
                                             shellQuoted(VELLUMAX_ADDIN_LIBRARY))
            .status;
    }
};

constexpr const char* kNoAddin = "warning: no add-in is loaded; the application runs without one";

TEST(RegisteredHost, RunsWithoutTheAddinUntilItIsRegisteredAndAgainAfterward) {
    Host host;
    auto bare = host.run("new\ndump excel\n");
    EXPECT_EQ(bare.status, 0) << bare.output;
    EXPECT_NE(bare.output.find(kNoAddin), std::string::npos) << bare.output;
    EXPECT_NE(bare.output.find("workbook \"Book1\""), std::string::npos) << bare.output;
    // The tree belongs to the add-in, so without one the script fails at its first line and the
    // process ends with 2, while the plain run above ended with 0.
    auto paneless = host.run("dump tree\n");
    EXPECT_EQ(paneless.status, 2);
    EXPECT_NE(paneless.output.find("error: line 1: no add-in is loaded"), std::string::npos)
        << paneless.output;

    ASSERT_EQ(host.registerTool(""), 0);
    auto loaded = host.run("new\ntab Sheets\ndump tree\n");
    EXPECT_EQ(loaded.status, 0) << loaded.output;
    // rfind from position 0 can match only at the very start, so this also shows that no warning
    // was printed before the tree.
    EXPECT_EQ(loaded.output.rfind("tree Sheets\n\"Book1\" =0 expanded\n", 0), 0u) << loaded.output;

    ASSERT_EQ(host.registerTool(" -u"), 0);
    auto unregistered = host.run("new\n");
    EXPECT_NE(unregistered.output.find(kNoAddin), std::string::npos) << unregistered.output;
    // The add-in's data stays where it was.
    EXPECT_NE(readAll(host.data.path() + "/VellumaxExcel/Settings.dat").find("9004=1\r\n"),
              std::string::npos);
}

TEST(RegisteredHost, SaysWhyARegisteredAddinDoesNotLoad) {
    Host host;
    ASSERT_EQ(host.registerTool(""), 0);
    // Only load behaviour 3 loads an add-in at start-up.
    const std::string registered = readAll(host.config.path() + "/vellumax/registry.txt");
    std::string notAtStartup = registered;
    // The text replaced is exactly ten characters long. If the registry did not hold it, find
    // would give npos and replace would throw, so the test cannot pass by changing nothing.
    notAtStartup.replace(notAtStartup.find("= number 3"), 10, "= number 2");
    writeAll(host.config.path() + "/vellumax/registry.txt", notAtStartup);
    auto skipped = host.run("new\n");
    EXPECT_NE(skipped.output.find(kNoAddin), std::string::npos) << skipped.output;
    // An add-in left out by its load behaviour gets the general warning but no "not loaded" line,
    // which is kept for a load that was tried and failed.
    EXPECT_EQ(skipped.output.find("not loaded"), std::string::npos) << skipped.output;
    // Load behaviour 3 comes back first, or the add-in would be skipped before its library is
    // looked for.
    writeAll(host.config.path() + "/vellumax/registry.txt", registered);

    // The class names a library that is no server.
    std::string registry = readAll(host.config.path() + "/vellumax/registry.txt");
    const std::string library = VELLUMAX_ADDIN_LIBRARY;
    // Replaces each mention of the library. The loop ends because the new path does not contain
    // the old one.
    for (auto at = registry.find(library); at != std::string::npos; at = registry.find(library))
        registry.replace(at, library.size(), host.data.file("missing.so"));
    writeAll(host.config.path() + "/vellumax/registry.txt", registry);
    auto missing = host.run("new\n");
    EXPECT_NE(missing.output.find("warning: add-in not loaded: VellumaxExcelP.App: cannot load \"" +
                                  host.data.file("missing.so") + "\""),
              std::string::npos)
        << missing.output;
    EXPECT_NE(missing.output.find(kNoAddin), std::string::npos) << missing.output;

    writeAll(host.config.path() + "/vellumax/registry.txt", "key \"machine\\\\K\"\r\n  junk\r\n");
    auto unreadable = host.run("new\n");
    EXPECT_EQ(unreadable.status, 0);
    EXPECT_NE(unreadable.output.find(
                  "registry.txt: line 2: the value's name is no complete quoted string"),
              std::string::npos)
        << unreadable.output;
}

}  // namespace
