#include "store/options_store.h"

#include <gtest/gtest.h>

#include "platform/sys/scripted_desktop.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::readAll;
using testing_support::TempFolder;
using testing_support::writeAll;

struct OptionsFixture : ::testing::Test {
    TempFolder folder;
    sys::ScriptedDesktop desktop;
    OptionsStore options{desktop};

    void readFrom(const std::string& bytes, OptionsStore& store) {
        writeAll(folder.file("Settings.dat"), bytes);
        store.setFile(folder.file("Settings.dat"));
        store.loadDefaults();
        store.readOptions();
    }
    void readFrom(const std::string& bytes) { readFrom(bytes, options); }
};

TEST_F(OptionsFixture, WritesEveryKeyInAscendingOrderWithCrLf) {
    options.setFile(folder.file("Settings.dat"));
    options.loadDefaults();
    options.option(-5) = -7;
    options.writeOptions();
    std::string text = readAll(folder.file("Settings.dat"));
    EXPECT_EQ(text.substr(0, 20), "-5=-7\r\n8001=0\r\n9001=");
    EXPECT_EQ(text.substr(text.size() - 9), "29766=1\r\n");
    EXPECT_TRUE(desktop.boxes().empty());
}

TEST_F(OptionsFixture, ReadingAMissingKeyInsertsZero) {
    EXPECT_EQ(options.entries().count(9011), 0u);
    EXPECT_EQ(options.option(9011), 0);
    EXPECT_EQ(options.entries().count(9011), 1u);
}

// Each file overlays the defaults; the expectations are (key, value) pairs.
TEST_F(OptionsFixture, ReadsLinesAsTheFileFormatDefines) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::pair<int, int>> expected;
    };
    const std::vector<Case> cases = {
        {"empty file keeps defaults", "", {{9001, 1}, {9005, 100}}},
        {"crlf lines", "9001=0\r\n9005=250\r\n", {{9001, 0}, {9005, 250}}},
        {"lf-only lines", "9001=7\n9005=3\n", {{9001, 7}, {9005, 3}}},
        {"last duplicate wins", "9004=1\r\n9004=3\r\n", {{9004, 3}}},
        {"unknown key kept", "12345=6\r\n", {{12345, 6}}},
        {"no equals sign skipped", "garbage\r\n9001=0\r\n", {{9001, 0}}},
        {"non-numbers become zero", "abc=xyz\r\n", {{0, 0}}},
        {"trailing text ignored", " 9003 = 1junk\r\n", {{9003, 1}}},
        {"negative values", "8001=-1\r\n", {{8001, -1}}},
        {"last line without newline", "9008=4", {{9008, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsStore store(desktop);
        readFrom(c.bytes, store);
        for (auto [key, value] : c.expected) EXPECT_EQ(store.option(key), value) << "key " << key;
    }
    EXPECT_TRUE(desktop.boxes().empty());
}

TEST_F(OptionsFixture, LongLinesArriveInPiecesEachReadAsALine) {
    // 359 characters fill the buffer: the rest of the line is read as a line of its own.
    readFrom("9005=5" + std::string(359 - 6, 'x') + "9001=0\r\n9004=2\r\n");
    EXPECT_EQ(options.option(9005), 5);
    EXPECT_EQ(options.option(9001), 0);
    EXPECT_EQ(options.option(9004), 2);

    std::string longValue = "9003=" + std::string(1000, '9') + "\r\n9004=1\r\n";
    readFrom(longValue);
    EXPECT_EQ(options.option(9004), 1);
}

TEST_F(OptionsFixture, UnreadableAndUnwritableFilesTellTheUser) {
    options.setFile(folder.file("missing/Settings.dat"));
    options.loadDefaults();
    options.option(9001) = 0;
    options.readOptions();
    options.writeOptions();
    ASSERT_EQ(desktop.boxes().size(), 2u);
    EXPECT_EQ(desktop.boxes()[0].text, "fileOptions could not be found.");
    EXPECT_EQ(desktop.boxes()[1].text, "Could not write options file.");
    for (const auto& box : desktop.boxes()) EXPECT_EQ(box.caption, "Vellumax Error");
    EXPECT_EQ(options.option(9001), 0) << "the in-memory values stay in effect";
}

}  // namespace
}  // namespace vellumax
