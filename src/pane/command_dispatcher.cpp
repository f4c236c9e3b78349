/*
 * Turns one caption into calls on the pane, the organizer and the favorites. onClick first runs
 * the pane-wide tests, which look for a text anywhere in the caption, then hands the same caption
 * to the handler of the tree being shown, where most tests want the exact text. The tests are
 * separate ifs, not an else chain, so one caption can set off several actions, and a new caption
 * must be checked against all of them.
 */
#include "pane/command_dispatcher.h"

#include <array>

#include "explorer/tree_utilities.h"
#include "favorites/favorites.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "organizer/organizer.h"
#include "pane/pane.h"
#include "pane/pane_commands.h"
#include "platform/excel/application.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// The search is case-sensitive and accepts any position: "&Help..." still matches "Help", but an
// "&" inside the word, as in "H&elp", does not.
bool contains(std::string_view caption, std::string_view part) {
    return caption.find(part) != std::string_view::npos;
}

// The sort menu's captions in SortMode order.
constexpr std::array<std::string_view, 6> kSortCaptions{
    "A-Z Alphabetical", "Z-A Alphabetical",   "A-Z Alphanumeric",
    "Z-A Alphanumeric", "Sort By Visibility", "Sort By Protection",
};

}  // namespace

void CommandDispatcher::onClick(std::string_view caption) {
    if (contains(caption, "Home")) selectTab("Home");
    // Sheet commands such as "Delete Sheets" hold this word too, so they select the Sheets tab
    // first and then go on to the tree's handler below.
    if (contains(caption, "Sheets")) selectTab("Sheets");
    // The length keeps "Add Workbook to Favorites" and "Sort These Favorites" from switching tabs.
    if (contains(caption, "Favorites") && caption.size() < 12) selectTab("Favorites");
    if (contains(caption, "History")) selectTab("History");
    // Both spellings are tested because neither text contains the other.
    if (contains(caption, "Hide/Show Pane") || contains(caption, "HideShow"))
        runPaneCommand(addin_, PaneCommand::hideShowPane);
    if (contains(caption, "Switch Pane Side") || contains(caption, "SwitchPaneSide"))
        runPaneCommand(addin_, PaneCommand::switchPaneSide);
    if (contains(caption, "Quick Toggle")) runPaneCommand(addin_, PaneCommand::quickToggle);
    if (contains(caption, "Options")) runPaneCommand(addin_, PaneCommand::optionsDialog);
    if (contains(caption, "CheckUpdates")) {
        // Stored before the dialog command runs, so the option is already set when that command
        // starts. "CheckUpdates" doesn't contain "Options", so the test above doesn't open the
        // dialog as well.
        addin_.options().option(OptionKey::optionsPage) = 4;
        runPaneCommand(addin_, PaneCommand::optionsDialog);
    }
    if (contains(caption, "Help")) runPaneCommand(addin_, PaneCommand::help);
    if (contains(caption, "Extract All Displayed Text...") || contains(caption, "ExtractText"))
        runPaneCommand(addin_, PaneCommand::extractText);
    if (contains(caption, "Generate Report") || contains(caption, "GenerateReport"))
        runPaneCommand(addin_, PaneCommand::summaryReport);
    if (contains(caption, "IndexSheet") || contains(caption, "Make Index Sheet"))
        runPaneCommand(addin_, PaneCommand::indexSheet);

    // w refers to the live window set, so curTree is read only now and shows any change the
    // commands above made to it. At most one handler runs; a tree that is none of the first three
    // is taken for the history.
    auto& w = pane_.windows;
    if (w.curTree == w.hwndTree)
        homeCommand(caption);
    else if (w.curTree == w.hwndTreeSheets)
        sheetsCommand(caption);
    else if (w.curTree == w.hwndTreeFavs)
        favoritesCommand(caption);
    else if (w.curTree)
        historyCommand(caption);
}

// Without a tab control, or with no tab of that text, the current tab stays.
void CommandDispatcher::selectTab(std::string_view name) {
    auto* tabs = pane_.windows.hwndTab;
    if (!tabs) return;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == name) {
            tabs->setCurFocus(i);
            return;
        }
    }
}

