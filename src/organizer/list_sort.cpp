// Sorting tree items in place: the objects listed under a Home tree category
// (reordered and renumbered once, until the list is rebuilt), the groups of
// the Favorites tree by name and a group's favorites by file name, which are
// saved at once.
#include <string>
#include <unordered_map>
#include <vector>

#include "explorer/categories.h"
#include "explorer/tree_utilities.h"
#include "favorites/favorites.h"
#include "host/addin.h"
#include "organizer/organizer.h"
#include "pane/pane.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"
#include "platform/ui/tree_view.h"

namespace vellumax {
namespace {

constexpr std::size_t kLabelChars = 259;
// Between a sort key and the saved rest of a label.
constexpr std::string_view kMarker = "\n:\n!";

}  // namespace

void Organizer::sortObjectList() {
    auto& tree = *addin_.pane().windows.hwndTree;
    auto* t = tree.caret();
    if (!t || !tree.parent(t)) return;
    if (tree.parent(tree.parent(t))) t = tree.parent(t);
    auto* f = tree.firstChild(t);
    // A leading blank marks a list that is sorted already.
    if (!f || tree.text(f).starts_with(' ')) return;
    const int code = positionAmongSiblings(tree, t);

    std::vector<ui::TreeItem*> children;
    for (auto* u = f; u; u = tree.nextSibling(u)) {
        // Every label must have its number; a list that does not is left as it is.
        if (tree.text(u).find('.') == std::string::npos) return;
        children.push_back(u);
    }
    for (auto* u : children) {
        std::string label = sys::truncateChars(tree.text(u), kLabelChars);
        std::string_view keyPart = label;
        std::size_t b;
        if (code == LBLNAMES) {
            keyPart = keyPart.substr(0, keyPart.find('='));
            b = keyPart.find('!');
        } else {
            b = label.find(':');
        }
        std::string rest = label.substr(label.find('.') + 1);
        if (b != std::string::npos)
            tree.setText(u, std::string(keyPart.substr(b + 1)) + std::string(kMarker) + rest);
        else
            tree.setText(u, rest);
    }
    tree.sortChildren(t);
    int number = 1;
    for (auto* u = tree.firstChild(t); u; u = tree.nextSibling(u), ++number) {
        const std::string& text = tree.text(u);
        auto marker = text.find(kMarker);
        std::string rest =
            marker == std::string::npos ? text : text.substr(marker + kMarker.size());
        tree.setText(u, std::to_string(number) + "." + rest);
    }
    auto* first = tree.firstChild(t);
    tree.setText(first, " " + tree.text(first));
}

void Organizer::sortGroups() {
    auto& tree = *addin_.pane().windows.hwndTreeFavs;
    auto* s = tree.caret();
    // The top level holds the fixed items, which keep their places.
    if (!s || !tree.parent(s)) return;
    tree.sortChildren(tree.parent(s));
    // The new order is saved at once, so that it outlives a program that ends before the next
    // change of the favorites.
    addin_.favorites().writeSessionFiles();
}

void Organizer::sortTheseFavorites() {
    auto& tree = *addin_.pane().windows.hwndTreeFavs;
    auto* s = tree.caret();
    auto* g = s ? tree.parent(s) : nullptr;
    if (!g) return;
    // The texts are restored from here rather than parsed back, so that a file name holding
    // the key's separator cannot garble its favorite.
    std::unordered_map<ui::TreeItem*, std::string> texts;
    for (auto* h = tree.firstChild(g); h; h = tree.nextSibling(h)) {
        std::string text = sys::truncateChars(tree.text(h), kLabelChars);
        auto l = text.find_last_of(sys::pathSeparator);
        // A text without a folder ends the keys: it and the members after it keep their own
        // texts as keys.
        if (l == std::string::npos) break;
        texts.emplace(h, tree.text(h));
        tree.setText(h, text.substr(l + 1) + "*" + text);
    }
    tree.sortChildren(g);
    for (auto& [item, text] : texts) tree.setText(item, std::move(text));
    addin_.favorites().writeSessionFiles();
}

}  // namespace vellumax
