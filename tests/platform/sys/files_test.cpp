/*
 * Exercises file reading and writing against a real temporary folder. Most tests put bytes on disk
 * with writeFileAtomically and look at them again through readFile, LineReader or a folder
 * listing. The listing matters as much as the contents, since a leftover temporary file shows up
 * only there.
 */
#include "platform/sys/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/paths.h"

namespace sys {
namespace {

// A fresh folder per test, removed afterwards.
class FilesTest : public ::testing::Test {
protected:
    // The process id and test name keep tests that run in parallel out of each other's folder.
    // Removing it first clears what a crashed run with the same id may have left.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("vellumax-sys-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // The order of a directory listing is unspecified, so a test expecting more than one name has
    // to sort the result first.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder_))
            names.push_back(e.path().filename());
        return names;
    }
    // Every piece the reader returns with that buffer limit.
    std::vector<std::string> pieces(std::string_view disk, std::size_t maxChars) {
        EXPECT_TRUE(writeFileAtomically(path("in.dat"), disk));
        auto reader = LineReader::open(path("in.dat"));
        EXPECT_TRUE(reader);
        std::vector<std::string> out;
        // ASSERT_TRUE returns without a value and so cannot be used in a function returning a
        // vector; this check keeps a failed open from being dereferenced.
        if (!reader) return out;
        while (auto piece = reader->next(maxChars)) out.push_back(*piece);
        return out;
    }

    std::filesystem::path folder_;
};

using Lines = std::vector<std::string>;

TEST_F(FilesTest, LineReaderPieces) {
    struct Case {
        const char* disk;
        std::size_t maxChars;
        Lines expected;
    };
    // The limit counts UTF-8 characters, not bytes: with 2, a piece holds two é, which is four
    // bytes. The line end counts too, so "abc" at limit 3 leaves "\n" for the next piece. CR LF
    // becomes "\n", while a CR alone is ordinary text. A last line without an ending comes back
    // without one.
    const Case cases[] = {
        {"one\r\ntwo\r\n", 359, {"one\n", "two\n"}},
        {"one\ntwo\n", 359, {"one\n", "two\n"}},
        {"one\r\ntwo", 359, {"one\n", "two"}},
        {"abcdefgh\r\nxy\r\n", 3, {"abc", "def", "gh\n", "xy\n"}},
        {"abc\r\n", 3, {"abc", "\n"}},
        {"\r\n\r\n", 10, {"\n", "\n"}},
        {"a\rb\r\n", 10, {"a\rb\n"}},
        {"a\r", 10, {"a\r"}},
        {"", 10, {}},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\r\n", 2, {"\xC3\xA9\xC3\xA9", "\xC3\xA9\n"}},  // never splits é
        {"\xC3x", 1, {"\xC3", "x"}},  // broken sequence: bytes
    };
    for (const Case& c : cases) EXPECT_EQ(pieces(c.disk, c.maxChars), c.expected) << c.disk;
}

TEST_F(FilesTest, LineReaderOpenFails) {
    EXPECT_FALSE(LineReader::open(path("missing.dat")));
    // POSIX lets a folder be opened for reading, so success of the plain open call is not proof of
    // a readable file.
    EXPECT_FALSE(LineReader::open(folder_.string()));
}

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    const std::string target = path("Settings.dat");
    ASSERT_TRUE(writeFileAtomically(target, "old contents that are longer\r\n"));
    // The new text is shorter than the old, so overwriting in place without truncating would leave
    // a visible tail.
    ASSERT_TRUE(writeFileAtomically(target, "new\r\n"));
    EXPECT_EQ(readFile(target), "new\r\n");
    EXPECT_EQ(entries(), Lines{"Settings.dat"});
    ASSERT_TRUE(writeFileAtomically(target, ""));
    EXPECT_EQ(readFile(target), "");
}

TEST_F(FilesTest, AtomicWriteFailsCleanly) {
    ASSERT_TRUE(writeFileAtomically(path("plain"), "x"));
    // A missing folder, a file in place of a folder, and a folder in place of the file.
    EXPECT_FALSE(writeFileAtomically(path("missing/Settings.dat"), "data"));
    EXPECT_FALSE(writeFileAtomically(path("plain/Settings.dat"), "data"));
    ASSERT_TRUE(createDirectory(path("taken")));
    EXPECT_FALSE(writeFileAtomically(path("taken"), "data"));
    Lines names = entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Lines{"plain", "taken"}));
    // The failed write must not leave its temporary file inside the folder that was in the way
    // either.
    EXPECT_TRUE(std::filesystem::is_empty(path("taken")));
    EXPECT_EQ(readFile(path("plain")), "x");
}

TEST_F(FilesTest, AtomicFileStreamsKeepsTheModeAndSaysWhatFailed) {
    const std::string target = path("Book.xlsx");
    ASSERT_TRUE(writeFileAtomically(target, "old"));
    // A replacement file would normally get the default mode, so an unusual one shows that commit
    // carries the old mode over.
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    {
        AtomicFile file(target);
        EXPECT_TRUE(file.write("one "));
        EXPECT_TRUE(file.write("two"));
        EXPECT_EQ(readFile(target), "old");  // nothing changes before the commit
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(file.error(), "");
    }
    EXPECT_EQ(readFile(target), "one two");
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
    {
        // Goes out of scope without a commit: the half-written text is dropped, the target keeps
        // its contents and no temporary file remains.
        AtomicFile abandoned(target);
        EXPECT_TRUE(abandoned.write("half"));
    }
    EXPECT_EQ(entries(), Lines{"Book.xlsx"});
    EXPECT_EQ(readFile(target), "one two");

    // The constructor cannot return a failure, so a missing folder shows in write and commit, and
    // error still gives the system's reason after both.
    AtomicFile missing(path("missing/Book.xlsx"));
    EXPECT_FALSE(missing.write("x"));
    EXPECT_FALSE(missing.commit());
    EXPECT_EQ(missing.error(), "No such file or directory");
}

TEST_F(FilesTest, AppendCreatesThenAppends) {
    const std::string target = path("fileHistoryComplete.dat");
    ASSERT_TRUE(appendToFile(target, "a\r\n"));
    ASSERT_TRUE(appendToFile(target, "b\r\n"));
    EXPECT_EQ(readFile(target), "a\r\nb\r\n");
    // Append creates a missing file but not a missing folder.
    EXPECT_FALSE(appendToFile(path("missing/x.dat"), "a"));
}

TEST_F(FilesTest, ReadFileIsBounded) {
    ASSERT_TRUE(writeFileAtomically(path("fileInsert.dat"), "0123456789"));
    // The second argument caps the bytes read; a longer file is cut, not refused. A missing file
    // gives nullopt, which keeps it apart from an empty one.
    EXPECT_EQ(readFile(path("fileInsert.dat"), 4), "0123");
    EXPECT_EQ(readFile(path("missing.dat")), std::nullopt);
}

// Each "\n" gains a CR, blank lines included, and no ending is added after the last line.
TEST(Files, ToDiskText) { EXPECT_EQ(toDiskText("a\nb\n\nc"), "a\r\nb\r\n\r\nc"); }

}  // namespace
}  // namespace sys
