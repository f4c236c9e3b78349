/*
 * Turns the first word of a script line into the function that runs it, with an exact,
 * case-sensitive lookup. The table is built on the first call and kept for the later ones. An
 * unknown name gives null, so a caller has to test the result before calling through it.
 */
#include <map>

#include "driver/command_handlers.h"

namespace driver {

CommandHandler findCommand(std::string_view name) {
    // The keys are views of string literals, which live as long as the program. Names must be
    // unique: of two rows with the same name only one would be kept, without an error.
    static const std::map<std::string_view, CommandHandler> table{
        {"new", commandNew},           {"sheet", commandSheet},
        {"cell", commandCell},         {"activate", commandActivate},
        {"close", commandClose},       {"tab", commandTab},
        {"expand", commandExpand},     {"collapse", commandCollapse},
        {"tick", commandTick},         {"answer", commandAnswer},
        {"shutdown", commandShutdown}, {"dump", commandDump},
        {"click", commandClick},       {"dblclick", commandDoubleClick},
        {"rclick", commandRightClick}, {"toolbar", commandToolbar},
        {"key", commandKey},           {"foreground", commandForeground},
        {"editing", commandEditing},   {"hold", commandHold},
        {"mouse", commandMouse},       {"open", commandOpen},
        {"save", commandSave},         {"rename", commandRename},
        {"delete", commandDelete},     {"calculate", commandCalculate},
        {"dialog", commandDialog},     {"choose", commandChoose},
        {"command", commandCommand},   {"protect", commandProtect},
        {"password", commandPassword}, {"files", commandFiles},
        {"drag", commandDrag},         {"drop", commandDrop},
        {"leave", commandLeave},       {"restart", commandRestart},
        {"ribbon", commandRibbon},     {"menu", commandMenu},
        {"bar", commandBar},           {"dock", commandDock},
        {"type", commandType},         {"search", commandSearch},
    };
    auto found = table.find(name);
    return found == table.end() ? nullptr : found->second;
}

}  // namespace driver
