#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spreadsheet/xlsx/read_context.h"

namespace spreadsheet::xlsx {

// Reads xl/sharedStrings.xml (or whatever part the workbook names) into
// ctx.sharedStrings: rich texts with their runs, phonetic runs left out.
void readSharedStrings(ReadContext& ctx, std::string_view part);

// The shared-string table being built while sheets are written.
class SharedStringTable {
public:
    std::uint32_t index(std::string_view text);
    // A rich text: its runs as the content of its si element (r elements).
    std::uint32_t richIndex(std::string_view runsXml);
    std::size_t uses() const { return uses_; }
    std::string write() const;

private:
    // The entries in order: a plain text, or a rich text's runs.
    struct Entry {
        std::string_view content;
        bool rich;
    };
    std::vector<Entry> order_;
    std::unordered_map<std::string, std::uint32_t> ids_, richIds_;
    std::size_t uses_ = 0;
};

}  // namespace spreadsheet::xlsx
