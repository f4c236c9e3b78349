// Driving the add-in's dialogs: actions queued for the next dialog opened
// from a template, and what the dialogs held when they closed.
#include "driver/command_args.h"
#include "driver/command_handlers.h"
#include "driver/json_text.h"
#include "driver/runner.h"
#include "platform/sys/scripted_desktop.h"

namespace driver {

// Reads `dialog ID VERB CONTROL` and then the verb's own words. The control id is read before the
// verb is looked at because each verb needs one, so an unknown verb is reported only once a valid
// control id has followed it.
void commandDialog(Runner& runner, CommandArgs& args) {
    using Action = sys::ScriptedDesktop::DialogAction;
    int templateId = args.integer("dialog id");
    std::string verb = args.word("dialog action");
    Action action;
    action.control = args.integer("control id");
    if (verb == "set") {
        action.kind = Action::Kind::set;
        // Further words are further lines of a multi-line edit.
        action.text = args.word("text");
        while (!args.atEnd()) action.text += "\r\n" + args.word("text");
    } else if (verb == "check") {
        action.kind = Action::Kind::check;
        std::string state = args.word("on or off");
        if (state != "on" && state != "off")
            throw ScriptError("dialog check: \"" + state + "\" is neither on nor off");
        action.on = state == "on";
    } else if (verb == "select") {
        action.kind = Action::Kind::select;
        action.index = args.integer("index");
    } else if (verb == "press") {
        action.kind = Action::Kind::press;
    } else {
        throw ScriptError("dialog: unknown action \"" + verb + "\"");
    }
    // A leftover word throws before the action is queued, so a faulty line leaves the queue as it
    // was.
    args.end();
    runner.desktop().queueDialogAction(templateId, std::move(action));
}

// Writes one header line, then an indented line per control. A flag word appears only when it
// applies, so a plain enabled, visible control ends after its text.
void printDialog(std::ostream& out, const sys::ScriptedDesktop::ShownDialog& dialog) {
    out << "dialog " << dialog.templateId << ' ' << jsonString(dialog.title) << " -> "
        << dialog.result << '\n';
    for (const auto& control : dialog.controls) {
        const auto kind = control.source.kind;
        // A masked edit never shows what it holds.
        bool masked = kind == ui::ControlKind::maskedEdit;
        out << "  control " << control.source.id << ' ' << ui::controlKindName(kind) << ' '
            << (masked ? std::string("\"***\"") : jsonString(control.text));
        if (control.checked) out << " checked";
        if (!control.enabled) out << " disabled";
        if (control.source.style & ui::controlStyle::readOnly) out << " readonly";
        if (!control.visible) out << " hidden";
        // Only list controls get these two fields; the selection is printed as the stored number,
        // not as the item's text.
        if (kind == ui::ControlKind::listBox || kind == ui::ControlKind::comboBox ||
            kind == ui::ControlKind::ownerDrawnList)
            out << " items=" << control.items.size() << " selected=" << control.selected;
        out << '\n';
    }
}

}  // namespace driver
