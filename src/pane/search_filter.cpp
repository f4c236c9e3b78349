// The filter the search thread runs on every change of its edit: the
// current tree's first-level items are expanded when one of their children
// holds the search text and collapsed otherwise. The trees belong to the
// pane's thread, so every step that reads or changes one is a call sent there.
#include <algorithm>
#include <string>
#include <vector>

#include "host/addin.h"
#include "pane/instant_search.h"
#include "pane/pane.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"
#include "platform/ui/edit.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// The edit's text is fetched into a 99-byte buffer with its terminator.
constexpr std::size_t kSearchTextChars = 98;
// A child's label is read into a buffer of this many characters.
constexpr std::size_t kLabelChars = 272;
// The date and time that open a favorite's and a history entry's label, and
// the visibility and protection digits that close a sheet's.
constexpr std::size_t kFavoriteStampChars = 12;
constexpr std::size_t kHistoryStampChars = 15;
constexpr std::size_t kSheetStateChars = 3;

// Which part of a child's label the search looks at.
struct LabelCut {
    enum class Kind { whole, sheet, favorite, history } kind = Kind::whole;
    bool fileNameOnly = false;
};

std::string afterChars(std::string_view text, std::size_t count) {
    return std::string(text.substr(sys::truncateChars(text, count).size()));
}

std::string cutLabel(const std::string& label, const LabelCut& cut) {
    std::string rest;
    switch (cut.kind) {
        case LabelCut::Kind::whole:
            return label;
        case LabelCut::Kind::sheet: {
            const std::size_t chars = sys::charCount(label);
            return sys::truncateChars(label,
                                      chars > kSheetStateChars ? chars - kSheetStateChars : 0);
        }
        case LabelCut::Kind::favorite:
            rest = afterChars(label, kFavoriteStampChars);
            break;
        case LabelCut::Kind::history:
            rest = afterChars(label, kHistoryStampChars);
            break;
    }
    // A path without a separator is a file name already.
    return cut.fileNameOnly ? sys::fileNamePart(rest) : rest;
}

LabelCut labelCutOf(Addin& addin, const ui::TreeView* tree) {
    const auto& windows = addin.pane().windows;
    auto& options = addin.options();
    if (tree == windows.hwndTreeSheets) return {LabelCut::Kind::sheet};
    if (tree == windows.hwndTreeFavs)
        return {LabelCut::Kind::favorite, options.option(OptionKey::favoritesFullPath) == 0};
    if (tree == windows.hwndTreeHistory || tree == windows.hwndTreeHistoryComplete)
        return {LabelCut::Kind::history, options.option(OptionKey::historyFullPath) == 0};
    return {};
}

}  // namespace

void InstantSearch::setEditText(std::string text) {
    editText_ = std::move(text);
    onEditChange();
}

void InstantSearch::onEditChange() {
    const std::string text = sys::truncateChars(editText_, kSearchTextChars);
    std::string query = sys::toLowerCase(text);
    publishSearchText(query);
    auto& pane = addin_.pane();
    auto& windows = addin_.windows();
    windows.sendFromThread([&] {
        if (searchDialogEdit) searchDialogEdit->setText(editText_);
        // An empty box shows its hint again.
        pane.windows.hwndSearchBox->setText(text.empty() ? std::string(searchBoxHint) : text);
    });
    if (query.empty()) {
        windows.sendFromThread([&] {
            if (pane.windows.curTree) pane.windows.curTree->invalidate();
        });
        return;
    }
    filterCurrentTree(query);
}

void InstantSearch::filterCurrentTree(const std::string& query) {
    auto& pane = addin_.pane();
    auto& windows = addin_.windows();
    ui::TreeView* tree = nullptr;
    ui::TreeItem* parent = nullptr;
    LabelCut cut;
    windows.sendFromThread([&] {
        tree = pane.windows.curTree;
        if (!tree) return;
        tree->setRedraw(false);
        cut = labelCutOf(addin_, tree);
        // Only the groups of the Favorites tree are searched, not the loose favorites.
        parent = tree == pane.windows.hwndTreeFavs ? tree->firstChild(pane.items.itemGroups)
                                                   : tree->root();
    });
    if (!tree) return;

    std::vector<std::string> labels;
    while (parent) {
        ui::TreeItem* next = nullptr;
        labels.clear();
        windows.sendFromThread([&] {
            // The item may have gone while the search thread worked.
            if (!tree->contains(parent)) return;
            for (auto* child = tree->firstChild(parent); child; child = tree->nextSibling(child))
                labels.push_back(sys::truncateChars(tree->text(child), kLabelChars));
            next = tree->nextSibling(parent);
        });
        const bool found = std::any_of(labels.begin(), labels.end(), [&](const std::string& label) {
            return cutLabel(sys::toLowerCase(label), cut).find(query) != std::string::npos;
        });
        windows.sendFromThread([&] {
            if (tree->contains(parent))
                tree->expand(parent, found ? ui::ExpandAction::expand : ui::ExpandAction::collapse);
        });
        parent = next;
    }
    windows.sendFromThread([&] {
        tree->setRedraw(true);
        tree->invalidate();
    });
}

}  // namespace vellumax
