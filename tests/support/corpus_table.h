#pragma once

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// What the independent reader found in one corpus workbook.
struct ExpectedSheet {
    std::string name;
    bool chart;
    int visible;
    bool protectedContents;
};

inline constexpr int corpusCategoryCount = 13;

struct ExpectedBook {
    std::string file;
    std::vector<ExpectedSheet> sheets;
    // In the order of the Home tree's categories.
    std::array<std::int64_t, corpusCategoryCount> counts;
};

inline const std::vector<ExpectedBook>& corpusTable() {
    static const std::vector<ExpectedBook> table = {
#include "spreadsheet/xlsx/corpus_expected.inc"
    };
    return table;
}

// The path of a corpus workbook; nullopt when VELLUMAX_CORPUS is unset or the
// file is absent, and the test skips.
inline std::optional<std::filesystem::path> corpusFile(const std::string& file) {
    const char* folder = std::getenv("VELLUMAX_CORPUS");
    if (!folder) return std::nullopt;
    auto path = std::filesystem::path(folder) / file;
    if (!std::filesystem::exists(path)) return std::nullopt;
    return path;
}

// A test name made of the file name's letters and digits.
inline std::string corpusTestName(const std::string& file) {
    std::string name;
    for (char ch : file) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

}  // namespace testing_support
