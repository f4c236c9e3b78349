/*
 * Checks the add-in's registration at two levels: directly on registry objects and files, and by
 * running the built registration tool on the built library. The direct tests write and remove keys
 * in an in-memory sys::Registry or pass a file path, while the tool tests look at exit status,
 * printed text and the registry file left in a temporary config folder. Both levels look up the
 * same add-in and class keys. Every test builds its own registry or folder, so the tests do not
 * depend on their order.
 */
#include "host/registration.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "platform/sys/registry.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::ProgramRun;
using testing_support::readAll;
using testing_support::runProgram;
using testing_support::shellQuoted;
using testing_support::TempFolder;
using testing_support::writeAll;

// The first part of a path, machine or classes, is a root without an entry of its own: the key
// list expected after unregistering starts at classes\CLSID, not at classes.
constexpr const char* kAddinKey = "machine\\Software\\Spreadsheet\\Addins\\VellumaxExcelP.App";
constexpr const char* kClassKey = "classes\\CLSID\\{D1B9D3A5-CD56-4E80-BEF7-850A5037DBBB}";

// Leaves the values out, so a comparison covers just which keys exist. The names come in the order
// of keys(), which an expected list has to follow.
std::vector<std::string> keyNames(const sys::Registry& registry) {
    std::vector<std::string> names;
    for (const auto& entry : registry.keys()) names.push_back(entry.first);
    return names;
}

TEST(Registration, WritesTheAddinKeyTheClassAndTheTypeLibrary) {
    sys::Registry registry;
    writeRegistration(registry, "/opt/vellumax/vellumax-addin.so");
    EXPECT_EQ(registry.stringValue(kAddinKey, "FriendlyName"), "VellumaxExcel");
    EXPECT_EQ(registry.stringValue(kAddinKey, "Description"), "VellumaxExcel");
    // LoadBehavior is a number, unlike the text values around it, so it is read with value() and
    // compared with a RegistryValue built from a 32-bit integer.
    EXPECT_EQ(*registry.value(kAddinKey, "LoadBehavior"), sys::RegistryValue(std::uint32_t{3}));
    EXPECT_EQ(registry.stringValue(std::string(kClassKey) + "\\InprocServer32", ""),
              "/opt/vellumax/vellumax-addin.so");
    EXPECT_EQ(registry.stringValue("classes\\VellumaxExcelP.App\\CurVer", ""),
              "VellumaxExcelP.App.1");
    EXPECT_TRUE(registry.keyExists(std::string(kClassKey) + "\\Programmable"));
    // The help folder is derived from the library path by cutting off the file name:
    // /opt/vellumax/vellumax-addin.so gives /opt/vellumax, without a slash at the end.
    EXPECT_EQ(registry.stringValue(
                  "classes\\TypeLib\\{C1204554-91C3-45F9-8A78-D4CD75E06BBB}\\1.0\\HELPDIR", ""),
              "/opt/vellumax");
}

TEST(Registration, RegisteringTwiceLeavesOneSetAndReplacesTheClassWhole) {
    sys::Registry once;
    writeRegistration(once, "/new/vellumax-addin.so");
    sys::Registry twice;
    writeRegistration(twice, "/old/vellumax-addin.so");
    // A stale subkey under the class goes with the class's replacement.
    twice.setValue(std::string(kClassKey) + "\\Stale", "", std::string("x"));
    // Replaces the old library path, and the next call repeats it unchanged. The result must equal
    // a registry written once, values included, so neither the old path nor a second set of keys
    // may remain.
    writeRegistration(twice, "/new/vellumax-addin.so");
    writeRegistration(twice, "/new/vellumax-addin.so");
    EXPECT_EQ(twice.keys(), once.keys());
}

TEST(Registration, UnregisteringRemovesOwnKeysOnlyAndNeedsNoRegistration) {
    sys::Registry registry;
    registry.setValue("classes\\CLSID\\{OTHER}", "", std::string("Another Class"));
    const auto before = registry.keys();
    removeRegistration(registry);
    // Removing what was not registered must not create parent keys on the way either.
    EXPECT_EQ(registry.keys(), before);

    writeRegistration(registry, "/opt/vellumax/vellumax-addin.so");
    removeRegistration(registry);
    // The parent keys made by registration, such as classes\Interface and the Addins key, stay
    // behind, because other programs may keep keys there. So the names are compared with a
    // written-out list and not with the state before.
    EXPECT_EQ(keyNames(registry),
              (std::vector<std::string>{"classes\\CLSID", "classes\\CLSID\\{OTHER}",
                                        "classes\\Interface", "classes\\TypeLib",
                                        "machine\\Software", "machine\\Software\\Spreadsheet",
                                        "machine\\Software\\Spreadsheet\\Addins"}));
}

