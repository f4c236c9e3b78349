#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Runs an independent reader (openpyxl, through a dump script beside this
// file) on a workbook file.
namespace spreadsheet::xlsx::independent {

namespace fs = std::filesystem;

inline const fs::path python = "/usr/bin/python3";

// Why the reader cannot run here; empty when it can.
inline std::string skipReason() {
    if (!fs::exists(python)) return "/usr/bin/python3 is absent: the independent reader cannot run";
    if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0)
        return "python3-openpyxl is not installed: the independent reader cannot run";
    return {};
}

struct Dump {
    int status = 0;  // 3: openpyxl cannot read the file
    std::string text;
};

// What the dump script (a file name beside this header) prints for `file`.
inline Dump dump(const fs::path& file, const std::string& script = "openpyxl_dump.py") {
    auto path = fs::path(__FILE__).parent_path() / script;
    auto out = fs::temp_directory_path() / ("vx_openpyxl_" + std::to_string(::getpid()) + "_" +
                                            file.filename().string() + ".txt");
    std::string command = python.string() + " '" + path.string() + "' '" + file.string() + "' >'" +
                          out.string() + "' 2>/dev/null";
    int status = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(out);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// A scratch file name, per process, so that suites run side by side on one
// machine do not share files.
inline fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() /
           ("vx_independent_" + std::to_string(::getpid()) + "_" + name);
}

}  // namespace spreadsheet::xlsx::independent