void CommandDispatcher::homeCommand(std::string_view caption) {
    auto& tree = *pane_.windows.hwndTree;
    auto* selected = tree.caret();
    // The workbook node of the selection, also when the selection is the workbook itself.
    auto* node = selected ? upToTwoLevels(tree, selected) : nullptr;
    auto& host = addin_.host();
    if (!node || !host.workbooks) return;
    // Node values count workbooks from 0 and the workbooks collection from 1, so value 0 asks for
    // item 1. If the lookup fails, none of the commands below run, sorting included.
    auto wb = absentOnError([&] { return host.workbooks->item(tree.value(node) + 1); });
    if (!wb) return;
    // Passes the selected node itself, not the workbook node found above.
    if (caption == "Select") pane_.postSelectionChanged(tree, selected);
    if (contains(caption, "Sort")) addin_.organizer().sortObjectList();
    if (contains(caption, "Add Workbook to Favorites"))
        addin_.favorites().addFavorite(wb->fullName());
}

void CommandDispatcher::sheetsCommand(std::string_view caption) {
    auto& organizer = addin_.organizer();
    // The position in the table becomes the SortMode, so "Z-A Alphanumeric" at index 3 gives
    // SortMode(3). Reordering the table or the enum alone would run the wrong sort.
    for (std::size_t i = 0; i < kSortCaptions.size(); ++i)
        if (caption == kSortCaptions[i]) organizer.sortSheets(SortMode(i));
    if (caption == "Sort Sheets Ascending") organizer.sortSheets(SortMode::azAlpha);
    if (caption == "Sort Sheets Descending") organizer.sortSheets(SortMode::zaAlpha);
    if (caption == "Make Selected Sheets Visible")
        organizer.applyToSelectedSheets(SheetOperation::visible);
    if (caption == "Make Selected Sheets Hidden")
        organizer.applyToSelectedSheets(SheetOperation::hidden);
    if (caption == "Make Selected Sheets Very Hidden")
        organizer.applyToSelectedSheets(SheetOperation::veryHidden);
    if (caption == "Protect Selected Sheets") organizer.protectSelectedSheets();
    if (caption == "Unprotect Selected Sheets")
        organizer.applyToSelectedSheets(SheetOperation::unprotect);
    if (caption == "Delete Selected Sheets")
        organizer.applyToSelectedSheets(SheetOperation::remove);
    if (caption == "Print Selected Sheets") organizer.applyToSelectedSheets(SheetOperation::print);
    if (caption == "Insert Multiple Sheets") organizer.insertMultipleSheets();
    if (caption == "Delete Sheets") organizer.deleteSheets();
    if (caption == "Add Workbook to Favorites") {
        auto& tree = *pane_.windows.hwndTreeSheets;
        auto* selected = tree.caret();
        // A sheet node leads to its workbook through the parent; a workbook node has no parent and
        // stands for itself.
        auto* node = selected && tree.parent(selected) ? tree.parent(selected) : selected;
        auto& host = addin_.host();
        if (!node || !host.workbooks) return;
        if (auto wb = absentOnError([&] { return host.workbooks->item(tree.value(node) + 1); }))
            addin_.favorites().addFavorite(wb->fullName());
    }
}

void CommandDispatcher::favoritesCommand(std::string_view caption) {
    auto& organizer = addin_.organizer();
    auto& favorites = addin_.favorites();
    if (caption == "Sort Groups") organizer.sortGroups();
    if (caption == "Sort These Favorites") organizer.sortTheseFavorites();
    if (caption == "Add Item(s)...") favorites.addFavoritesByDialog();
    if (caption == "Create New Group") favorites.createGroup();
    if (caption == "Rename Group") favorites.renameGroup();
    if (caption == "Remove Item(s)") favorites.removeFavorites();
    if (caption == "Open") favorites.openFavorites();
}

void CommandDispatcher::historyCommand(std::string_view caption) {
    auto& favorites = addin_.favorites();
    if (caption == "Add Workbook to Favorites") favorites.addHistoryEntryToFavorites();
    if (caption == "Open") favorites.openHistoryEntry();
    // Needs a selected entry; curTree itself can't be null here, because onClick checked it.
    if (caption == "Clear Selected Item" && pane_.windows.curTree->caret())
        favorites.clearSelectedItem();
    if (caption == "Clear Today's History") favorites.clearTodaysHistory();
    if (caption == "Clear All History") favorites.clearAllHistory();
}

}  // namespace vellumax