TEST(Registration, AnUnreadableRegistryFailsAndStaysAsItWas) {
    TempFolder config;
    const std::string path = config.file("registry.txt");
    writeAll(path, "not a registry\r\n");
    EXPECT_EQ(registerServer(path, "/opt/a.so"), com::result::classRegistration);
    EXPECT_EQ(unregisterServer(path), com::result::classRegistration);
    // Neither failed call may save: writing a registry back over text that could not be parsed
    // would destroy that text.
    EXPECT_EQ(readAll(path), "not a registry\r\n");
    EXPECT_EQ(registerServer("", "/opt/a.so"), com::result::classRegistration);
}

// The registration tool on the built add-in library, with a config home of the test's own.
ProgramRun runTool(const TempFolder& config, const std::string& arguments) {
    // Quotes the tool's path but passes the arguments on as they are, so callers quote each path
    // themselves and can put -u in front of it.
    return runProgram(config.path(), shellQuoted(VELLUMAX_REGISTER_TOOL) + " " + arguments);
}

TEST(RegisterTool, RegistersTwiceAndUnregistersWithAndWithoutRegistration) {
    TempFolder config;
    const std::string library = shellQuoted(VELLUMAX_ADDIN_LIBRARY);
    const std::string registryFile = config.path() + "/vellumax/registry.txt";

    auto first = runTool(config, library);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("DllRegisterServer in \""), std::string::npos) << first.output;
    const std::string once = readAll(registryFile);
    auto second = runTool(config, library);
    EXPECT_EQ(second.status, 0) << second.output;
    // The whole file is compared as text, so a second registration may not even reorder or
    // reformat it.
    EXPECT_EQ(readAll(registryFile), once);
    const auto registry = sys::Registry::load(registryFile);
    EXPECT_EQ(registry.stringValue(std::string(kClassKey) + "\\InprocServer32", ""),
              VELLUMAX_ADDIN_LIBRARY);

    auto removed = runTool(config, "-u " + library);
    EXPECT_EQ(removed.status, 0) << removed.output;
    EXPECT_FALSE(sys::Registry::load(registryFile).keyExists(kAddinKey));

    // A second, empty config folder shows that -u ends with status 0 where nothing was registered
    // before.
    TempFolder fresh;
    auto without = runTool(fresh, "-u " + library);
    EXPECT_EQ(without.status, 0) << without.output;
    EXPECT_FALSE(sys::Registry::load(fresh.path() + "/vellumax/registry.txt").keyExists(kAddinKey));
}

TEST(RegisterTool, ReportsWhatFailed) {
    TempFolder config;
    std::filesystem::create_directories(config.path() + "/vellumax");
    writeAll(config.path() + "/vellumax/registry.txt",
             "key \"machine\\\\K\"\r\n  \"N\" = dword 1\r\n");
    auto broken = runTool(config, shellQuoted(VELLUMAX_ADDIN_LIBRARY));
    // The status tells the stage that failed: 3 when the library cannot be loaded, 4 when it lacks
    // the entry point, 5 when the entry point was called and returned an error.
    EXPECT_EQ(broken.status, 5);
    EXPECT_NE(broken.output.find("failed with 0x80040201: "), std::string::npos) << broken.output;
    EXPECT_NE(broken.output.find("line 2: unknown type \"dword\""), std::string::npos)
        << broken.output;

    // The broken registry file is still in place, yet the status is 3 and not 5, since loading the
    // library fails before the registry matters.
    auto missing = runTool(config, shellQuoted(config.path() + "/none.so"));
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.output.find("cannot load"), std::string::npos) << missing.output;
    // A library without the entry points: the platform library itself.
    auto notServer = runTool(config, shellQuoted(VELLUMAX_PLATFORM_LIBRARY));
    EXPECT_EQ(notServer.status, 4);
    EXPECT_NE(notServer.output.find("has no entry point DllRegisterServer"), std::string::npos)
        << notServer.output;
}

}  // namespace
}  // namespace vellumax
