/*
 * Runs a shell command through popen for tests and collects its merged output and exit status.
 */
#include "support/run_program.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testing_support {

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    // Single quotes cannot be escaped inside single quotes, so each one closes the string, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

ProgramRun runProgram(const std::string& configHome, const std::string& commandLine) {
    const std::string command =
        "XDG_CONFIG_HOME=" + shellQuoted(configHome) + " " + commandLine + " 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    // A failed popen returns the defaults: status -1 and empty output.
    if (!pipe) return run;
    std::array<char, 512> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testing_support
