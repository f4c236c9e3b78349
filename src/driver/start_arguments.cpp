/*
 * Checks the host's start options and reads the script file. The checks return a message, or an
 * empty text when the value will do, and hostOptionsProblem() stops at the first message;
 * readScriptFile() throws ScriptError instead.
 */
#include "driver/start_arguments.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "driver/script_reader.h"
#include "platform/sys/text.h"

namespace driver {
namespace {

// A missing folder is created here, parents included, so the check changes the disk.
std::string dataFolderProblem(const std::string& path) {
    const std::string named = "--data-dir \"" + path + "\"";
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return std::filesystem::is_directory(path, ec) ? std::string() : named + " is not a folder";
    // A false result alone is no failure, as it also means that nothing had to be created; only
    // the error code tells.
    if (!std::filesystem::create_directories(path, ec) && ec)
        return named + ": the folder cannot be made (" + ec.message() + ")";
    return {};
}

std::string versionProblem(const std::string& text) {
    // The whole text must match: "12" and "12.0" pass, "12." and "v12" do not.
    static const std::regex version("[0-9]+(\\.[0-9]+)*");
    if (std::regex_match(text, version)) return {};
    return "--version \"" + text + "\" is not a version number such as 12.0 or 11.0";
}

std::string updateAddressProblem(const std::string& address) {
    // Compared in lower case, so a scheme in capitals passes; the message shows the address as
    // typed.
    const std::string lower = sys::toLowerCase(address);
    if (lower.starts_with("http://") || lower.starts_with("https://")) return {};
    return "--update-url \"" + address + "\" is not an http or https address";
}

}  // namespace

std::string hostOptionsProblem(const std::optional<std::string>& dataDir,
                               const std::optional<std::string>& version,
                               const std::optional<std::string>& updateUrl) {
    if (dataDir)
        if (std::string problem = dataFolderProblem(*dataDir); !problem.empty()) return problem;
    if (version)
        if (std::string problem = versionProblem(*version); !problem.empty()) return problem;
    return updateUrl ? updateAddressProblem(*updateUrl) : std::string();
}

std::string readScriptFile(const std::string& path) {
    const std::string named = "cannot read \"" + path + "\": ";
    std::error_code ec;
    // Asked first, because on Linux a folder can be opened as a file and would fail only when
    // read.
    if (std::filesystem::is_directory(path, ec)) throw ScriptError(named + "it is a folder");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ScriptError(named + std::strerror(errno));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace driver
