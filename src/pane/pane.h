#pragma once

#include <string>
#include <string_view>

#include "pane/command_dispatcher.h"
#include "pane/drag_drop.h"
#include "pane/instant_search.h"
#include "pane/pane_state.h"
#include "pane/popup_menus.h"
#include "platform/ui/messages.h"

namespace vellumax {

class Addin;

// The pane: its state, and the procedure that receives every message of the
// pane window and hands it to the unit that handles it.
class Pane {
public:
    explicit Pane(Addin& addin);
    ~Pane();

    void createPaneWindows();
    void createTooltipWindows();
    void paneLayout();
    // Shows the tooltip with text at a screen position.
    void showTooltip(int x, int y, std::string_view text);
    // Gives the caret item the selected state and takes it from every other visible item.
    void resetSelectionToCaret(ui::TreeView& tree);
    // Posts a by-mouse selection notification for the item, so that it is navigated to like a
    // click.
    void postSelectionChanged(ui::TreeView& tree, ui::TreeItem* item);
    // True while the application is in cell-edit mode; handlers that would call it do nothing then.
    bool excelIsEditing() const;
    // Shows text in the information area below the current tree.
    void showInfo(const std::string& text);

    // What the explorer works on.
    ui::Window* mainWindow() const { return windows.paneMainWindow; }
    ui::TreeView& homeTree() const { return *windows.hwndTree; }
    ui::TreeView& sheetsTree() const { return *windows.hwndTreeSheets; }
    bool sheetsTreeIsCurrent() const { return windows.curTree == windows.hwndTreeSheets; }
    bool isDragging() const { return drag.isDragging; }

    // The commands of the History tab.
    void toggleHistoryComplete();
    void deleteHistoryEntry();
    // The shortcuts' moves: into or out of the caret item, to the previous or
    // next visible item, workbook or tab.
    void stepIntoCaret();
    void stepOutOfCaret();
    void selectVisibleNeighbour(bool next);
    void selectNeighbourWorkbook(bool next);
    void selectNeighbourTab(bool next);

    PaneWindows windows;
    PaneItems items;
    PaneLayout layout;
    SelectionState selection;
    TooltipWindows tooltips;
    TimerCounters timer;
    UnprotectPrompt unprotect;
    PaneFonts fonts;
    PaneResources resources;

    DragDrop drag;
    InstantSearch search;
    PopupMenus menus;
    CommandDispatcher dispatcher;

    static constexpr int paneTimerId = 1111;
    static constexpr int paneTimerPeriodMs = 25;

private:
    ui::Result procedure(const ui::Message& message);
    ui::Result onNotify(const ui::Notify& notify);
    ui::Result onSelectionChanging(const ui::Notify& notify);
    ui::Result onItemExpanding(const ui::Notify& notify);
    // Custom drawing of every tree and strip of the pane.
    ui::Result onCustomDraw(const ui::Notify& notify);
    void onMouseMove(ui::Point pt);
    void showResizeCursor(ui::Point pt);
    void onLButtonDown(ui::Point pt);
    void onLButtonUp();
    void onCaptureLost();
    void onClick(const ui::Notify& notify);
    void onDoubleClick(const ui::Notify& notify);
    void onSelectionChanged(const ui::Notify& notify);
    void showEntryDetails(ui::TreeView& tree, ui::TreeItem* item);
    void onToolbarCommand(int button);
    void onHotKey(const ui::HotKey& key);
    // Makes the target the caret, scrolls to it and navigates to it like a click.
    void selectByKey(ui::TreeView& tree, ui::TreeItem* target);
    // Older versions: the pane's width and left edge from its bar, following
    // a drag of the pane's edge.
    void olderVersionBarExtent(int& width, int& left);
    void onTimer(int id);
    void claimHotKeysWithForeground();
    void focusFollowsMouse();
    void showToolbarTooltips();
    void retitleUnprotectPrompt();
    void onTabChange();
    bool isMultiSelectTree(const ui::TreeView* tree) const;
    ui::TreeView* treeOf(const ui::Window* window) const;

    Addin& addin_;
};

}  // namespace vellumax
