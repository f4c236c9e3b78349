/*
 * Builds three popup command bars once and afterwards shows one of them for a right-click in a
 * tree or a click on a toolbar button. buildPopupMenus has to run first; until then the bar
 * pointers are null and the show methods return without doing anything. The context menu is a
 * single set of buttons reused for the different trees, so showContextMenu sets their visibility
 * again at each showing and then refines it by the caret item. A click travels by caption through
 * the click sink to the pane's dispatcher, which makes the texts in the tables below part of the
 * command handling and not mere labels.
 */
#include "pane/popup_menus.h"

#include <array>
#include <string_view>

#include "explorer/categories.h"
#include "explorer/tree_utilities.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/command_dispatcher.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/sys/paths.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"

namespace vellumax {
namespace {

// An item of a popup bar as it is created.
struct MenuItem {
    // This text identifies the command when the button is clicked, so a change here has to be
    // matched where captions are dispatched.
    std::string_view caption;
    int face;
    // Draws a separator line before the item.
    bool beginGroup;
};

// "VellumaxPopup" in ContextItem order; "&Quick Toggle" and the group of
// "&Switch Pane Side" depend on the version.
constexpr std::array<MenuItem, PopupMenus::contextItemCount> kContextItems{{
    {"Select", 423, false},
    {"Open", 23, false},
    {"Add Workbook to Favorites", 2134, false},
    {"Add Item(s)...", 462, false},
    {"Delete Sheets", 241, false},
    {"Remove Item(s)", 1019, false},
    {"Create New Group", 1660, true},
    {"Rename Group", 4083, false},
    {"Clear Today's History", 1074, false},
    {"Clear All History", 536, false},
    {"Sort A-Z", 3157, true},
    {"Sort Items Ascending", 3157, true},
    {"Sort Sheets Ascending", 3157, false},
    {"Sort Sheets Descending", 3158, false},
    {"Extract All Displayed Text...", 439, false},
    {"Generate Report...", 473, false},
    {"Make Index Sheet...", 473, false},
    {"&Quick Toggle", 346, true},
    {"&Switch Pane Side", 2934, false},
    {"&Options...", 1837, true},
}};

// No pointers to these buttons are kept after building. Two items may share a face, since clicks
// are told apart by caption.
constexpr std::array<MenuItem, 6> kSortItems{{
    {"A-Z Alphabetical", 3157, false},
    {"Z-A Alphabetical", 3158, false},
    {"A-Z Alphanumeric", 3157, true},
    {"Z-A Alphanumeric", 3158, false},
    {"Sort By Visibility", 3157, true},
    {"Sort By Protection", 3157, false},
}};

// An item of "VellumaxPopupMore": its picture file (without ".bmp") from
// version 10 on, and its face otherwise (0: no icon) or always (no picture).
struct MoreItem {
    std::string_view caption;
    bool beginGroup;
    // A base name that yields two files in the add-in's folder: "show" leads to show.bmp and
    // showMask.bmp.
    std::string_view picture;
    int face;
};

// As an example, "Make Selected Sheets Hidden" loads hidden.bmp in version 11 but uses face 473 in
// version 9, while "Make Selected Sheets Visible" has no icon in version 9. "Print Selected
// Sheets" uses face 4 in both.
constexpr std::array<MoreItem, 8> kMoreItems{{
    {"Make Selected Sheets Visible", false, "show", 0},
    {"Make Selected Sheets Hidden", false, "hidden", 473},
    {"Make Selected Sheets Very Hidden", false, "veryHidden", 473},
    {"Protect Selected Sheets", true, "protect", 473},
    {"Unprotect Selected Sheets", false, "unprotect", 473},
    {"Delete Selected Sheets", true, "", 1019},
    {"Print Selected Sheets", false, "", 4},
    {"Insert Multiple Sheets", true, "insertSheets", 473},
}};

// The object-list sort caption by category code; Worksheets sort by their used range.
constexpr std::array<std::string_view, 13> kObjectSortCaptions{
    "Sort by Author",
    "Sort by Address",
    "Sort by List Name",
    "Sort by Name",
    "Sort by Name",
    "Sort by Formula",
    "Sort by Name",
    "Sort by Header",
    "Sort by Validation Rule",
    "Sort by First Condition",
    "Sort by Pivot Table Name",
    "Sort by Type",
    "Sort by Used Range",
};

}  // namespace

// No command bar is made here; that waits for buildPopupMenus.
PopupMenus::PopupMenus(Addin& addin, Pane& pane)
    : addin_(addin), pane_(pane), clickSink_(pane.dispatcher) {}

// Returns null when the control cannot be added or is not a button, and callers then skip that
// item. Face, style and click connection are left to the caller.
office::CommandBarButtonPtr PopupMenus::addButton(const office::CommandBarControlsPtr& controls,
                                                  const std::string& caption, bool beginGroup) {
    auto button = absentOnError([&] {
        return std::dynamic_pointer_cast<office::CommandBarButton>(
            controls->add(office::controlType::button));
    });
    if (!button) return nullptr;
    button->setCaption(caption);
    button->setBeginGroup(beginGroup);
    button->setVisible(true);
    return button;
}

void PopupMenus::buildPopupMenus() {
    auto& host = addin_.host();
    auto bars = absentOnError([&] { return host.wordAppSW->commandBars(); });
    if (!bars) return;
    auto addBar = [&](const char* name) {
        return absentOnError([&] {
            // The last argument makes the bar temporary, so the application discards it on closing
            // and does not save it among its own bars.
            return bars->add(std::string(name), office::barPosition::popup, std::nullopt, true);
        });
    };
    popup_ = addBar("VellumaxPopup");
    // A bar is tried only if the one before it was created, so the single test of popupMore_ below
    // proves that all three exist.
    if (popup_) popupSort_ = addBar("VellumaxPopupSort");
    if (popupSort_) popupMore_ = addBar("VellumaxPopupMore");
    if (!popupMore_) return;
    auto controls = popup_->controls();
    auto sortControls = popupSort_->controls();
    auto moreControls = popupMore_->controls();
    if (!controls || !sortControls || !moreControls) return;
    popup_->setName("VellumaxPopup");
    popup_->setVisible(true);

    // Common last step for the buttons of all three bars. Without the connect call a button would
    // show but its click would not reach the dispatcher.
    auto finish = [&](const office::CommandBarButtonPtr& button) {
        button->setStyle(office::buttonStyle::iconAndCaption);
        clickSink_.connect(button);
    };
    const bool ribbonVersion = host.excelVersion == 12;
    for (std::size_t i = 0; i < kContextItems.size(); ++i) {
        const auto& item = kContextItems[i];
        // In version 12 item 17, "&Quick Toggle", is skipped and its slot stays null, so item 18,
        // "&Switch Pane Side", takes over the separator. In other versions item 17 starts the
        // group and item 18 merely follows it.
        if (i == itemQuickToggle && ribbonVersion) continue;
        bool group = i == itemSwitchSide ? ribbonVersion : item.beginGroup;
        auto button = addButton(controls, std::string(item.caption), group);
        if (!button) continue;
        button->setFaceId(item.face);
        finish(button);
        // Stored by table index, which must therefore stay in step with the ContextItem
        // enumeration.
        contextItems_[i] = button;
    }
    for (const auto& item : kSortItems) {
        if (auto button = addButton(sortControls, std::string(item.caption), item.beginGroup)) {
            button->setFaceId(item.face);
            finish(button);
        }
    }
    const std::string folder = host.addinFolder + sys::pathSeparator;
    for (const auto& item : kMoreItems) {
        auto button = addButton(moreControls, std::string(item.caption), item.beginGroup);
        if (!button) continue;
        if (!item.picture.empty() && host.excelVersion > 9) {
            // A file that cannot be loaded leaves the button without that picture.
            button->setPicture(sys::loadPicture(folder + std::string(item.picture) + ".bmp"));
            // The mask tells which pixels of the picture are transparent.
            button->setMask(sys::loadPicture(folder + std::string(item.picture) + "Mask.bmp"));
        } else if (item.face != 0) {
            button->setFaceId(item.face);
        }
        finish(button);
    }
}

void PopupMenus::onRightClick(ui::TreeView& tree) {
    if (pane_.excelIsEditing()) return;
    pane_.drag.clear();
    // While the right button is handled, the tree marks the item under the mouse as its drop
    // highlight; the caret may still be elsewhere. With no such item, no menu opens.
    auto* item = tree.dropHighlight();
    if (!item) return;
    // Right-clicking one of several selected items keeps the whole selection, so that a command
    // can act on all of them. An unselected item becomes the caret and replaces the selection.
    if (!tree.isSelected(item)) {
        tree.selectCaret(item);
        pane_.resetSelectionToCaret(tree);
    }
    auto& w = pane_.windows;
    auto& fixed = pane_.items;
    if (&tree == w.hwndTree || &tree == w.hwndTreeSheets) {
        pane_.postSelectionChanged(tree, tree.caret());
        showContextMenu();
    } else if (&tree == w.hwndTreeHistory ||
               (&tree == w.hwndTreeFavs && item != fixed.favoritesSpacer &&
                item != fixed.itemFavs && item != fixed.groupsSpacer && item != fixed.itemGroups)) {
        showContextMenu();
    }
}

// Works from curTree and its caret, not from a tree passed in, so both must be up to date before
// the call.
void PopupMenus::showContextMenu() {
    auto& w = pane_.windows;
    auto* tree = w.curTree;
    if (!popup_ || !tree) return;
    auto set = [&](ContextItem i, bool visible) {
        // A slot is null when its button was left out or could not be added.
        if (contextItems_[i]) contextItems_[i]->setVisible(visible);
    };
    auto setGroup = [&](ContextItem i, bool group) {
        if (contextItems_[i]) contextItems_[i]->setBeginGroup(group);
    };
    auto setCaption = [&](ContextItem i, std::string_view caption) {
        if (contextItems_[i]) contextItems_[i]->setCaption(caption);
    };
    const bool home = tree == w.hwndTree;
    const bool sheets = tree == w.hwndTreeSheets;
    const bool favorites = tree == w.hwndTreeFavs;
    const bool history = tree == w.hwndTreeHistory || tree == w.hwndTreeHistoryComplete;
    set(itemSelect, false);
    set(itemOpen, favorites || history);
    set(itemAddToFavorites, home || sheets || history);
    set(itemAddItems, favorites);
    set(itemDeleteSheets, sheets);
    set(itemRemoveItems, favorites || history);
    set(itemCreateGroup, favorites);
    set(itemRenameGroup, favorites);
    set(itemClearToday, history);
    set(itemClearAll, history);
    set(itemObjectSort, home);
    set(itemFavoritesSort, favorites);
    set(itemSortAscending, sheets);
    set(itemSortDescending, sheets);
    set(itemGenerateReport, home);
    set(itemMakeIndexSheet, home);
    for (ContextItem always : {itemExtractText, itemQuickToggle, itemSwitchSide, itemOptions})
        set(always, true);

    // Can be null; the branches below then hide the commands that need an item.
    auto* s = tree->caret();
    if (home) {
        auto* parent = s ? tree->parent(s) : nullptr;
        if (parent) {
            // An item below a category is replaced by that category, because the caption depends
            // on the category's place among its siblings. For an object in the category at
            // position 5, s moves up one level and the caption becomes "Sort by Formula".
            if (tree->parent(parent)) {
                set(itemSelect, true);
                s = parent;
            }
            std::size_t code = std::size_t(positionAmongSiblings(*tree, s));
            // A negative position would turn into a huge unsigned value and fail this test too,
            // leaving the caption as it was.
            if (code < kObjectSortCaptions.size())
                setCaption(itemObjectSort, kObjectSortCaptions[code]);
        } else {
            set(itemObjectSort, false);
        }
    } else if (favorites) {
        // The history branch renames this same button and gives it a separator, so both are put
        // back here.
        setCaption(itemRemoveItems, "Remove Item(s)");
        setGroup(itemRemoveItems, false);
        setCaption(itemFavoritesSort, "Sort Groups");
        // Only a direct child of itemGroups is a group that can be renamed; with the caret
        // elsewhere, the sort command refers to the favorites themselves.
        if (!s || tree->parent(s) != pane_.items.itemGroups) {
            set(itemRenameGroup, false);
            setCaption(itemFavoritesSort, "Sort These Favorites");
        }
        auto& fixed = pane_.items;
        if (s == fixed.favoritesSpacer || s == fixed.itemFavs || s == fixed.groupsSpacer ||
            s == fixed.itemGroups)
            set(itemRemoveItems, false);
    } else if (history) {
        setGroup(itemAddToFavorites, false);
        setCaption(itemRemoveItems, "Clear Selected Item");
        setGroup(itemRemoveItems, true);
        setGroup(itemClearToday, false);
        // Top-level rows are the period headings, which cannot be opened, cleared singly or added
        // to favorites. The two clear-history commands stay available.
        if (!s || !tree->parent(s)) {
            set(itemOpen, false);
            set(itemRemoveItems, false);
            set(itemAddToFavorites, false);
        }
    }
    popup_->showPopup();
}

// Does nothing if the bar was not created or the button has no rectangle.
void PopupMenus::showBelowToolbarButton(const office::CommandBarPtr& bar, int button) {
    auto* toolbar = pane_.windows.hwndToolbar;
    if (!bar || !toolbar) return;
    auto rect = toolbar->buttonRect(button);
    if (!rect) return;
    ui::Point topLeft = toolbar->clientToScreen({rect->left, rect->top});
    ui::Point bottom = toolbar->clientToScreen({rect->left, rect->bottom});
    // The menu opens 3 pixels in from the button's left edge and overlaps its bottom by 3. With
    // the toolbar's client origin at (400, 200) on screen, a button with left 28 and bottom 22
    // gives (431, 219).
    bar->showPopup(topLeft.x + 3, bottom.y - 3);
}

void PopupMenus::showSortMenu(int button) { showBelowToolbarButton(popupSort_, button); }

void PopupMenus::showMoreMenu(int button) { showBelowToolbarButton(popupMore_, button); }

}  // namespace vellumax
