/*
 * Saves the favorites tree as lines of text and rebuilds it from them. A marker before each label
 * carries the nesting: "*" for an ungrouped favorite, ":" for a group and "**" for a favorite in a
 * group. A "**" line does not name its group but belongs to the nearest ":" line above it, so the
 * order of the lines matters.
 */
#include "store/session_file.h"

#include "platform/sys/files.h"
#include "platform/sys/text.h"
#include "platform/ui/tree_view.h"

namespace vellumax {
namespace {

// The line buffer of the file's readers and writers.
constexpr std::size_t kLineChars = 279;

void appendLine(std::string& text, std::string_view marker, std::string_view label) {
    text += marker;
    text += sys::truncateChars(label, kLineChars);
    text += "\r\n";
}

}  // namespace

void writeSessionFiles(const FavoritesTree& favorites, const std::string& fileSessions) {
    const auto& tree = favorites.tree;
    std::string text;
    for (auto* item = tree.firstChild(favorites.itemFavs); item; item = tree.nextSibling(item))
        appendLine(text, "*", tree.text(item));
    for (auto* group = tree.firstChild(favorites.itemGroups); group;
         group = tree.nextSibling(group)) {
        appendLine(text, ":", tree.text(group));
        for (auto* item = tree.firstChild(group); item; item = tree.nextSibling(item))
            appendLine(text, "**", tree.text(item));
    }
    sys::writeFileAtomically(fileSessions, text);
}

void readSessionFiles(const FavoritesTree& favorites, const std::string& fileSessions) {
    auto reader = sys::LineReader::open(fileSessions);
    if (!reader) return;
    auto& tree = favorites.tree;
    // Inserting at the end keeps the order of the file, which the writer took from the tree.
    const auto last = ui::TreeView::InsertPos::last();
    // A "**" line before any group has none to go to: it stays as an ungrouped favorite.
    ui::TreeItem* currentGroup = favorites.itemFavs;
    while (auto line = reader->next(kLineChars)) {
        if (!line->empty() && line->back() == '\n') line->pop_back();
        std::string_view text = *line;
        // The longer marker is tested first: a "**" line also starts with "*" and would otherwise
        // become an ungrouped favorite with a stray "*" in its label.
        if (text.starts_with("**"))
            tree.insertItem(currentGroup, last, std::string(text.substr(2)));
        else if (text.starts_with("*"))
            tree.insertItem(favorites.itemFavs, last, std::string(text.substr(1)));
        else if (text.starts_with(":"))
            currentGroup = tree.insertItem(favorites.itemGroups, last, std::string(text.substr(1)));
    }
}

}  // namespace vellumax
