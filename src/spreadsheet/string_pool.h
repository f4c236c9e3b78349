#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace spreadsheet {

// Interned texts of one workbook (cell texts and formulas). Id 0 is "".
// Texts are never removed while the workbook is open.
class StringPool {
public:
    StringPool();
    std::uint32_t intern(std::string_view text);
    std::string_view text(std::uint32_t id) const { return strings_[id]; }
    std::size_t size() const { return strings_.size(); }

private:
    std::deque<std::string> strings_;  // a deque keeps the views of index_ valid
    std::unordered_map<std::string_view, std::uint32_t> index_;
};

}  // namespace spreadsheet
