#pragma once

#include <array>
#include <string>

#include "platform/sys/clock.h"

namespace ui {
class TreeView;
class TreeItem;
}  // namespace ui

namespace vellumax {

// A history tree: nine age buckets at the top level, oldest first, with the
// entries below them in ascending text order (which is chronological).
struct HistoryTree {
    ui::TreeView& tree;
    const std::array<ui::TreeItem*, 9>& buckets;
};

// Sorts every entry of the file into the bucket of its age on today's date
// and expands "Today". A missing file is created empty.
void readHistoryFile(const HistoryTree& history, const std::string& file,
                     const sys::LocalTime& today);
// Rewrites the file, atomically, from the tree's entries in tree order; a file
// that cannot be written is skipped.
void writeHistoryFile(const HistoryTree& history, const std::string& file);

}  // namespace vellumax
