#include "pane/popup_menus.h"

#include "pane/pane.h"
#include "platform/ui/tree_view.h"

namespace vellumax {

void PopupMenus::onRightClick(ui::TreeView& tree) {
    if (pane_.excelIsEditing()) return;
    pane_.drag.clear();
    auto* item = tree.dropHighlight();
    if (!item) return;
    if (!tree.isSelected(item)) {
        tree.selectCaret(item);
        pane_.resetSelectionToCaret(tree);
    }
    if (&tree == pane_.windows.hwndTree || &tree == pane_.windows.hwndTreeSheets)
        pane_.postSelectionChanged(tree, tree.caret());
}

}  // namespace vellumax
