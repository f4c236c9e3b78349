#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vellumax {

class Addin;

// The pane's commands: what a toolbar button, a hot key or a menu item runs.
enum class PaneCommand {
    extractText,
    summaryReport,
    addToFavorites,
    addEntryToFavorites,
    refreshTree,
    indexSheet,
    sortSheets,
    moreActions,
    newGroup,
    addFavoritesDialog,
    removeFavorites,
    toggleHistoryComplete,
    deleteHistoryEntry,
    stepIntoCaret,
    stepOutOfCaret,
    previousItem,
    nextItem,
    previousWorkbook,
    nextWorkbook,
    nextTab,
    previousTab,
    hideShowPane,
    switchPaneSide,
    quickToggle,
    optionsDialog,
    help,
};

// One command: its tooltip on the toolbar (empty when it has no button) and
// what it does; a command without a handler does nothing until its operation
// is built.
struct PaneCommandEntry {
    PaneCommand id;
    std::string_view tooltip;
    void (*handler)(Addin& addin);
};

const PaneCommandEntry& paneCommand(PaneCommand id);
// Runs the command's handler, if it has one.
void runPaneCommand(Addin& addin, PaneCommand id);

inline constexpr int toolbarButtonCount = 4;
// The command of a toolbar button on a tab (a PaneTab); none outside the grid.
std::optional<PaneCommand> toolbarCommand(int tab, int button);

// A system-wide hot key of the pane and its command.
struct HotKeyBinding {
    int id;
    unsigned modifiers;
    int virtualKey;
    PaneCommand command;
};

std::span<const HotKeyBinding> hotKeyBindings();
// The binding of a hot key id; null when the pane has none.
const HotKeyBinding* hotKeyBinding(int id);

}  // namespace vellumax
