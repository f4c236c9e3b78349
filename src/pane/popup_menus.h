#pragma once

#include <array>
#include <string>
#include <vector>

#include "pane/caption_click_sink.h"
#include "platform/office/command_bars.h"

namespace ui {
class TreeView;
}

namespace vellumax {

class Addin;
class Pane;

// The pane's three popup menus: command bars of the popup kind in the
// application's own collection, built once at start-up. The context menu is
// adapted to the tree and the item under the selection before it shows; a
// click on any item arrives at the click sink, which hands its caption to the
// command dispatcher.
class PopupMenus final {
public:
    // The items of "VellumaxPopup", in menu order.
    enum ContextItem {
        itemSelect,
        itemOpen,
        itemAddToFavorites,
        itemAddItems,
        itemDeleteSheets,
        itemRemoveItems,
        itemCreateGroup,
        itemRenameGroup,
        itemClearToday,
        itemClearAll,
        itemObjectSort,
        itemFavoritesSort,
        itemSortAscending,
        itemSortDescending,
        itemExtractText,
        itemGenerateReport,
        itemMakeIndexSheet,
        itemQuickToggle,
        itemSwitchSide,
        itemOptions,
        contextItemCount
    };

    PopupMenus(Addin& addin, Pane& pane);

    // Creates the three bars and all their items.
    void buildPopupMenus();
    // The item under the mouse becomes the selection unless it is selected
    // already, the Home and Sheets trees navigate to it, and the tree's
    // context menu shows.
    void onRightClick(ui::TreeView& tree);
    // Adapts "VellumaxPopup" to the current tree and its selection and shows it at the mouse.
    void showContextMenu();
    // The Sheets toolbar's sort and more-actions menus, below their button.
    void showSortMenu(int button);
    void showMoreMenu(int button);

    // The context menu's items (null for one that could not be added, or
    // "&Quick Toggle" with the ribbon version).
    const office::CommandBarButtonPtr& contextItem(ContextItem item) const {
        return contextItems_[item];
    }

private:
    office::CommandBarButtonPtr addButton(const office::CommandBarControlsPtr& controls,
                                          const std::string& caption, bool beginGroup);
    void showBelowToolbarButton(const office::CommandBarPtr& bar, int button);

    Addin& addin_;
    Pane& pane_;
    office::CommandBarPtr popup_, popupSort_, popupMore_;
    std::array<office::CommandBarButtonPtr, contextItemCount> contextItems_{};
    // Every item of the three bars is connected to it.
    CaptionClickSink clickSink_;
};

}  // namespace vellumax
