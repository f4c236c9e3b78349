// The Home tree: one node per open workbook with its thirteen category nodes.
#include <array>

#include "explorer/categories.h"
#include "explorer/explorer.h"
#include "explorer/tree_utilities.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/workbook.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// Workbook names are read into a 260-byte buffer.
std::string nodeText(const ui::TreeView& tree, ui::TreeItem* item) {
    return tree.text(item).substr(0, 259);
}

}  // namespace

// Only the number of nodes is matched here; texts and values are left to updateDocLabels, so new
// nodes start as a blank with value 0. Without a workbooks collection the count is 0 and every
// node is removed.
void Explorer::updateDocs() {
    if (activatedByClicking || addin_.options().option(OptionKey::currentTab) != 0) return;
    auto& tree = addin_.pane().homeTree();
    const auto& workbooks = addin_.host().workbooks;
    int n = workbooks ? workbooks->count() : 0;
    int t = topLevelCount(tree);

    for (int k = t; k < n; ++k) {
        auto* node = tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), " ", 0, 0, 0);
        // Categories go in by ascending code because listCategory and navigateHome take a
        // category's code from its position among its siblings.
        for (int code = 0; code < categoryCount; ++code) {
            tree.insertItem(node, ui::TreeView::InsertPos::last(),
                            std::string(categoryLabels[code]), 0, code + 1, code + 1);
        }
    }
    if (t > n) {
        // With one node too many, the closed workbook is the node whose text no
        // open workbook's name contains; with more, the first nodes go and the
        // relabelling renames the rest by index.
        std::string allNames;
        if (t - n == 1) {
            for (int i = 1; i <= n; ++i) {
                if (auto wb = absentOnError([&] { return workbooks->item(i); }))
                    allNames += wb->name();
            }
        }
        // The deletions do not update t, so t - n stays the number of passes, and the root is read
        // afresh each time. With 5 nodes and 2 workbooks, the first node is deleted three times.
        // When one node is surplus but every text is found, the first node is the fallback.
        for (int k = 0; k < t - n; ++k) {
            auto* candidate = tree.root();
            if (t - n == 1) {
                for (auto* node = tree.root(); node; node = tree.nextSibling(node)) {
                    if (allNames.find(nodeText(tree, node)) == std::string::npos) candidate = node;
                }
            }
            tree.deleteItem(candidate);
        }
    }
    if (t != n) docNodesChanged_ = true;
}

void Explorer::updateDocLabels(bool collapseCurrent, bool forceRelabel) {
    if (activatedByClicking) return;
    if (!collapseCurrent && addin_.options().option(OptionKey::currentTab) != 0) return;
    auto& tree = addin_.pane().homeTree();
    const auto& workbooks = addin_.host().workbooks;
    if (!workbooks) return;
    int n = workbooks->count();
    int t = topLevelCount(tree);
    auto active = absentOnError([&] { return addin_.host().wordAppSW->activeWorkbook(); });
    if (!active) return;

    // Nothing needs rewriting when the counts agree, no nodes came or went, no relabelling is
    // forced and the caret already lies in the active workbook's branch.
    if (t == n && !docNodesChanged_ && !forceRelabel) {
        auto* node = upToTwoLevels(tree, tree.caret());
        if (node && nodeText(tree, node) == active->name()) return;
    }

    std::string actDocFullName = active->fullName();
    auto* node = tree.root();
    for (int i = 1; i <= n && node; ++i, node = tree.nextSibling(node)) {
        auto wb = absentOnError([&] { return workbooks->item(i); });
        // A workbook that cannot be fetched leaves its node's text and value as they were; the
        // node still advances with i, so later ones stay paired.
        if (!wb) continue;
        if (wb->fullName() == actDocFullName) {
            tree.selectCaret(node);
            if (collapseCurrent) tree.expand(node, ui::ExpandAction::collapse);
        }
        tree.setText(node, wb->name());
        tree.setValue(node, i - 1);
    }
    docNodesChanged_ = false;
}

void Explorer::refreshAll() {
    auto& tree = addin_.pane().homeTree();
    auto* node = upToTwoLevels(tree, tree.caret());
    // A collapsed workbook node needs no refresh, since expanding it recounts.
    if (!node || !tree.isExpanded(node)) return;

    std::array<ui::TreeItem*, categoryCount> categories{};
    std::array<bool, categoryCount> wasExpanded{};
    int code = 0;
    for (auto* item = tree.firstChild(node); item && code < categoryCount;
         item = tree.nextSibling(item), ++code) {
        // These pointers are used again after the recount, so the recount has to keep the category
        // nodes themselves and replace only what is below them.
        categories[code] = item;
        wasExpanded[code] = tree.isExpanded(item);
    }

    tree.setRedraw(false);
    tree.expand(node, ui::ExpandAction::collapse);
    // Making the first child visible expands the workbook node again, and
    // that expansion recounts every category.
    if (auto* first = tree.firstChild(node)) tree.ensureVisible(first);
    for (int c = 0; c < code; ++c) {
        // These two kinds are listed through a scratch worksheet, and a refresh leaves them
        // closed.
        if (!wasExpanded[c] || c == LBLVALIDATIONS || c == LBLCONDFORMATS) continue;
        // Showing the first child opens the category; one left without children stays closed.
        if (auto* first = tree.firstChild(categories[c])) tree.ensureVisible(first);
    }
    tree.setRedraw(true);
}

}  // namespace vellumax
