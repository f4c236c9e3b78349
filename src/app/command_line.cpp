/*
 * Turns the argument list into a CommandLine in one pass from left to right, throwing at the first
 * argument it cannot accept. The list must not hold the program's own name, which would be taken
 * for a workbook.
 */
#include "app/command_line.h"

#include <stdexcept>

namespace app {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Points at the field that takes the option's value, or is null for arguments without one.
        // A repeated option overwrites the earlier value.
        std::optional<std::string>* valued = arg == "--version"      ? &line.version
                                             : arg == "--data-dir"   ? &line.dataDir
                                             : arg == "--script"     ? &line.script
                                             : arg == "--screenshot" ? &line.screenshot
                                             : arg == "--update-url" ? &line.updateUrl
                                                                     : nullptr;
        if (valued) {
            // The next argument is taken as it stands, even when it starts with dashes: "--script
            // --help" sets script to "--help" and leaves help false.
            if (i + 1 >= arguments.size()) throw std::invalid_argument(arg + " needs a value");
            *valued = arguments[++i];
        } else if (arg == "--help") {
            line.help = true;
        } else if (arg.starts_with("--")) {
            throw std::invalid_argument("unexpected argument \"" + arg + "\"");
        } else {
            line.workbooks.push_back(arg);
        }
    }
    return line;
}

}  // namespace app
