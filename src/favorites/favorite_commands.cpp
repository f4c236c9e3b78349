// Adding, removing and opening favorites and groups.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "favorites/favorites.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "platform/ui/tree_view.h"
#include "store/entry_labels.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// The result is a view, so a caller that keeps the path has to copy it while the label still
// exists.
std::string_view pathOf(std::string_view label) { return parseFavorite(label).path; }

// Compares paths rather than whole labels, because a label also holds the time of adding and would
// differ for the same file.
bool hasChildWithPath(const ui::TreeView& tree, ui::TreeItem* parent, std::string_view path) {
    for (auto* item = tree.firstChild(parent); item; item = tree.nextSibling(item))
        if (pathOf(tree.text(item)) == path) return true;
    return false;
}

// The selected favorites and groups in display order; the fixed header
// items are never among them.
std::vector<ui::TreeItem*> selectedItems(const ui::TreeView& tree) {
    std::vector<ui::TreeItem*> items;
    // The header items stand at the top level, so asking for a parent is what leaves them out.
    for (auto* item : tree.visibleItems())
        if (tree.parent(item) && tree.isSelected(item)) items.push_back(item);
    return items;
}

}  // namespace

void Favorites::addFavorite(const std::string& fullName) {
    auto& pane = addin_.pane();
    auto& tree = *pane.windows.hwndTreeFavs;
    auto& desktop = addin_.desktop();
    // A workbook that was never saved has a bare name such as "Book1", without folder or
    // extension, so a missing dot is taken as unsaved.
    if (fullName.find('.') == std::string::npos) {
        desktop.messageBox(pane.windows.paneMainWindow, "Please save the workbook: " + fullName,
                           "Vellumax", sys::Buttons::ok, sys::Icon::warning);
    } else if (hasChildWithPath(tree, pane.items.itemFavs, fullName)) {
        desktop.messageBox(pane.windows.paneMainWindow,
                           "There is already an item named " + fullName, "Vellumax",
                           sys::Buttons::ok, sys::Icon::warning);
    } else {
        tree.insertItem(pane.items.itemFavs, ui::TreeView::InsertPos::last(),
                        favoriteLabel(now(), fullName));
    }
    writeSessionFiles();
}

void Favorites::addActiveWorkbookToFavorites() {
    auto& app = addin_.host().wordAppSW;
    // Without an application or an active workbook this is null, and nothing is added and no
    // message shown.
    auto active = app ? absentOnError([&] { return app->activeWorkbook(); }) : nullptr;
    if (active) addFavorite(active->fullName());
}

void Favorites::addFavoritesByDialog() {
    auto& pane = addin_.pane();
    auto& tree = *pane.windows.hwndTreeFavs;
    auto& desktop = addin_.desktop();
    auto* selected = tree.caret();
    auto chosen = desktop.openFileDialog("Add multiple items by holding CTRL",
                                         "Workbooks|*.xls;*.xlsx|All Files|*.*", true);
    if (!chosen) return;
    // Taken once, so all files of one selection carry the same time.
    const sys::LocalTime added = now();

    // The caret decides the target: on a group it is that group, on a member of a group it is the
    // group around it, and anywhere else it is the ungrouped favorites.
    ui::TreeItem* target = pane.items.itemFavs;
    auto* parent = tree.parent(selected);
    if (selected && parent == pane.items.itemGroups)
        target = selected;
    else if (parent && tree.parent(parent) == pane.items.itemGroups)
        target = parent;

    for (const auto& path : *chosen) {
        // Only the target's own children are compared, so one file may stand in several groups. A
        // refused file does not stop the rest, and files inserted earlier in this loop are already
        // part of the comparison.
        if (hasChildWithPath(tree, target, path))
            desktop.messageBox(pane.windows.paneMainWindow,
                               "There is already an item named " + path, "Vellumax",
                               sys::Buttons::ok, sys::Icon::warning);
        else
            tree.insertItem(target, ui::TreeView::InsertPos::last(), favoriteLabel(added, path));
    }
    writeSessionFiles();
}

void Favorites::removeFavorites() {
    auto& pane = addin_.pane();
    auto& tree = *pane.windows.hwndTreeFavs;
    auto items = selectedItems(tree);
    auto isGroup = [&](ui::TreeItem* item) { return tree.parent(item) == pane.items.itemGroups; };
    // Each selected item that is not a group counts as a favorite: two favorites and one group ask
    // about "2 favorite(s) and 1 group(s)?". The counts are taken before members of selected
    // groups are dropped from the list, so those are included.
    auto groups = std::count_if(items.begin(), items.end(), isGroup);
    auto favorites = static_cast<std::ptrdiff_t>(items.size()) - groups;

    std::string question =
        "Are you sure you want to remove " + std::to_string(favorites) + " favorite(s)";
    question += groups == 0 ? "?" : " and " + std::to_string(groups) + " group(s)?";
    if (addin_.desktop().messageBox(&tree, question, "Vellumax", sys::Buttons::yesNo,
                                    sys::Icon::warning) != sys::Answer::yes)
        return;

    // A favorite whose group goes too is deleted with it, not on its own.
    std::unordered_set<ui::TreeItem*> chosen(items.begin(), items.end());
    // Deleting a group takes its children along, and a member's pointer left in items would then
    // refer to a deleted item. The test looks in the separate set because erase_if moves the
    // elements of items while it runs.
    std::erase_if(items, [&](ui::TreeItem* item) { return chosen.contains(tree.parent(item)); });
    for (auto* item : items) tree.deleteItem(item);
    writeSessionFiles();
}

void Favorites::openFavorites() {
    auto& pane = addin_.pane();
    auto& tree = *pane.windows.hwndTreeFavs;
    std::vector<std::string> paths;
    for (auto* item : selectedItems(tree)) {
        auto* parent = tree.parent(item);
        if (parent == pane.items.itemGroups) {
            // With the option at 0 a selected group is passed over, but members that are selected
            // themselves still open through the else branch.
            if (addin_.options().option(OptionKey::favoritesOpenGroup) == 0) continue;
            for (auto* member = tree.firstChild(item); member; member = tree.nextSibling(member))
                paths.emplace_back(pathOf(tree.text(member)));
        } else {
            // The list owns copies of the paths, so they outlive the tree items they came from.
            paths.emplace_back(pathOf(tree.text(item)));
        }
    }
    // Opening changes the trees through the application's events, so the paths are taken first.
    for (const auto& path : paths) openWorkbook(path);
}

}  // namespace vellumax
