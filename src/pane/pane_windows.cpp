// Creating the pane's windows, image lists, fonts and fixed items, and its tooltip.
#include <initializer_list>

#include "favorites/favorites.h"
#include "host/addin.h"
#include "pane/bitmap_ids.h"
#include "pane/pane.h"
#include "pane/pane_commands.h"
#include "platform/ui/canvas.h"
#include "platform/ui/edit.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// Shared by the five large trees. wsVisible is left out, so they are created hidden, unlike the
// title strip, tab control, toolbar and search box, which add it.
constexpr std::uint32_t kTabTreeStyle =
    ui::wsChild | ui::tvsHasButtons | ui::tvsHasLines | ui::tvsLinesAtRoot |
    ui::tvsDisableDragDrop | ui::tvsShowSelAlways | ui::tvsNoTooltips | ui::tvsTrackSelect;
// For the title strip and the info area. Scrolling is off because they hold one tall item each,
// inserted in createPaneWindows.
constexpr std::uint32_t kStripStyle =
    ui::wsChild | ui::tvsHasButtons | ui::tvsShowSelAlways | ui::tvsNoTooltips | ui::tvsNoScroll;

// The position in this array becomes the tab's index in insertTab, so reordering the texts
// renumbers the tabs.
constexpr std::array<std::string_view, 4> kTabTexts{"Home", "Sheets", "Favorites", "History"};

// Oldest first, so that "Today" is at the bottom.
constexpr std::array<std::string_view, 9> kHistoryBuckets{
    "91 Days or More",  "31-to-90 Days Ago", "15-to-30 Days Ago",
    "5-to-14 Days Ago", "4 Days Ago",        "3 Days Ago",
    "2 Days Ago",       "Yesterday",         "Today",
};

// The order of the bitmaps fixes their indices: the first is image 0. Controls are later given
// plain pointers to these lists, so whoever receives the result must keep it alive while a control
// uses it.
std::unique_ptr<ui::ImageList> imageList(int width, int height,
                                         std::initializer_list<int> bitmaps) {
    auto list = std::make_unique<ui::ImageList>(width, height);
    for (int bitmap : bitmaps) list->add(bitmap);
    return list;
}

// A top-level item that shows as an expanded container although it starts
// without children.
void showAsExpandedContainer(ui::TreeView& tree, ui::TreeItem* item) {
    // A tree view does not expand an item without children, so a blank child exists just long
    // enough for the expand call. Deleting it before that call would leave the item collapsed.
    auto* temporary = tree.insertItem(item, ui::TreeView::InsertPos::last(), "");
    tree.expand(item, ui::ExpandAction::expand);
    tree.deleteItem(temporary);
}

}  // namespace

// The parts receive this pane while it is still being built, so their constructors may hold on to
// the reference but must not rely on the pane's windows, which createPaneWindows makes later.
Pane::Pane(Addin& addin)
    : drag(*this, addin),
      search(addin),
      menus(addin, *this),
      dispatcher(addin, *this),
      addin_(addin) {}
Pane::~Pane() = default;

