#pragma once

// The pane's state, grouped by what it serves; the Pane owns one of each.

#include <array>
#include <memory>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image_list.h"

namespace ui {
class Window;
class TreeView;
class TreeItem;
class TabControl;
class Toolbar;
class Edit;
}  // namespace ui

namespace vellumax {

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

// The pane's windows; curTree is the tree of the current tab.
struct PaneWindows {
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
    ui::TreeView* curTree = nullptr;
};

// The fixed items of the Favorites tree, the strips and the history buckets.
struct PaneItems {
    ui::TreeItem* favoritesSpacer = nullptr;
    ui::TreeItem* itemFavs = nullptr;
    ui::TreeItem* groupsSpacer = nullptr;
    ui::TreeItem* itemGroups = nullptr;
    ui::TreeItem* titleItem = nullptr;
    ui::TreeItem* infoItem = nullptr;
    std::array<ui::TreeItem*, 9> historyBuckets{};
    std::array<ui::TreeItem*, 9> historyCompleteBuckets{};
};

// The layout's metrics; the information area's height comes from its drawing.
struct PaneLayout {
    int tabHeight = 17;
    int infoPanelHeight = 1;
    int headerHeight = 21;
    int searchBoxHeight = 21;
    int paneWidth = 0;
    // The pane's inner edge is being dragged to resize it.
    bool paneResizing = false;
};

// The multi-selection of clicks in the Sheets and Favorites trees.
struct SelectionState {
    ui::TreeItem* selectionAnchor = nullptr;
    ui::TreeItem* pendingDeselectItem = nullptr;
    bool pendingSelectionReset = false;
    // The Home tree's caret while another tab is shown.
    ui::TreeItem* savedHomeCaret = nullptr;
};

struct TooltipWindows {
    ui::Window* hwndTooltip = nullptr;
    ui::Window* hwndTooltipShadow = nullptr;
};

// The pane timer's counters.
struct TimerCounters {
    int tooltipStillTicks = 0;
    int lastTooltipButton = -1;
    int layoutTicks = 0;
    ui::Point lastCursor;
};

// A title to give the application's "Unprotect Sheet" prompt once it shows.
struct UnprotectPrompt {
    bool unprotectTitleRequested = false;
    std::string unprotectTitle;
};

// The brushes and image lists the pane creates once.
struct PaneResources {
    int whiteBrush = 0;
    int lightYellowBrush = 0;
    std::array<std::unique_ptr<ui::ImageList>, 4> toolbarImages;
    std::unique_ptr<ui::ImageList> homeImages;
    std::unique_ptr<ui::ImageList> favoritesImages;
    std::unique_ptr<ui::ImageList> historyImages;
    std::unique_ptr<ui::ImageList> sheetsImages;
};

}  // namespace vellumax
