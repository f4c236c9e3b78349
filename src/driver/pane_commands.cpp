// Script commands that act on the pane, the clock and the desktop as a user would.
#include "driver/command_args.h"
#include "driver/command_handlers.h"
#include "driver/runner.h"
#include "driver/tree_paths.h"
#include "host/addin_interfaces.h"
#include "pane/pane_state.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"

namespace driver {
namespace {

// Reads the rest of the line as a path in the tree now shown. The tree comes back through the
// reference, so that the caller clicks in the same tree the item was found in.
ui::TreeItem* visibleItemAt(Runner& runner, CommandArgs& args, ui::TreeView*& tree) {
    tree = runner.addin().paneWindows().curTree;
    if (!tree) throw ScriptError("no tree is shown");
    auto* item = findItem(*tree, nameOfTree(runner.addin().paneWindows(), tree), args.path());
    args.end();
    // Checked before the scroll below, so a refused item leaves the tree's scroll position as it
    // was.
    if (!tree->isVisibleInWalk(item)) throw ScriptError("the item is not visible");
    // A user scrolls to an item before clicking its button.
    tree->ensureVisible(item);
    return item;
}

// A click on the item's button, when the item is not yet in the wanted state.
void clickButtonTo(Runner& runner, CommandArgs& args, bool expanded) {
    ui::TreeView* tree = nullptr;
    auto* item = visibleItemAt(runner, args, tree);
    // An item without children, or one already in the wanted state, is left alone without an
    // error. Because the button toggles, a second "expand" of an open item would otherwise close
    // it.
    if (tree->hasChildren(item) && tree->isExpanded(item) != expanded) tree->clickButton(item);
}

// The words are case-sensitive: "Yes" is accepted, "yes" is an error.
sys::Answer answerNamed(const std::string& word) {
    if (word == "Yes") return sys::Answer::yes;
    if (word == "No") return sys::Answer::no;
    if (word == "OK") return sys::Answer::ok;
    if (word == "Cancel") return sys::Answer::cancel;
    throw ScriptError("unknown answer \"" + word + "\"");
}

}  // namespace

void commandTab(Runner& runner, CommandArgs& args) {
    std::string name = args.word("tab name");
    args.end();
    auto& tabs = *runner.addin().paneWindows().hwndTab;
    for (int i = 0; i < tabs.count(); ++i) {
        // The tab's text must match exactly; with equal texts the leftmost tab is clicked.
        if (tabs.tabText(i) == name) {
            tabs.click(i);
            return;
        }
    }
    throw ScriptError("no such tab \"" + name + "\"");
}

void commandExpand(Runner& runner, CommandArgs& args) { clickButtonTo(runner, args, true); }

void commandCollapse(Runner& runner, CommandArgs& args) { clickButtonTo(runner, args, false); }

void commandTick(Runner& runner, CommandArgs& args) {
    int ms = args.integer("milliseconds");
    args.end();
    // Zero is accepted; only a negative step is refused, as time here moves forward.
    if (ms < 0) throw ScriptError("tick: milliseconds must not be negative");
    runner.windows().advance(ms);
}

void commandAnswer(Runner& runner, CommandArgs& args) {
    // At least one answer is required. Several are queued from left to right, so "answer Yes No"
    // puts Yes ahead of No, and words before an unknown one are already queued when the error is
    // thrown.
    if (args.atEnd()) throw ScriptError("answer: an answer is missing");
    while (!args.atEnd()) runner.desktop().queueAnswer(answerNamed(args.word("answer")));
}

void commandPassword(Runner& runner, CommandArgs& args) {
    std::string answer = args.word("the password (or cancel)");
    args.end();
    // The word "cancel" queues an empty optional instead of a text, which stands for closing the
    // prompt without a password.
    if (answer == "cancel")
        runner.desktop().queuePassword(std::nullopt);
    else
        runner.desktop().queuePassword(std::move(answer));
}

// Can be repeated: the runner shuts the add-in down once per start, and finish() will not do it
// again after this.
void commandShutdown(Runner& runner, CommandArgs& args) {
    args.end();
    runner.shutdown();
}

void commandCommand(Runner& runner, CommandArgs& args) {
    std::string caption = args.word("caption");
    args.end();
    // The caption goes straight to the add-in, without the search for a visible control that
    // commandMenu and commandBar make first.
    runner.addin().onClick(caption);
}

}  // namespace driver
