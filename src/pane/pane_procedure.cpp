// The pane window's procedure: every message of the pane arrives here and is
// handed to its handler.
#include "explorer/explorer.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/window_classes.h"
#include "platform/sys/desktop.h"
#include "platform/ui/canvas.h"
#include "platform/ui/edit.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"

namespace vellumax {

ui::Result Pane::procedure(const ui::Message& message) {
    return atHandlerEdge(
        [&]() -> ui::Result {
            // The lambda is compiled once for each message type, and if constexpr drops the
            // branches that do not apply, so m.pt or m.id is only compiled for types that have it.
            // A branch that returns nothing itself falls through to the final return 0. A message
            // type without a branch goes to the default procedure.
            return std::visit(
                [&](const auto& m) -> ui::Result {
                    using M = std::decay_t<decltype(m)>;
                    if constexpr (std::is_same_v<M, ui::Notify>) {
                        return onNotify(m);
                    } else if constexpr (std::is_same_v<M, ui::MouseMove>) {
                        onMouseMove(m.pt);
                    } else if constexpr (std::is_same_v<M, ui::LButtonDown>) {
                        onLButtonDown(m.pt);
                    } else if constexpr (std::is_same_v<M, ui::LButtonUp>) {
                        onLButtonUp();
                    } else if constexpr (std::is_same_v<M, ui::CaptureChanged>) {
                        onCaptureLost();
                    } else if constexpr (std::is_same_v<M, ui::HotKey>) {
                        onHotKey(m);
                    } else if constexpr (std::is_same_v<M, ui::TimerTick>) {
                        onTimer(m.id);
                    } else if constexpr (std::is_same_v<M, ui::Command>) {
                        // Commands from other child windows are dropped here and still answered
                        // with 0, not passed to the default procedure.
                        if (m.from == windows.hwndToolbar) onToolbarCommand(m.id);
                    } else if constexpr (std::is_same_v<M, ui::CtlColorEdit>) {
                        // Only the search box gets its own colours. The text background is
                        // transparent so that the white brush returned below shows behind the grey
                        // letters.
                        if (m.edit != windows.hwndSearchBox || !m.canvas) return 0;
                        m.canvas->setTextColor(ui::rgb(137, 137, 137));
                        m.canvas->setTransparentBackground(true);
                        return resources.whiteBrush;
                    } else {
                        return ui::Window::defaultProcedure(*windows.paneMainWindow, m);
                    }
                    return 0;
                },
                message);
        },
        0);
}

// The answers to treeSelChanging, treeItemExpanding and customDraw come from their handlers and
// must be passed back. The other codes are answered with 0 whatever their handler did.
ui::Result Pane::onNotify(const ui::Notify& notify) {
    switch (notify.code) {
        case ui::NotifyCode::tabSelChange:
            onTabChange();
            return 0;
        case ui::NotifyCode::treeSelChanging:
            return onSelectionChanging(notify);
        case ui::NotifyCode::treeSelChanged:
            onSelectionChanged(notify);
            return 0;
        case ui::NotifyCode::treeItemExpanding:
            return onItemExpanding(notify);
        case ui::NotifyCode::click:
            onClick(notify);
            return 0;
        case ui::NotifyCode::doubleClick:
            onDoubleClick(notify);
            return 0;
        case ui::NotifyCode::rightClick:
            // A right click on the title strip or the information area opens no menu: both are
            // tree views, but treeOf does not list them.
            if (auto* tree = treeOf(notify.from)) menus.onRightClick(*tree);
            return 0;
        case ui::NotifyCode::customDraw:
            return onCustomDraw(notify);
        default:
            return 0;
    }
}

// Finds the tree by comparing addresses, so no cast from Window is needed. A null window gives
// null even while some tree pointers are still unset, because the match found is then itself null.
ui::TreeView* Pane::treeOf(const ui::Window* window) const {
    for (auto* tree : {windows.hwndTree, windows.hwndTreeSheets, windows.hwndTreeFavs,
                       windows.hwndTreeHistory, windows.hwndTreeHistoryComplete})
        if (tree == window) return tree;
    return nullptr;
}

bool Pane::isMultiSelectTree(const ui::TreeView* tree) const {
    return tree == windows.hwndTreeSheets || tree == windows.hwndTreeFavs;
}

ui::Result Pane::onSelectionChanging(const ui::Notify& notify) {
    // The fixed items and the strips' items can never become the selection.
    auto* item = notify.newItem;
    // The item is tested for null first; otherwise a change to no item would match a fixed item
    // that has not been created yet and be refused.
    bool fixed = item && (item == items.favoritesSpacer || item == items.itemFavs ||
                          item == items.groupsSpacer || item == items.itemGroups ||
                          item == items.titleItem || item == items.infoItem);
    // 1 refuses the change. Refusing during a drag keeps the caret where it was while the mouse
    // passes over other items.
    return (fixed || drag.isDragging) ? 1 : 0;
}

ui::Result Pane::onItemExpanding(const ui::Notify& notify) {
    // Collapsing needs no fresh content and is let through.
    if (notify.expandAction != ui::ExpandAction::expand) return 0;
    if (notify.from == windows.hwndTreeSheets) {
        addin_.explorer().updateSheetLabels(false);
    } else if (notify.from == windows.hwndTree && !excelIsEditing()) {
        auto* item = notify.newItem;
        if (!item) return 0;
        auto* parent = windows.hwndTree->parent(item);
        // The depth decides what is refilled before the item opens: one without a parent gets its
        // second level updated, one whose parent is a root has its category listed, and deeper
        // items open as they are. While a cell is being edited this is skipped, but the result is
        // still 0, so the item opens with its present children.
        if (!parent)
            addin_.explorer().update2ndLevelNodes(item, windows.hwndTree->value(item) + 1);
        else if (!windows.hwndTree->parent(parent))
            addin_.explorer().listCategory(item);
    }
    return 0;
}

bool Pane::excelIsEditing() const {
    // The application edits a cell in an untitled window of its own inside its
    // untitled desk.
    auto* main = addin_.host().excelMainWindow;
    // Without a main window there is nothing to search, and the answer is that no edit is going
    // on.
    if (!main) return false;
    for (ui::Window* desk : main->children()) {
        if (desk->className() != excel::windowClass::desk || !desk->text().empty()) continue;
        for (ui::Window* child : desk->children())
            if (child->className() == excel::windowClass::cellEditor && child->text().empty())
                return true;
        // The first untitled desk settles the answer; later children of the main window are not
        // looked at.
        return false;
    }
    return false;
}

// The text is set before the layout runs, but paneLayout returns early during a drag and gives the
// area no height on the Home tab, so the new text may not show at once.
void Pane::showInfo(const std::string& text) {
    windows.infoArea->setText(items.infoItem, text);
    windows.infoArea->invalidate();
    paneLayout();
}

void Pane::resetSelectionToCaret(ui::TreeView& tree) {
    auto* caret = tree.caret();
    // Without a caret no item compares equal, so every visible item loses its selected state.
    // Items outside visibleItems() keep theirs.
    for (auto* item : tree.visibleItems()) tree.setSelected(item, item == caret);
}

// Builds the notification by hand and posts it, so it is handled after the caller has finished. It
// carries treeSelChanged directly, which means onSelectionChanging is not asked and cannot refuse
// it. The item's value is read now, with 0 standing for no item.
void Pane::postSelectionChanged(ui::TreeView& tree, ui::TreeItem* item) {
    ui::Notify notify;
    notify.from = &tree;
    notify.code = ui::NotifyCode::treeSelChanged;
    notify.newItem = item;
    notify.newItemValue = item ? tree.value(item) : 0;
    notify.action = ui::SelAction::byMouse;
    addin_.windows().post(*windows.paneMainWindow, notify);
}

}  // namespace vellumax
