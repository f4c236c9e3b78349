// vellumax-run: plays a scenario script against the add-in and the engine.
#include <filesystem>
#include <iostream>

#include "driver/runner.h"
#include "driver/start_arguments.h"

namespace {

// Printed to cerr after a usage error and to cout for --help.
constexpr const char* kUsage =
    "usage: vellumax-run [--data-dir DIR] [--version TEXT] [--now \"YYYY-MM-DD HH:MM:SS\"] "
    "[--automation] [--update-url URL] SCRIPT\n";

// Returns 2, the same status main gives for a script that fails. The text goes to cerr, so cout
// carries just the script's output or the requested help.
int usageError(const std::string& reason) {
    std::cerr << "error: " << reason << '\n' << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    driver::RunnerOptions options;
    std::error_code ec;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--data-dir" || arg == "--version" || arg == "--now" || arg == "--update-url") {
            if (i + 1 >= argc) return usageError(arg + " needs a value");
            // The next argument is taken as the value whatever it looks like: "--now --help"
            // stores "--help" as the time. A repeated option overwrites the earlier value.
            std::string text = argv[++i];
            (arg == "--data-dir"  ? options.dataDir
             : arg == "--version" ? options.version
             : arg == "--now"     ? options.now
                                  : options.updateUrl) = text;
        } else if (arg == "--automation") {
            options.automation = true;
        } else if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (arg.starts_with("--") || !scriptPath.empty()) {
            return usageError("unexpected argument \"" + arg + "\"");
        } else {
            scriptPath = arg;
        }
    }
    if (scriptPath.empty()) return usageError("a script is missing");
    std::string script;
    try {
        script = driver::readScriptFile(scriptPath);
    } catch (const driver::ScriptError& error) {
        return usageError(error.what());
    }
    // Runs before a Runner exists, so a bad option starts no host. The --now text is left to the
    // Runner's constructor, whose ScriptError also ends in status 2.
    if (std::string problem =
            driver::hostOptionsProblem(options.dataDir, options.version, options.updateUrl);
        !problem.empty())
        return usageError(problem);

    try {
        driver::Runner runner(options, std::cout);
        // Relative paths in the script start from the script's own folder, not the working
        // directory: "a/b.txt" run in /home gives "/home/a".
        runner.run(script, std::filesystem::absolute(scriptPath, ec).parent_path().string());
        runner.finish();
    } catch (const driver::ScriptError& error) {
        // Flushed first, so that output of the lines already played comes before the error when
        // both streams go to one place.
        std::cout.flush();
        std::cerr << "error: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