// Windows are created first, since everything after works through their pointers. The fonts are
// read here but not created, so they have to be ready before the call.
void Pane::createPaneWindows() {
    using namespace bitmapId;
    auto& windowSystem = addin_.windows();
    auto& options = addin_.options();

    resources.whiteBrush = windowSystem.createBrush(ui::rgb(255, 255, 255));
    resources.lightYellowBrush = windowSystem.createBrush(ui::rgb(254, 254, 165));

    windows.paneMainWindow =
        &windowSystem.createWindow("x000MainQuorbix", "Main", nullptr, {30, 30, 230, 230},
                                   ui::wsClipChildren, ui::wsExToolWindow);
    // The lambda captures the pane by pointer, so the pane has to outlive the window's use of this
    // procedure.
    windows.paneMainWindow->setProcedure(
        [this](ui::Window&, const ui::Message& message) { return procedure(message); });
    windows.hwndTree = &windowSystem.createTreeView(windows.paneMainWindow, kTabTreeStyle);
    // Without tvsLinesAtRoot the top-level rows get no lines or expand buttons. In this tree those
    // rows are the two blank spacers and the two fixed containers.
    windows.hwndTreeFavs =
        &windowSystem.createTreeView(windows.paneMainWindow, kTabTreeStyle & ~ui::tvsLinesAtRoot);
    windows.hwndTreeHistory = &windowSystem.createTreeView(windows.paneMainWindow, kTabTreeStyle);
    windows.hwndTreeHistoryComplete =
        &windowSystem.createTreeView(windows.paneMainWindow, kTabTreeStyle);
    windows.hwndTreeSheets = &windowSystem.createTreeView(windows.paneMainWindow, kTabTreeStyle);
    windows.titleStrip =
        &windowSystem.createTreeView(windows.paneMainWindow, kStripStyle | ui::wsVisible);
    windows.infoArea = &windowSystem.createTreeView(windows.paneMainWindow, kStripStyle);
    windows.hwndTab = &windowSystem.createTabControl(
        windows.paneMainWindow, ui::wsChild | ui::wsVisible | ui::wsClipSiblings, {0, 0, 100, 20});
    windows.hwndToolbar = &windowSystem.createToolbar(
        windows.paneMainWindow, ui::wsChild | ui::wsVisible | ui::wsClipSiblings, {90, 0, 104, 16});
    // The hint is ordinary edit text, not a separate prompt, which is why
    // InstantSearch::onEditChange has to put it back whenever the box becomes empty.
    windows.hwndSearchBox = &windowSystem.createEdit(
        windows.paneMainWindow, std::string(searchBoxHint), ui::wsChild | ui::wsVisible,
        ui::wsExClientEdge | ui::wsExWindowEdge, {10, 0, 210, 200});
    windows.hwndSortScratch = &windowSystem.createTreeView(windows.paneMainWindow, 0);

    // There is one list per tab, with matching positions, so that attaching another list changes
    // the pictures without rebuilding the buttons. Position 0 is extractText in all four.
    resources.toolbarImages[tabHome] =
        imageList(14, 16, {extractText, summaryReport, addToFavorites, refreshTree});
    resources.toolbarImages[tabSheets] =
        imageList(14, 16, {extractText, indexSheet, sortSheets, moreActions});
    resources.toolbarImages[tabFavorites] =
        imageList(14, 16, {extractText, newGroup, addFavoritesDialog, removeEntries});
    // Index 1 shows whether the complete history is on. The "on" picture is appended as index 4,
    // which keeps the first four positions in line with the other tabs' lists.
    resources.toolbarImages[tabHistory] = imageList(
        14, 16,
        {extractText, historyCompleteOff, addToFavorites, removeEntries, historyCompleteOn});
    // A saved setting of 1 puts the "on" picture into index 1 from the start, so the button agrees
    // with the option.
    if (options.option(OptionKey::historyComplete) == 1)
        resources.toolbarImages[tabHistory]->replace(1, historyCompleteOn);
    // The toolbar begins with the Home pictures. A plain pointer is passed, so resources keeps
    // ownership of the list.
    windows.hwndToolbar->setImageList(resources.toolbarImages[tabHome].get());
    windows.hwndToolbar->setButtonSize({14, 16});
    for (int i = 0; i < toolbarButtonCount; ++i) windows.hwndToolbar->addButton(i, i);
    windows.hwndToolbar->show(true);

    // Indices 1 to 13 run in the same order as the category codes in popup_menus.cpp, shifted by
    // one: comments are image 1 and code 0, worksheet is image 13 and code 12. The workbook is
    // image 0.
    resources.homeImages = imageList(
        16, 15,
        {workbook, comments, hyperlinks, lists, shapes, names, formulae, smartTags, autoFilters,
         validations, condFormats, pivotTables, chartSheet, worksheet, activeObject});
    resources.favoritesImages = imageList(15, 16, {favoritesItem});
    resources.historyImages = imageList(16, 15, {historyItem});
    resources.sheetsImages = imageList(16, 15, {workbook, worksheet});
    // These heights let the single item of the strip, and that of the info area, serve as a whole
    // panel rather than a text row.
    windows.titleStrip->setItemHeight(100);
    windows.infoArea->setItemHeight(150);

    // The list is built whatever the option says; with the icons off it is just not attached.
    if (options.option(OptionKey::homeIcons) == 1)
        windows.hwndTree->setImageList(resources.homeImages.get());
    windows.hwndTreeFavs->setImageList(resources.favoritesImages.get());
    windows.hwndTreeHistory->setImageList(resources.historyImages.get());
    windows.hwndTreeHistoryComplete->setImageList(resources.historyImages.get());
    windows.hwndTreeSheets->setImageList(resources.sheetsImages.get());

    for (int i = 0; i < static_cast<int>(kTabTexts.size()); ++i)
        windows.hwndTab->insertTab(i, std::string(kTabTexts[i]));

    // The first showing on the pane's timer finds the dock window of older versions.
    if (addin_.host().excelVersion != 12) addin_.findExcelMainWindow();
    addin_.host().ctpHostWindow = nullptr;

    for (auto* tree : {windows.hwndTree, windows.hwndTreeFavs, windows.titleStrip})
        tree->setBackgroundColor(ui::rgb(253, 253, 253));
    windows.infoArea->setBackgroundColor(ui::rgb(252, 231, 142));

    windows.hwndTab->setFont(fonts.tab);
    windows.hwndSearchBox->setFont(fonts.regular8);

    auto last = ui::TreeView::InsertPos::last();
    // Insertion order is display order: spacer, favorites, spacer, groups. The pointers are kept
    // because their texts are blank and other code recognises these rows by address, as PopupMenus
    // does to withhold commands from them.
    items.favoritesSpacer = windows.hwndTreeFavs->insertItem(nullptr, last, "");
    items.itemFavs = windows.hwndTreeFavs->insertItem(nullptr, last, "");
    items.groupsSpacer = windows.hwndTreeFavs->insertItem(nullptr, last, "");
    items.itemGroups = windows.hwndTreeFavs->insertItem(nullptr, last, "");
    showAsExpandedContainer(*windows.hwndTreeFavs, items.itemFavs);
    showAsExpandedContainer(*windows.hwndTreeFavs, items.itemGroups);
    items.titleItem = windows.titleStrip->insertItem(nullptr, last, "");
    items.infoItem = windows.infoArea->insertItem(nullptr, last, "");
    // Index i means the same period in both history trees: 0 is "91 Days or More", 7 is
    // "Yesterday" and 8 is "Today". The two arrays in items must have room for all nine.
    for (std::size_t i = 0; i < kHistoryBuckets.size(); ++i) {
        items.historyBuckets[i] =
            windows.hwndTreeHistory->insertItem(nullptr, last, std::string(kHistoryBuckets[i]));
        items.historyCompleteBuckets[i] = windows.hwndTreeHistoryComplete->insertItem(
            nullptr, last, std::string(kHistoryBuckets[i]));
    }

    auto& favorites = addin_.favorites();
    // By now the trees, their images and the fixed rows exist, so the stored entries have
    // somewhere to go.
    favorites.readSessionFiles();
    favorites.readHistory();
    favorites.readHistoryComplete();

    // Started last, so that the first tick finds the windows and items above in place.
    windowSystem.setTimer(*windows.paneMainWindow, paneTimerId, paneTimerPeriodMs);
}

