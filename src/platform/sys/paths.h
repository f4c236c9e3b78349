#pragma once

#include <string>
#include <string_view>

namespace sys {

// The platform's path separator; the Parts' "\" in paths.
inline constexpr char pathSeparator = '/';

// $XDG_DATA_HOME when set and absolute, else $HOME/.local/share; no trailing separator.
// Empty when neither variable gives a folder.
std::string xdgDataHome();

// The part after the last separator (the whole path when it has none).
std::string fileNamePart(std::string_view path);
// The part up to and including the last separator (empty when it has none).
std::string folderPart(std::string_view path);

// Creates one folder level; true when the folder exists afterwards.
bool createDirectory(const std::string& path);
// True for an existing regular file.
bool fileExists(const std::string& path);
bool directoryExists(const std::string& path);
// True when the file is gone afterwards.
bool removeFile(const std::string& path);

}  // namespace sys
