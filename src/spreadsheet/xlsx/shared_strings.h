#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spreadsheet/xlsx/read_context.h"

namespace spreadsheet::xlsx {

// Reads xl/sharedStrings.xml (or whatever part the workbook names) into
// ctx.sharedStrings; rich-text runs are joined, phonetic runs left out.
void readSharedStrings(ReadContext& ctx, std::string_view part);

// The shared-string table being built while sheets are written.
class SharedStringTable {
public:
    std::uint32_t index(std::string_view text);
    std::size_t uses() const { return uses_; }
    std::string write() const;

private:
    std::vector<std::string_view> order_;
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::size_t uses_ = 0;
};

}  // namespace spreadsheet::xlsx
