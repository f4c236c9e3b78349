/*
 * Finds the user's data folder, splits paths and wraps basic file system calls. The wrappers use
 * the error_code overloads, so a file system error shows as false and not as an exception. Those
 * that change something judge success by the state found afterwards, so a folder that was already
 * there counts as created.
 */
#include "platform/sys/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sys {

namespace {

// Stops at one character so that "/" stays the root and does not become empty.
std::string withoutTrailingSeparators(std::string folder) {
    while (folder.size() > 1 && folder.back() == pathSeparator) folder.pop_back();
    return folder;
}

}  // namespace

std::string xdgDataHome() {
    // The XDG rules ignore a relative $XDG_DATA_HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == pathSeparator)
        return withoutTrailingSeparators(data);
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        std::string folder = withoutTrailingSeparators(home);
        // With $HOME as "/", dropping the root here gives "/.local/share" and not
        // "//.local/share".
        if (folder.size() == 1 && folder[0] == pathSeparator) folder.clear();
        return folder + pathSeparator + ".local" + pathSeparator + "share";
    }
    return {};
}

std::string fileNamePart(std::string_view path) {
    const auto pos = path.rfind(pathSeparator);
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

// Together with fileNamePart() it gives back the whole path: "a/b.txt" is "a/" and "b.txt".
std::string folderPart(std::string_view path) {
    const auto pos = path.rfind(pathSeparator);
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

bool createDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directory(path, error);
    return std::filesystem::is_directory(path, error);
}

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool directoryExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool removeFile(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    // symlink_status does not follow links, so a link left in place counts as present even when
    // its target is gone.
    const auto status = std::filesystem::symlink_status(path, error);
    return status.type() == std::filesystem::file_type::not_found;
}

}  // namespace sys
