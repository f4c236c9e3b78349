// Creating the pane's windows, image lists, fonts and fixed items, and its tooltip.
#include <initializer_list>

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

constexpr std::uint32_t kTabTreeStyle =
    ui::wsChild | ui::tvsHasButtons | ui::tvsHasLines | ui::tvsLinesAtRoot |
    ui::tvsDisableDragDrop | ui::tvsShowSelAlways | ui::tvsNoTooltips | ui::tvsTrackSelect;
constexpr std::uint32_t kStripStyle =
    ui::wsChild | ui::tvsHasButtons | ui::tvsShowSelAlways | ui::tvsNoTooltips | ui::tvsNoScroll;

constexpr std::array<std::string_view, 4> kTabTexts{"Home", "Sheets", "Favorites", "History"};

// Oldest first, so that "Today" is at the bottom.
constexpr std::array<std::string_view, 9> kHistoryBuckets{
    "91 Days or More",  "31-to-90 Days Ago", "15-to-30 Days Ago",
    "5-to-14 Days Ago", "4 Days Ago",        "3 Days Ago",
    "2 Days Ago",       "Yesterday",         "Today",
};

std::unique_ptr<ui::ImageList> imageList(int width, int height,
                                         std::initializer_list<int> bitmaps) {
    auto list = std::make_unique<ui::ImageList>(width, height);
    for (int bitmap : bitmaps) list->add(bitmap);
    return list;
}

// A top-level item that shows as an expanded container although it starts
// without children.
void showAsExpandedContainer(ui::TreeView& tree, ui::TreeItem* item) {
    auto* temporary = tree.insertItem(item, ui::TreeView::InsertPos::last(), "");
    tree.expand(item, ui::ExpandAction::expand);
    tree.deleteItem(temporary);
}

}  // namespace

Pane::Pane(Addin& addin) : addin_(addin) {}
Pane::~Pane() = default;

