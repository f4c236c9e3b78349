#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/font.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image_list.h"
#include "platform/ui/messages.h"

namespace ui {
class Canvas;
class Window;
class TreeView;
class TreeItem;
class TabControl;
class Toolbar;
class Edit;
}  // namespace ui

namespace vellumax {

class Addin;

// Tab indexes, as stored under OptionKey::currentTab.
enum PaneTab : int { tabHome = 0, tabSheets = 1, tabFavorites = 2, tabHistory = 3 };

// The fonts the pane draws with, created once.
struct PaneFonts {
    ui::FontDesc tab{"Arial Bold", 8};
    ui::FontDesc regular7{"Arial", 7};
    ui::FontDesc bold8{"Arial Bold", 8};
    ui::FontDesc bold9{"Arial Bold", 9};
    ui::FontDesc bold10{"Arial Bold", 10};
    ui::FontDesc regular8{"Arial", 8};
    ui::FontDesc bold12{"Arial Bold", 12};
    ui::FontDesc bold14{"Arial Bold", 14};
    ui::FontDesc infoBold10{"Verdana", 10, 700};
    ui::FontDesc info8{"Verdana", 8};
};

// The pane: its windows, their layout and the procedure that receives every
// message of the pane window.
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
    void postSelectionChanged(ui::TreeView& tree, ui::TreeItem* item, std::intptr_t wParam);
    // True while the application is in cell-edit mode; handlers that would call it do nothing then.
    bool excelIsEditing() const;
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
    // Draws a label at (x, y), highlighting the first case-insensitive
    // occurrence of the search text; labels without it are drawn greyed out.
    void drawHighlightedText(ui::Canvas& canvas, int x, int y, std::string_view text);

    ui::Window* paneMainWindow = nullptr;
    ui::TreeView* hwndTree = nullptr;
    ui::TreeView* hwndTreeFavs = nullptr;
    ui::TreeView* hwndTreeHistory = nullptr;
    ui::TreeView* hwndTreeHistoryComplete = nullptr;
    ui::TreeView* hwndTreeSheets = nullptr;
    ui::TreeView* titleStrip = nullptr;
    ui::TreeView* infoArea = nullptr;
    ui::TabControl* hwndTab = nullptr;
    ui::Toolbar* hwndToolbar = nullptr;
    ui::Edit* hwndSearchBox = nullptr;
    ui::TreeView* hwndSortScratch = nullptr;
    ui::Window* hwndTooltip = nullptr;
    ui::Window* hwndTooltipShadow = nullptr;
    ui::TreeView* curTree = nullptr;

    // The fixed items of the Favorites tree, the strips and the history buckets.
    ui::TreeItem* favoritesSpacer = nullptr;
    ui::TreeItem* itemFavs = nullptr;
    ui::TreeItem* groupsSpacer = nullptr;
    ui::TreeItem* itemGroups = nullptr;
    ui::TreeItem* titleItem = nullptr;
    ui::TreeItem* infoItem = nullptr;
    std::array<ui::TreeItem*, 9> historyBuckets{};
    std::array<ui::TreeItem*, 9> historyCompleteBuckets{};

    int tabHeight = 17;
    int infoPanelHeight = 1;
    int headerHeight = 21;
    int searchBoxHeight = 21;
    int paneWidth = 0;

    bool isDragging = false;
    ui::Point dragStartPoint;
    ui::TreeItem* selectionAnchor = nullptr;
    ui::TreeItem* pendingDeselectItem = nullptr;
    bool pendingSelectionReset = false;
    bool paneResizing = false;
    ui::TreeItem* savedHomeCaret = nullptr;
    // The Favorites band is highlighted while favorites are dragged over it.
    bool favoritesBandHighlighted = false;
    // The instant-search text; empty when no search is under way.
    std::string searchText;
    // A title to give the application's "Unprotect Sheet" prompt once it shows.
    bool unprotectTitleRequested = false;
    std::string unprotectTitle;

    PaneFonts fonts;
    int whiteBrush = 0;
    int lightYellowBrush = 0;
    std::array<std::unique_ptr<ui::ImageList>, 4> toolbarImages;
    std::unique_ptr<ui::ImageList> homeImages;
    std::unique_ptr<ui::ImageList> favoritesImages;
    std::unique_ptr<ui::ImageList> historyImages;
    std::unique_ptr<ui::ImageList> sheetsImages;

    static constexpr int paneTimerId = 1111;
    static constexpr int paneTimerPeriodMs = 25;

    // Timer counters.
    int tooltipStillTicks = 0;
    int lastTooltipButton = -1;
    int layoutTicks = 0;
    ui::Point lastCursor;

private:
    ui::Result procedure(const ui::Message& message);
    ui::Result onNotify(const ui::Notify& notify);
    ui::Result onSelectionChanging(const ui::Notify& notify);
    ui::Result onItemExpanding(const ui::Notify& notify);
    // Custom drawing of every tree and strip of the pane.
    ui::Result onCustomDraw(const ui::Notify& notify);
    void onMouseMove(ui::Point pt);
    void onLButtonDown(ui::Point pt);
    void onLButtonUp();
    void onCaptureLost();
    void onClick(const ui::Notify& notify);
    void onDoubleClick(const ui::Notify& notify);
    void onRightClick(const ui::Notify& notify);
    void onSelectionChanged(const ui::Notify& notify);
    void showEntryDetails(ui::TreeView& tree, ui::TreeItem* item);
    void onToolbarCommand(int button);
    void onHotKey(const ui::HotKey& key);
    // Makes the target the caret, scrolls to it and navigates to it like a click.
    void selectByKey(ui::TreeView& tree, ui::TreeItem* target);
    void onTimer(int id);
    void claimHotKeysWithForeground();
    void focusFollowsMouse();
    void showToolbarTooltips();
    void retitleUnprotectPrompt();
    void onTabChange();
    void clearDragState();
    bool isMultiSelectTree(const ui::TreeView* tree) const;
    ui::TreeView* treeOf(const ui::Window* window) const;

    Addin& addin_;
};

}  // namespace vellumax
