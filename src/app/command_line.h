#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// vellumax [--version TEXT] [--data-dir DIR] [--script FILE] [--screenshot FILE.png]
//          [--update-url URL] [WORKBOOK...]
struct CommandLine {
    std::optional<std::string> version;
    std::optional<std::string> dataDir;
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    std::optional<std::string> updateUrl;
    std::vector<std::string> workbooks;
    bool help = false;  // --help: the usage line, and nothing else
};

inline constexpr const char* usage =
    "usage: vellumax [--version TEXT] [--data-dir DIR] [--script FILE] [--screenshot FILE.png] "
    "[--update-url URL] [WORKBOOK...]\n";

// Throws std::invalid_argument with the reason for a bad argument.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace app
