/*
 * Translates between the names scripts use for trees and the pane's tree windows, and walks a
 * script's path down a tree to an item. One table of names serves both directions of the lookup. A
 * failed name lookup gives an empty result for the caller to handle, while a failed path step
 * throws with a message built for the script's author.
 */
#include "driver/tree_paths.h"

#include "driver/json_text.h"
#include "pane/pane_state.h"
#include "platform/ui/tree_view.h"

namespace driver {
namespace {

// The pointer to member is resolved against the PaneWindows passed in each call, so the table
// holds no window that could go stale.
struct NamedTree {
    std::string_view name;
    ui::TreeView* vellumax::PaneWindows::*tree;
};

constexpr NamedTree kTrees[] = {
    {"Home", &vellumax::PaneWindows::hwndTree},
    {"Sheets", &vellumax::PaneWindows::hwndTreeSheets},
    {"Favorites", &vellumax::PaneWindows::hwndTreeFavs},
    {"History", &vellumax::PaneWindows::hwndTreeHistory},
    {"HistoryComplete", &vellumax::PaneWindows::hwndTreeHistoryComplete},
};

std::string stepText(const PathStep& step) {
    return step.childNumber > 0 ? "#" + std::to_string(step.childNumber) : jsonString(step.label);
}

}  // namespace

ui::TreeView* treeNamed(const vellumax::PaneWindows& windows, std::string_view name) {
    for (const auto& named : kTrees)
        if (named.name == name) return windows.*(named.tree);
    return nullptr;
}

std::string_view nameOfTree(const vellumax::PaneWindows& windows, const ui::TreeView* tree) {
    for (const auto& named : kTrees)
        if (tree && windows.*(named.tree) == tree) return named.name;
    return {};
}

// Each step searches only the children of the item found before it. A positive childNumber picks
// by position from 1, otherwise the first sibling with exactly that label wins. An empty path
// returns null.
ui::TreeItem* findItem(const ui::TreeView& tree, std::string_view treeName,
                       const std::vector<PathStep>& path) {
    ui::TreeItem* parent = nullptr;
    std::string searched;
    for (const auto& step : path) {
        ui::TreeItem* found = nullptr;
        int n = 0;
        for (auto* item = tree.firstChild(parent); item && !found; item = tree.nextSibling(item)) {
            ++n;
            if (step.childNumber > 0 ? n == step.childNumber : tree.text(item) == step.label)
                found = item;
        }
        if (!found) {
            std::string reason = "no such item " + stepText(step) +
                                 (searched.empty() ? " at the top" : " under " + searched) +
                                 " of the " + std::string(treeName) + " tree";
            // A label holding '>' suggests a whole path quoted as one label, hence the hint.
            if (step.childNumber == 0 && step.label.find('>') != std::string::npos)
                reason += " (quote each label on its own: \"A\" > \"B\")";
            throw ScriptError(reason);
        }
        searched += (searched.empty() ? "" : " > ") + stepText(step);
        parent = found;
    }
    return parent;
}

}  // namespace driver