// Both windows have no parent and no wsVisible, so they stay hidden until showTooltip, which uses
// the pointers unchecked and therefore needs this call first.
void Pane::createTooltipWindows() {
    auto& windowSystem = addin_.windows();
    tooltips.hwndTooltip = &windowSystem.createWindow(
        "tooltipClassNew", "", nullptr, {0, 0, 150, 45}, 0, ui::wsExTopmost | ui::wsExToolWindow);
    tooltips.hwndTooltipShadow =
        &windowSystem.createWindow("tooltipClassNew", "", nullptr, {0, 0, 150, 165}, 0,
                                   ui::wsExLayered | ui::wsExTopmost | ui::wsExToolWindow);
    tooltips.hwndTooltipShadow->setBackgroundColor(ui::rgb(0, 0, 0));
    tooltips.hwndTooltip->setFont(fonts.regular8);
}

// Takes screen coordinates, since x is compared with the screen width.
void Pane::showTooltip(int x, int y, std::string_view text) {
    ui::Size extent = ui::measureText(fonts.regular8, text);
    // The text is drawn at (5, 3), so these sums leave 2 pixels free on the right and below. An
    // extent of 93 by 13 gives a window of 100 by 18.
    int width = extent.cx + 7;
    int height = extent.cy + 5;
    // A tooltip that would cross the right edge is placed to the left instead. On a screen 1024
    // wide, x 1000 and width 100 give 1000 - 100 + 7 = 907, so it ends at 1007.
    if (x + width > addin_.windows().screenSize().cx) x = x - width + 7;
    tooltips.hwndTooltipShadow->move(x + 3, y + 3, width, height);
    tooltips.hwndTooltip->move(x, y, width, height);
    // The shadow, offset by 3 pixels, is shown before the tooltip so that the tooltip comes up
    // over it.
    tooltips.hwndTooltipShadow->show(true);
    tooltips.hwndTooltip->show(true);
    tooltips.hwndTooltip->setText(std::string(text));
    // Drawing follows show and setText because either may repaint the window and wipe what was
    // drawn. Without a canvas, the window text is all that is set.
    if (auto* canvas = tooltips.hwndTooltip->canvas()) {
        canvas->drawBitmap(bitmapId::tooltipBackground, 0, 0, width, height,
                           ui::rgb(255, 255, 255));
        canvas->selectFont(fonts.regular8);
        // Keeps the letters from painting a solid box over the background bitmap.
        canvas->setTransparentBackground(true);
        canvas->textOut(5, 3, text);
    }
}

}  // namespace vellumax
