#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace spreadsheet::detail {

// Shared items in a fixed order (for conditional formats, the rules'
// priority), where removing an item by pointer costs O(1): removal leaves a
// hole, and every read closes the holes first, so that a reader only ever
// sees the items that are there, in their order. Closing them costs what
// the read costs already plus the holes, each closed once. Holds each item
// at most once.
template <class T>
class OrderedList {
public:
    using value_type = std::shared_ptr<T>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    void push_back(value_type item) {
        positions_[item.get()] = slots_.size();
        slots_.push_back(std::move(item));
    }
    // Does nothing for an item the list does not hold.
    void erase(const T* item) {
        auto it = positions_.find(item);
        if (it == positions_.end()) return;
        slots_[it->second].reset();
        positions_.erase(it);
        ++holes_;
    }
    void clear() {
        slots_.clear();
        positions_.clear();
        holes_ = 0;
    }

    std::size_t size() const { return positions_.size(); }
    bool empty() const { return positions_.empty(); }
    const_iterator begin() const { return items().begin(); }
    const_iterator end() const { return items().end(); }
    const value_type& operator[](std::size_t i) const { return items()[i]; }
    const value_type& at(std::size_t i) const { return items().at(i); }

private:
    const std::vector<value_type>& items() const {
        if (holes_ > 0) {
            std::erase(slots_, nullptr);
            for (std::size_t i = 0; i < slots_.size(); ++i) positions_[slots_[i].get()] = i;
            holes_ = 0;
        }
        return slots_;
    }

    mutable std::vector<value_type> slots_;
    mutable std::unordered_map<const T*, std::size_t> positions_;
    mutable std::size_t holes_ = 0;
};

}  // namespace spreadsheet::detail
