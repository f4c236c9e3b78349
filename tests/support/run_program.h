#pragma once

#include <string>

namespace testing_support {

// What a program printed (standard output and error together) and its exit status (-1 when it
// did not exit normally).
struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs a shell command line with XDG_CONFIG_HOME set to configHome.
ProgramRun runProgram(const std::string& configHome, const std::string& commandLine);

// The text single-quoted for the shell.
std::string shellQuoted(const std::string& text);

}  // namespace testing_support
