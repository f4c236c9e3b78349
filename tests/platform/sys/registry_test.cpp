/*
 * Checks the registry, a tree of keys with string and number values kept in one text file. Tests
 * build a Registry in memory and save it, or write the text by hand and load it. Loading is
 * strict: a malformed line raises a RegistryError naming the file and line, while a failed save
 * returns false and fills in a message.
 */
#include "platform/sys/registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sys/files.h"

namespace sys {
namespace {

class RegistryTest : public ::testing::Test {
protected:
    // Only clears the folder and does not create it, so the saving test also shows that save makes
    // the missing folders.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("vellumax-registry-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path() const { return (folder_ / "config" / "registry.txt").string(); }
    // An ofstream does not create folders, so the config folder has to exist before the text is
    // written.
    void writeText(const std::string& text) {
        std::filesystem::create_directories(folder_ / "config");
        std::ofstream(path(), std::ios::binary) << text;
    }

    std::filesystem::path folder_;
};

TEST_F(RegistryTest, SavesAndLoadsKeysAndValuesOfBothTypes) {
    // A file that does not exist loads as an empty registry and is no error, which is the state
    // before a first save.
    EXPECT_TRUE(Registry::load(path()).keys().empty());
    Registry registry;
    registry.setValue("machine\\A\\B", "", std::string("default \"quoted\" \\ text\n"));
    // The largest value a number can hold; one more is refused on loading.
    registry.setValue("machine\\A\\B", "Count", std::uint32_t{4294967295u});
    registry.createKey("classes\\Empty");
    ASSERT_TRUE(registry.save(path(), nullptr));

    // Keys come out sorted by path, not in the order they were made. Setting a value in
    // machine\A\B also created machine\A, which gets its own line, while the roots get none.
    // Backslashes, quotes and line feeds are escaped, so each value stays on one line.
    EXPECT_EQ(*readFile(path()),
              "key \"classes\\\\Empty\"\r\n"
              "key \"machine\\\\A\"\r\n"
              "key \"machine\\\\A\\\\B\"\r\n"
              "  \"\" = string \"default \\\"quoted\\\" \\\\ text\\n\"\r\n"
              "  \"Count\" = number 4294967295\r\n");
    const auto loaded = Registry::load(path());
    EXPECT_EQ(loaded.keys(), registry.keys());
    // Gives the names of direct children only, without their path: B is absent under machine and
    // appears under machine\A.
    EXPECT_EQ(loaded.subkeys("machine"), std::vector<std::string>{"A"});
    EXPECT_EQ(loaded.subkeys("machine\\A"), std::vector<std::string>{"B"});
}

TEST_F(RegistryTest, ReadsLineFeedEndingsAndUnicodeEscapes) {
    writeText("key \"machine\\\\K\"\n  \"N\" = string \"caf\\u00e9\"\n");
    EXPECT_EQ(Registry::load(path()).stringValue("machine\\K", "N"), "caf\xC3\xA9");
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubtreeAndNoSibling) {
    Registry registry;
    registry.setValue("classes\\CLSID\\{1}\\InprocServer32", "", std::string("a.so"));
    // Its path begins with the same text as the deleted key, so a delete that compared plain
    // prefixes instead of whole steps would take it too.
    registry.setValue("classes\\CLSID\\{1}x", "", std::string("sibling"));
    EXPECT_TRUE(registry.deleteKey("classes\\CLSID\\{1}"));
    // Deleting a key that is already gone returns false.
    EXPECT_FALSE(registry.deleteKey("classes\\CLSID\\{1}"));
    EXPECT_FALSE(registry.keyExists("classes\\CLSID\\{1}\\InprocServer32"));
    EXPECT_TRUE(registry.keyExists("classes\\CLSID\\{1}x"));
    EXPECT_TRUE(registry.keyExists("classes\\CLSID"));
}

TEST_F(RegistryTest, RefusesMalformedFilesNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each case breaks one rule of the format. Some expect just part of the message. The last two
    // show that the final line needs an ending and that blank lines are not allowed.
    const Case cases[] = {
        {"  \"N\" = number 1\r\n", "line 1: a value before the first key"},
        {"key \"machine\\\\K\"\r\nvalue\r\n",
         "line 2: expected `key \"PATH\"` or an indented value"},
        {"key \"machine\\\\K\r\n", "line 1: the key's path is no complete quoted string"},
        {"key \"users\\\\K\"\r\n",
         "line 1: key \"users\\\\K\" does not start with classes\\ or machine\\"},
        {"key \"machine\"\r\n", "line 1: key \"machine\" is a root, not a key"},
        {"key \"machine\\\\\\\\K\"\r\n", "line 1: key \"machine\\\\\\\\K\" has an empty step"},
        {"key \"machine\\\\K\\\\\"\r\n", "has an empty step"},
        {"key \"machine\\\\K\"\r\nkey \"machine\\\\K\"\r\n",
         "line 2: key \"machine\\\\K\" appears twice"},
        {"key \"machine\\\\K\"\r\n  \"N\" = dword 1\r\n",
         "line 2: unknown type \"dword\" (string or number)"},
        {"key \"machine\\\\K\"\r\n  \"N\" = number 4294967296\r\n",
         "line 2: number \"4294967296\" is no whole number from 0 to 4294967295"},
        {"key \"machine\\\\K\"\r\n  \"N\" = number -1\r\n", "is no whole number"},
        {"key \"machine\\\\K\"\r\n  \"N\" = string \"a\" b\r\n",
         "line 2: unexpected text after the string"},
        {"key \"machine\\\\K\"\r\n  \"N\" = string \"a\"\r\n  \"N\" = number 2\r\n",
         "line 3: value \"N\" appears twice in key \"machine\\\\K\""},
        {"key \"machine\\\\K\"\r\n  \"N\": number 2\r\n",
         "line 2: expected \" = \" after the value's name"},
        {"key \"machine\\\\K\"", "line 1: the file ends mid-line"},
        {"key \"machine\\\\K\"\r\n\r\n", "line 2: expected"},
    };
    for (const auto& c : cases) {
        writeText(c.text);
        try {
            Registry::load(path());
            // Reached only when load did not throw, which would mean the malformed text was
            // accepted.
            ADD_FAILURE() << "read: " << c.text;
        } catch (const RegistryError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the file's path.
            EXPECT_EQ(message.rfind(path() + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.error), std::string::npos) << message;
        }
    }
}

TEST_F(RegistryTest, SavingReportsAFolderThatCannotBeWritten) {
    std::filesystem::create_directories(folder_);
    // A plain file takes the folder's name, so creating the folder fails whatever rights the user
    // has; removing write permission would not stop root.
    std::ofstream(folder_ / "config") << "a file where the folder should be";
    Registry registry;
    registry.createKey("machine\\K");
    std::string error;
    EXPECT_FALSE(registry.save(path(), &error));
    EXPECT_NE(error.find("config"), std::string::npos) << error;
}

TEST(RegistryFile, LiesInTheConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer. The pointer itself is later used
    // only to tell whether the variable was set.
    const std::string before = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/conf/", 1);
    // The trailing slash in the variable must not lead to a double slash in the path.
    EXPECT_EQ(registryFilePath(), "/tmp/conf/vellumax/registry.txt");
    // A relative folder is ignored, as the XDG rules say.
    ::setenv("XDG_CONFIG_HOME", "conf", 1);
    EXPECT_EQ(registryFilePath(),
              std::string(std::getenv("HOME")) + "/.config/vellumax/registry.txt");
    // An unset variable is removed again and not set to "". The checks above are EXPECT, which
    // carries on after a failure, so this restore still runs.
    if (saved)
        ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace sys
