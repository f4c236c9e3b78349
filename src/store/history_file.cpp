/*
 * Moves history entries between their file, one label per line, and the tree that groups them by
 * age. Reading takes the date out of each label to choose a bucket, while writing stores the
 * labels without their buckets. The grouping is therefore worked out afresh on each load from the
 * date passed as today.
 */
#include "store/history_file.h"

#include "favorites/history_buckets.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"
#include "platform/ui/tree_view.h"
#include "store/entry_labels.h"

namespace vellumax {
namespace {

// The line buffer of the readers and the writer: an entry is at most this long.
constexpr std::size_t kEntryChars = 359;
// Shorter lines cannot hold a date.
constexpr std::size_t kShortestEntry = 5;

}  // namespace

void readHistoryFile(const HistoryTree& history, const std::string& file,
                     const sys::LocalTime& today) {
    // Appending nothing creates a missing file and leaves the content of an existing one alone.
    if (!sys::appendToFile(file, "")) return;
    auto reader = sys::LineReader::open(file);
    if (!reader) return;
    auto& tree = history.tree;
    while (auto line = reader->next(kEntryChars)) {
        if (!line->empty() && line->back() == '\n') line->pop_back();
        if (sys::charCount(*line) < kShortestEntry) continue;
        // Only the date is kept, by value, because the parsed path views the line that is moved
        // into the tree below.
        const sys::LocalTime when = parseHistoryEntry(*line).when;
        HistoryBucket bucket = bucketOf(when.year, when.month, when.day, today);
        tree.insertItem(history.buckets[bucket], ui::TreeView::InsertPos::sorted(),
                        std::move(*line));
    }
    tree.expand(history.buckets[bucketToday], ui::ExpandAction::expand);
}

void writeHistoryFile(const HistoryTree& history, const std::string& file) {
    const auto& tree = history.tree;
    std::string text;
    for (auto* bucket = tree.firstChild(nullptr); bucket; bucket = tree.nextSibling(bucket)) {
        for (auto* entry = tree.firstChild(bucket); entry; entry = tree.nextSibling(entry)) {
            // Cut to the limit the reader uses, so that the tail of a long label does not come
            // back as an entry of its own.
            text += sys::truncateChars(tree.text(entry), kEntryChars);
            text += "\r\n";
        }
    }
    sys::writeFileAtomically(file, text);
}

}  // namespace vellumax
