#pragma once

#include <optional>
#include <string>

namespace driver {

// The first problem with the options both hosts take, naming the option and its value; empty
// when there is none. The data folder must be a folder (one that does not exist yet is made
// here), the version numbers separated by dots ("12.0", "11"), the update address http or https.
std::string hostOptionsProblem(const std::optional<std::string>& dataDir,
                               const std::optional<std::string>& version,
                               const std::optional<std::string>& updateUrl);

// Reads a script whole; throws ScriptError naming the file and what keeps it from being read.
std::string readScriptFile(const std::string& path);

}  // namespace driver
