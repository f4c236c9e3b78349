/*
 * Checks the splitting of paths, the choice of the XDG data folder and the creation of
 * directories. The environment tests change process-wide variables, so ScopedEnv puts each one
 * back when its block ends.
 */
#include "platform/sys/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace sys {
namespace {

TEST(Paths, FileAndFolderParts) {
    struct Case {
        const char* path;
        const char* file;
        const char* folder;
    };
    // The folder part keeps its trailing slash, so folder plus file gives the original path again
    // in each case.
    const Case cases[] = {
        {"/home/u/Book1.xlsx", "Book1.xlsx", "/home/u/"},
        {"Book1.xlsx", "Book1.xlsx", ""},
        {"/home/u/", "", "/home/u/"},
        {"/", "", "/"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileNamePart(c.path), c.file) << c.path;
        EXPECT_EQ(folderPart(c.path), c.folder) << c.path;
    }
}

// Sets an environment variable for one scope and restores it.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied because setenv may invalidate the
    // pointer getenv returned; the name is kept only as a pointer and must outlive the object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was not set, which differs from being set to "".
    std::optional<std::string> old_;
};

TEST(Paths, XdgDataHome) {
    ScopedEnv home("HOME", "/home/u");
    {
        // The trailing slash is dropped, so callers can append "/name".
        ScopedEnv data("XDG_DATA_HOME", "/data/share/");
        EXPECT_EQ(xdgDataHome(), "/data/share");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(xdgDataHome(), "/home/u/.local/share");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "relative/share");  // ignored, as the XDG rules say
        EXPECT_EQ(xdgDataHome(), "/home/u/.local/share");
    }
}

TEST(Paths, CreateDirectoryOneLevel) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("vellumax-sys-paths-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const std::string folder = root.string();
    // Fails because the parent does not exist: only the last step of a path is created.
    EXPECT_FALSE(createDirectory(folder + "/a/b"));
    EXPECT_TRUE(createDirectory(folder));
    EXPECT_TRUE(createDirectory(folder));  // existing is fine
    EXPECT_TRUE(directoryExists(folder));
    EXPECT_FALSE(fileExists(folder));
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace sys