void Pane::createPaneWindows() {
    using namespace bitmapId;
    auto& windows = addin_.windows();
    auto& options = addin_.options();

    whiteBrush = windows.createBrush(ui::rgb(255, 255, 255));
    lightYellowBrush = windows.createBrush(ui::rgb(254, 254, 165));

    paneMainWindow = &windows.createWindow("x000MainQuorbix", "Main", nullptr, {30, 30, 230, 230},
                                           ui::wsClipChildren, ui::wsExToolWindow);
    paneMainWindow->setProcedure(
        [this](ui::Window&, const ui::Message& message) { return procedure(message); });
    hwndTree = &windows.createTreeView(paneMainWindow, kTabTreeStyle);
    hwndTreeFavs = &windows.createTreeView(paneMainWindow, kTabTreeStyle & ~ui::tvsLinesAtRoot);
    hwndTreeHistory = &windows.createTreeView(paneMainWindow, kTabTreeStyle);
    hwndTreeHistoryComplete = &windows.createTreeView(paneMainWindow, kTabTreeStyle);
    hwndTreeSheets = &windows.createTreeView(paneMainWindow, kTabTreeStyle);
    titleStrip = &windows.createTreeView(paneMainWindow, kStripStyle | ui::wsVisible);
    infoArea = &windows.createTreeView(paneMainWindow, kStripStyle);
    hwndTab = &windows.createTabControl(
        paneMainWindow, ui::wsChild | ui::wsVisible | ui::wsClipSiblings, {0, 0, 100, 20});
    hwndToolbar = &windows.createToolbar(
        paneMainWindow, ui::wsChild | ui::wsVisible | ui::wsClipSiblings, {90, 0, 104, 16});
    hwndSearchBox =
        &windows.createEdit(paneMainWindow, "Instant Search...", ui::wsChild | ui::wsVisible,
                            ui::wsExClientEdge | ui::wsExWindowEdge, {10, 0, 210, 200});
    hwndSortScratch = &windows.createTreeView(paneMainWindow, 0);

    toolbarImages[tabHome] =
        imageList(14, 16, {extractText, summaryReport, addToFavorites, refreshTree});
    toolbarImages[tabSheets] =
        imageList(14, 16, {extractText, indexSheet, sortSheets, moreActions});
    toolbarImages[tabFavorites] =
        imageList(14, 16, {extractText, newGroup, addFavoritesDialog, removeEntries});
    toolbarImages[tabHistory] = imageList(
        14, 16,
        {extractText, historyCompleteOff, addToFavorites, removeEntries, historyCompleteOn});
    if (options.option(OptionKey::historyComplete) == 1)
        toolbarImages[tabHistory]->replace(1, historyCompleteOn);
    hwndToolbar->setImageList(toolbarImages[tabHome].get());
    hwndToolbar->setButtonSize({14, 16});
    for (int i = 0; i < toolbarButtonCount; ++i) hwndToolbar->addButton(i, i);
    hwndToolbar->show(true);

    homeImages = imageList(
        16, 15,
        {workbook, comments, hyperlinks, lists, shapes, names, formulae, smartTags, autoFilters,
         validations, condFormats, pivotTables, chartSheet, worksheet, activeObject});
    favoritesImages = imageList(15, 16, {favoritesItem});
    historyImages = imageList(16, 15, {historyItem});
    sheetsImages = imageList(16, 15, {workbook, worksheet});
    titleStrip->setItemHeight(100);
    infoArea->setItemHeight(150);

    if (options.option(OptionKey::homeIcons) == 1) hwndTree->setImageList(homeImages.get());
    hwndTreeFavs->setImageList(favoritesImages.get());
    hwndTreeHistory->setImageList(historyImages.get());
    hwndTreeHistoryComplete->setImageList(historyImages.get());
    hwndTreeSheets->setImageList(sheetsImages.get());

    for (int i = 0; i < static_cast<int>(kTabTexts.size()); ++i)
        hwndTab->insertTab(i, std::string(kTabTexts[i]));

    addin_.host().ctpHostWindow = nullptr;

    for (auto* tree : {hwndTree, hwndTreeFavs, titleStrip})
        tree->setBackgroundColor(ui::rgb(253, 253, 253));
    infoArea->setBackgroundColor(ui::rgb(252, 231, 142));

    hwndTab->setFont(fonts.tab);
    hwndSearchBox->setFont(fonts.regular8);

    auto last = ui::TreeView::InsertPos::last();
    favoritesSpacer = hwndTreeFavs->insertItem(nullptr, last, "");
    itemFavs = hwndTreeFavs->insertItem(nullptr, last, "");
    groupsSpacer = hwndTreeFavs->insertItem(nullptr, last, "");
    itemGroups = hwndTreeFavs->insertItem(nullptr, last, "");
    showAsExpandedContainer(*hwndTreeFavs, itemFavs);
    showAsExpandedContainer(*hwndTreeFavs, itemGroups);
    titleItem = titleStrip->insertItem(nullptr, last, "");
    infoItem = infoArea->insertItem(nullptr, last, "");
    for (std::size_t i = 0; i < kHistoryBuckets.size(); ++i) {
        historyBuckets[i] =
            hwndTreeHistory->insertItem(nullptr, last, std::string(kHistoryBuckets[i]));
        historyCompleteBuckets[i] =
            hwndTreeHistoryComplete->insertItem(nullptr, last, std::string(kHistoryBuckets[i]));
    }

    windows.setTimer(*paneMainWindow, paneTimerId, paneTimerPeriodMs);
}

void Pane::createTooltipWindows() {
    auto& windows = addin_.windows();
    hwndTooltip = &windows.createWindow("tooltipClassNew", "", nullptr, {0, 0, 150, 45}, 0,
                                        ui::wsExTopmost | ui::wsExToolWindow);
    hwndTooltipShadow =
        &windows.createWindow("tooltipClassNew", "", nullptr, {0, 0, 150, 165}, 0,
                              ui::wsExLayered | ui::wsExTopmost | ui::wsExToolWindow);
    hwndTooltipShadow->setBackgroundColor(ui::rgb(0, 0, 0));
    hwndTooltip->setFont(fonts.regular8);
}

void Pane::showTooltip(int x, int y, std::string_view text) {
    ui::Size extent = ui::measureText(fonts.regular8, text);
    int width = extent.cx + 7;
    int height = extent.cy + 5;
    if (x + width > addin_.windows().screenSize().cx) x = x - width + 7;
    hwndTooltipShadow->move(x + 3, y + 3, width, height);
    hwndTooltip->move(x, y, width, height);
    hwndTooltipShadow->show(true);
    hwndTooltip->show(true);
    hwndTooltip->setText(std::string(text));
    if (auto* canvas = hwndTooltip->canvas()) {
        canvas->drawBitmap(bitmapId::tooltipBackground, 0, 0, width, height,
                           ui::rgb(255, 255, 255));
        canvas->selectFont(fonts.regular8);
        canvas->setTransparentBackground(true);
        canvas->textOut(5, 3, text);
    }
}

}  // namespace vellumax
