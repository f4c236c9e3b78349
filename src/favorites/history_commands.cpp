// Recording workbook events in the two history views, and the History
// context menu's commands.
#include "favorites/favorites.h"
#include "favorites/history_buckets.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/files.h"
#include "platform/ui/tree_view.h"
#include "store/entry_labels.h"

namespace vellumax {
namespace {

std::string_view pathOf(std::string_view entry) { return parseHistoryEntry(entry).path; }

// A workbook never saved has a name without an extension, such as "Book1"; such workbooks leave no
// trace in either view.
bool isSaved(const std::string& fullName) { return fullName.find('.') != std::string::npos; }

}  // namespace

// The kind plays no part in the comparison, so a later event replaces the earlier one: a workbook
// opened and then saved today keeps only its "saved" entry.
void Favorites::addHistoryItem(const std::string& fullName, HistoryKind kind) {
    if (!isSaved(fullName)) return;
    std::string entry = historyLabel(now(), kind, fullName);
    auto& pane = addin_.pane();
    auto& tree = *pane.windows.hwndTreeHistory;
    // The enum value serves as the index, so the array has to hold the buckets in the enum's
    // order.
    auto* today = pane.items.historyBuckets[bucketToday];
    for (auto* item = tree.firstChild(today); item; item = tree.nextSibling(item)) {
        if (pathOf(tree.text(item)) == fullName) {
            tree.deleteItem(item);
            // The loop has to stop here, since the deleted item can't lead to its next sibling.
            // One match is enough, because each insertion removes the workbook's previous entry
            // first.
            break;
        }
    }
    tree.insertItem(today, ui::TreeView::InsertPos::sorted(), std::move(entry));
}

// Unlike addHistoryItem this keeps each event, so one workbook can have many entries on the same
// day.
void Favorites::addHistoryItemComplete(const std::string& fullName, HistoryKind kind) {
    if (!isSaved(fullName)) return;
    std::string entry = historyLabel(now(), kind, fullName);
    auto& pane = addin_.pane();
    pane.windows.hwndTreeHistoryComplete->insertItem(pane.items.historyCompleteBuckets[bucketToday],
                                                     ui::TreeView::InsertPos::sorted(), entry);
    // One write of the whole line, so that processes appending at once never mix their lines.
    sys::appendToFile(addin_.host().fileHistoryComplete, entry + "\r\n");
}

void Favorites::openHistoryEntry() {
    auto* tree = addin_.pane().windows.curTree;
    auto* item = tree ? tree->caret() : nullptr;
    // An item without a parent is a bucket and has no path. The path is copied into a string
    // first, because opening a workbook can change the tree that holds the label.
    if (item && tree->parent(item)) openWorkbook(std::string(pathOf(tree->text(item))));
}

void Favorites::addHistoryEntryToFavorites() {
    auto* tree = addin_.pane().windows.curTree;
    auto* item = tree ? tree->caret() : nullptr;
    // addFavorite makes its own checks, so a workbook that is already an ungrouped favorite brings
    // up its message instead of a second entry.
    if (item && tree->parent(item)) addFavorite(std::string(pathOf(tree->text(item))));
}

void Favorites::clearSelectedItem() {
    auto* tree = addin_.pane().windows.curTree;
    auto* item = tree ? tree->caret() : nullptr;
    // The buckets themselves are never deleted.
    if (!item || !tree->parent(item) || !confirm("Are you sure you want clear this item?")) return;
    tree->deleteItem(item);
    writeHistory();
}

void Favorites::clearTodaysHistory() {
    auto& pane = addin_.pane();
    if (!pane.windows.curTree || !confirm("Are you sure you want clear today's history?")) return;
    auto& tree = *pane.windows.curTree;
    // Today is the last bucket in both history trees, so the last top-level item is right
    // whichever of them is current. The loop asks for the first child anew after each deletion and
    // so never steps from a deleted item.
    auto* today = tree.lastChild(nullptr);
    while (auto* entry = tree.firstChild(today)) tree.deleteItem(entry);
    writeHistory();
}

void Favorites::clearAllHistory() {
    auto& pane = addin_.pane();
    if (!pane.windows.curTree || !confirm("Are you sure you want to clear all your history?"))
        return;
    auto& tree = *pane.windows.curTree;
    // Only the entries are deleted. The buckets stay, because the pane keeps pointers to them that
    // later events use for inserting.
    for (auto* bucket = tree.firstChild(nullptr); bucket; bucket = tree.nextSibling(bucket)) {
        tree.expand(bucket, ui::ExpandAction::expand);
        while (auto* entry = tree.firstChild(bucket)) tree.deleteItem(entry);
    }
    writeHistory();
}

}  // namespace vellumax
