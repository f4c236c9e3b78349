/*
 * Stores each distinct text once and gives its position in the deque as the id; the constructor
 * claims 0 for "".
 */
#include "spreadsheet/string_pool.h"

namespace spreadsheet {

StringPool::StringPool() {
    strings_.emplace_back();
    index_.emplace(strings_.back(), 0);
}

std::uint32_t StringPool::intern(std::string_view text) {
    if (auto it = index_.find(text); it != index_.end()) return it->second;
    auto id = static_cast<std::uint32_t>(strings_.size());
    strings_.emplace_back(text);
    index_.emplace(strings_.back(), id);
    return id;
}

}  // namespace spreadsheet
