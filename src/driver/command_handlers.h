#pragma once

#include <string_view>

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
void commandRename(Runner&, CommandArgs&);
void commandDelete(Runner&, CommandArgs&);
void commandCalculate(Runner&, CommandArgs&);
// The pane, the clock and the desktop.
void commandTab(Runner&, CommandArgs&);
void commandExpand(Runner&, CommandArgs&);
void commandCollapse(Runner&, CommandArgs&);
void commandTick(Runner&, CommandArgs&);
void commandAnswer(Runner&, CommandArgs&);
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
// What the pane and the workbooks hold.
void commandDump(Runner&, CommandArgs&);

}  // namespace driver
