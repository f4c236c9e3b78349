#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/ui/detail/tree_item.h"
#include "platform/ui/tree_view.h"

namespace ui {

// The tree's private state: the sentinel above the root items and the
// handles that must survive notifications (a handler may delete items).
struct TreeView::Impl {
    TreeItem sentinel;
    std::uint32_t seed = 0x2545F491u;
    // Handles held across notifications; deleteItem nulls those it deletes.
    std::vector<TreeItem**> watches;
    std::vector<std::vector<TreeItem*>*> watchedLists;
    // Items whose expanding notification is being handled.
    std::vector<TreeItem*> expanding;
    // Every live item, so that a handle can be checked without dereferencing it.
    std::unordered_set<const TreeItem*> live;

    std::uint32_t nextPriority() {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    }
    bool isExpanding(const TreeItem* item) const {
        return std::find(expanding.begin(), expanding.end(), item) != expanding.end();
    }

    class Watch {
    public:
        Watch(Impl& impl, TreeItem*& item) : impl_(impl) { impl_.watches.push_back(&item); }
        ~Watch() { impl_.watches.pop_back(); }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        Impl& impl_;
    };
    class WatchList {
    public:
        WatchList(Impl& impl, std::vector<TreeItem*>& items) : impl_(impl) {
            impl_.watchedLists.push_back(&items);
        }
        ~WatchList() { impl_.watchedLists.pop_back(); }
        WatchList(const WatchList&) = delete;
        WatchList& operator=(const WatchList&) = delete;

    private:
        Impl& impl_;
    };
};

}  // namespace ui
