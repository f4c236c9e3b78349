// The one table of the pane's commands, and the toolbar grid and hot keys
// that dispatch through it.
#include "pane/pane_commands.h"

#include <array>

#include "explorer/explorer.h"
#include "favorites/favorites.h"
#include "host/addin.h"
#include "options/options_dialog.h"
#include "pane/pane.h"
#include "platform/sys/desktop.h"
#include "reports/reports.h"

namespace vellumax {
namespace {

using C = PaneCommand;

// In PaneCommand order.
constexpr std::array<PaneCommandEntry, 26> kCommands{{
    {C::extractText, "Extract all displayed text from the tree",
     [](Addin& addin) { runExtractTextDialog(addin); }},
    {C::summaryReport, "Create a summary report of key objects",
     [](Addin& addin) { runSummaryReportDialog(addin); }},
    {C::addToFavorites, "Add currently selected document to favorites",
     [](Addin& addin) { addin.favorites().addActiveWorkbookToFavorites(); }},
    {C::addEntryToFavorites, "Add currently selected document to favorites",
     [](Addin& addin) { addin.favorites().addHistoryEntryToFavorites(); }},
    {C::refreshTree, "Refresh the tree to reflect newest conditions",
     [](Addin& addin) { addin.explorer().refreshAll(); }},
    {C::indexSheet, "Make an Index Sheet for quick navigation",
     [](Addin& addin) { runIndexSheetDialog(addin); }},
    {C::sortSheets, "Sort sheets in currently selected workbook",
     // Shown below its button, the third of the Sheets toolbar (the grid below).
     [](Addin& addin) { addin.pane().menus.showSortMenu(2); }},
    {C::moreActions, "Click for more actions...",
     // Shown below its button, the fourth of the Sheets toolbar.
     [](Addin& addin) { addin.pane().menus.showMoreMenu(3); }},
    {C::newGroup, "Create a new group", [](Addin& addin) { addin.favorites().createGroup(); }},
    {C::addFavoritesDialog, "Add favorites through a dialog interface",
     [](Addin& addin) { addin.favorites().addFavoritesByDialog(); }},
    {C::removeFavorites, "Remove the selected favorites and groups",
     [](Addin& addin) { addin.favorites().removeFavorites(); }},
    {C::toggleHistoryComplete, "Toggle Complete History On/Off",
     [](Addin& addin) { addin.pane().toggleHistoryComplete(); }},
    {C::deleteHistoryEntry, "Delete currently selected history entry",
     [](Addin& addin) { addin.pane().deleteHistoryEntry(); }},
    {C::stepIntoCaret, "", [](Addin& addin) { addin.pane().stepIntoCaret(); }},
    {C::stepOutOfCaret, "", [](Addin& addin) { addin.pane().stepOutOfCaret(); }},
    {C::previousItem, "", [](Addin& addin) { addin.pane().selectVisibleNeighbour(false); }},
    {C::nextItem, "", [](Addin& addin) { addin.pane().selectVisibleNeighbour(true); }},
    {C::previousWorkbook, "", [](Addin& addin) { addin.pane().selectNeighbourWorkbook(false); }},
    {C::nextWorkbook, "", [](Addin& addin) { addin.pane().selectNeighbourWorkbook(true); }},
    {C::nextTab, "", [](Addin& addin) { addin.pane().selectNeighbourTab(true); }},
    {C::previousTab, "", [](Addin& addin) { addin.pane().selectNeighbourTab(false); }},
    {C::hideShowPane, "", [](Addin& addin) { addin.toggleHideShow(); }},
    {C::switchPaneSide, "", [](Addin& addin) { addin.switchPaneSide(); }},
    {C::quickToggle, "", [](Addin& addin) { addin.quickToggle(); }},
    {C::optionsDialog, "", [](Addin& addin) { showOptionsDialog(addin); }},
    {C::help, "", [](Addin& addin) { addin.desktop().shellOpen(addin.host().helpFilePath); }},
}};

// Rows by PaneTab, columns by button.
constexpr std::array<std::array<PaneCommand, toolbarButtonCount>, 4> kToolbar{{
    {C::extractText, C::summaryReport, C::addToFavorites, C::refreshTree},
    {C::extractText, C::indexSheet, C::sortSheets, C::moreActions},
    {C::extractText, C::newGroup, C::addFavoritesDialog, C::removeFavorites},
    {C::extractText, C::toggleHistoryComplete, C::addEntryToFavorites, C::deleteHistoryEntry},
}};

// Each id has to be unique, because hotKeyBinding returns the first row that matches and a
// repeated id would hide the later row. Alt with an arrow moves within the tree, and adding Shift
// moves by workbook or tab, so 300 is the previous item and 500, the same Up key with Shift, the
// previous workbook. Keep the array size equal to the number of rows: a larger size still compiles
// and fills the rest with zeros, giving id 0 bound to extractText, the command whose value is 0.
constexpr std::array<HotKeyBinding, 10> kHotKeys{{
    {100, sys::modAlt, sys::keys::right, C::stepIntoCaret},
    {200, sys::modAlt, sys::keys::left, C::stepOutOfCaret},
    {300, sys::modAlt, sys::keys::up, C::previousItem},
    {400, sys::modAlt, sys::keys::down, C::nextItem},
    {500, sys::modAlt | sys::modShift, sys::keys::up, C::previousWorkbook},
    {600, sys::modAlt | sys::modShift, sys::keys::down, C::nextWorkbook},
    {700, sys::modAlt | sys::modShift, sys::keys::right, C::nextTab},
    {800, sys::modAlt | sys::modShift, sys::keys::left, C::previousTab},
    {900, sys::modAlt, sys::keys::letterS, C::hideShowPane},
    {1000, sys::modAlt, sys::keys::letterD, C::addToFavorites},
}};

// Compares each row's id with its position, which is what lets paneCommand use the id as an index.
// If the rows of sortSheets (6) and moreActions (7) were swapped, i = 6 would meet id 7 and the
// result would be false. A dropped row is caught too, since the zeroed last row has id 0 where 25
// is expected. The loop follows the table and not the enum, so a command appended to PaneCommand
// needs its own row and a larger array size.
constexpr bool inCommandOrder() {
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        if (static_cast<std::size_t>(kCommands[i].id) != i) return false;
    return true;
}
// Evaluated while compiling, so a misordered table stops the build instead of running one command
// under another's id.
static_assert(inCommandOrder(), "kCommands must list the commands in PaneCommand order");

}  // namespace

// The index is not range-checked, so id must be a real enumerator, from extractText (0) to help
// (25). The reference points into the constant table and stays valid for the whole run.
const PaneCommandEntry& paneCommand(PaneCommand id) {
    return kCommands[static_cast<std::size_t>(id)];
}

void runPaneCommand(Addin& addin, PaneCommand id) {
    // A null handler makes the call a no-op. Handlers are plain function pointers made from
    // lambdas without captures, so whatever a command works on has to be reached through addin.
    if (auto* handler = paneCommand(id).handler) handler(addin);
}

std::optional<PaneCommand> toolbarCommand(int tab, int button) {
    // Both indexes are checked before the lookup because operator[] of std::array does not check
    // them. The size is cast to int so that the comparison with tab stays signed.
    if (tab < 0 || tab >= static_cast<int>(kToolbar.size()) || button < 0 ||
        button >= toolbarButtonCount)
        return std::nullopt;
    // The row is the tab and the column the button: tab 1 with button 2 gives sortSheets, while
    // tab 4 or button 4 has already returned no command.
    return kToolbar[tab][button];
}

std::span<const HotKeyBinding> hotKeyBindings() { return kHotKeys; }

const HotKeyBinding* hotKeyBinding(int id) {
    // The ids are not positions in the table, so the rows are searched: 900 finds the hideShowPane
    // row, and 950 runs off the end and gives null. The pointer returned refers to the constant
    // table, so the caller must not free it.
    for (const auto& binding : kHotKeys)
        if (binding.id == id) return &binding;
    return nullptr;
}

}  // namespace vellumax
