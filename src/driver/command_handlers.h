#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>

#include "platform/sys/scripted_desktop.h"

namespace spreadsheet {
struct PopupMenu;
}

namespace driver {

class Runner;
class CommandArgs;

using CommandHandler = void (*)(Runner&, CommandArgs&);

// The handler of a script command; null for an unknown command.
CommandHandler findCommand(std::string_view name);

// Workbooks and cells.
void commandNew(Runner&, CommandArgs&);
void commandSheet(Runner&, CommandArgs&);
void commandCell(Runner&, CommandArgs&);
void commandActivate(Runner&, CommandArgs&);
void commandClose(Runner&, CommandArgs&);
void commandOpen(Runner&, CommandArgs&);
void commandSave(Runner&, CommandArgs&);
void commandProtect(Runner&, CommandArgs&);
void commandRename(Runner&, CommandArgs&);
void commandDelete(Runner&, CommandArgs&);
void commandCalculate(Runner&, CommandArgs&);
// Queues the answer of the next file-open dialog.
void commandFiles(Runner&, CommandArgs&);
// The pane, the clock and the desktop.
void commandTab(Runner&, CommandArgs&);
void commandExpand(Runner&, CommandArgs&);
void commandCollapse(Runner&, CommandArgs&);
void commandTick(Runner&, CommandArgs&);
void commandAnswer(Runner&, CommandArgs&);
void commandPassword(Runner&, CommandArgs&);
void commandShutdown(Runner&, CommandArgs&);
// Mouse, keyboard and desktop input.
void commandClick(Runner&, CommandArgs&);
void commandDoubleClick(Runner&, CommandArgs&);
void commandRightClick(Runner&, CommandArgs&);
void commandToolbar(Runner&, CommandArgs&);
void commandKey(Runner&, CommandArgs&);
void commandForeground(Runner&, CommandArgs&);
void commandEditing(Runner&, CommandArgs&);
void commandHold(Runner&, CommandArgs&);
void commandMouse(Runner&, CommandArgs&);
// Typing into the search box: `type TEXT`, one change per character, or `type clear`.
void commandType(Runner&, CommandArgs&);
// The user closing the search dialog: `search close`.
void commandSearch(Runner&, CommandArgs&);
// Dragging tree items: `drag PATH to|over PATH [ctrl]`, then `drop` or `leave` after `over`.
void commandDrag(Runner&, CommandArgs&);
void commandDrop(Runner&, CommandArgs&);
void commandLeave(Runner&, CommandArgs&);
// Popup menus: the runner's host for them and its commands.
std::optional<std::size_t> showPopupMenu(Runner&, const spreadsheet::PopupMenu& menu);
void commandChoose(Runner&, CommandArgs&);
// The command dispatcher, as the ribbon and the menus call it.
void commandCommand(Runner&, CommandArgs&);
void dumpMenu(Runner&);
// The application's ribbon, command bars and menu, and its restart.
void commandRestart(Runner&, CommandArgs&);
void commandRibbon(Runner&, CommandArgs&);
void commandMenu(Runner&, CommandArgs&);
void commandBar(Runner&, CommandArgs&);
void dumpRibbon(Runner&);
void dumpBars(Runner&);
// The registry: per key in sorted order its path, then its values.
void dumpRegistry(Runner&);
// The add-in's dialogs.
void commandDialog(Runner&, CommandArgs&);
// `dump dialogs` form of a dialog as it closed.
void printDialog(std::ostream& out, const sys::ScriptedDesktop::ShownDialog& dialog);
// The pane's place in the application: the user docks the task pane; `dump host`.
void commandDock(Runner&, CommandArgs&);
void dumpHost(Runner&);
// What the pane and the workbooks hold.
void commandDump(Runner&, CommandArgs&);

}  // namespace driver
