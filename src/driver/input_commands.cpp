// Script commands that play mouse, keyboard and desktop input as a user would.
#include "driver/command_args.h"
#include "driver/command_handlers.h"
#include "driver/key_names.h"
#include "driver/runner.h"
#include "driver/tree_paths.h"
#include "host/addin_interfaces.h"
#include "pane/pane.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/edit.h"
#include "platform/ui/mouse_input.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"

namespace driver {
namespace {

// Another application, for the foreground.
constexpr std::uint32_t kOtherProcessId = 4242;

// The screen point on the item's label where a user clicks it.
ui::Point labelPoint(Runner& runner, CommandArgs& args, ui::TreeView*& tree) {
    // Hands the tree back through the parameter and takes the item's path from the arguments, so
    // callers read their own keywords only after this call.
    tree = runner.addin().paneWindows().curTree;
    if (!tree) throw ScriptError("no tree is shown");
    auto* item = findItem(*tree, nameOfTree(runner.addin().paneWindows(), tree), args.path());
    // Tested before scrolling: an item that fails the walk is an error in the script, not
    // something to be revealed here.
    if (!tree->isVisibleInWalk(item)) throw ScriptError("the item is not visible");
    // A user scrolls to an item before clicking it.
    tree->ensureVisible(item);
    // Read after the scroll, which may have moved the item.
    auto rect = tree->itemRect(item, true);
    if (!rect) throw ScriptError("the item is not visible");
    if (!tree->isShown()) throw ScriptError("the tree is not shown");
    // One pixel inside the label's left edge at half its height: a label at left 40, top 100,
    // height 16 gives client point 41,108.
    ui::Point pt = tree->clientToScreen({rect->left + 1, rect->top + rect->height() / 2});
    // The cursor goes along with the point, so code that asks the desktop for the cursor agrees
    // with the mouse messages sent there.
    runner.desktop().setCursorPos({pt.x, pt.y});
    return pt;
}

// Holds CTRL or SHIFT for one command and gives back the keys held before.
class HeldKeys {
public:
    // The old states are read in the initializers, before the body presses anything. A false
    // argument leaves that key as it was; it does not release it.
    HeldKeys(sys::ScriptedDesktop& desktop, bool ctrl, bool shift)
        : desktop_(desktop),
          ctrl_(desktop.keyDown(sys::Key::control)),
          shift_(desktop.keyDown(sys::Key::shift)) {
        if (ctrl) desktop.setKeyDown(sys::Key::control, true);
        if (shift) desktop.setKeyDown(sys::Key::shift, true);
    }
    // Runs on an exception too, so a failing click can't leave a key held for later commands.
    ~HeldKeys() {
        desktop_.setKeyDown(sys::Key::control, ctrl_);
        desktop_.setKeyDown(sys::Key::shift, shift_);
    }
    // Asks the desktop rather than the constructor's arguments, so a key held by an earlier
    // command is also reported.
    unsigned bits() const {
        return (desktop_.keyDown(sys::Key::control) ? ui::keyControl : 0u) |
               (desktop_.keyDown(sys::Key::shift) ? ui::keyShift : 0u);
    }

private:
    sys::ScriptedDesktop& desktop_;
    bool ctrl_;
    bool shift_;
};

}  // namespace

void commandClick(Runner& runner, CommandArgs& args) {
    ui::TreeView* tree = nullptr;
    ui::Point pt = labelPoint(runner, args, tree);
    bool ctrl = args.keyword("ctrl");
    bool shift = args.keyword("shift");
    // The second try lets the two words come in either order: for "shift ctrl" the first test
    // fails, "shift" is taken, and "ctrl" is found here.
    if (!ctrl) ctrl = args.keyword("ctrl");
    args.end();
    HeldKeys held(runner.desktop(), ctrl, shift);
    // The left button flag goes with the press but not with the release, since the flags tell
    // which buttons are down after the event.
    ui::leftButtonDown(runner.windows(), pt, ui::keyLeftButton | held.bits());
    runner.windows().pumpAll();
    ui::leftButtonUp(runner.windows(), pt, held.bits());
}

// Plays the four events of a real double click: press, release, double click in place of the
// second press, release. The queue is pumped between them so that the effects of each are handled
// before the next.
void commandDoubleClick(Runner& runner, CommandArgs& args) {
    ui::TreeView* tree = nullptr;
    ui::Point pt = labelPoint(runner, args, tree);
    args.end();
    auto& windows = runner.windows();
    unsigned keys = runner.desktop().keyDown(sys::Key::control) ? ui::keyControl : 0u;
    ui::leftButtonDown(windows, pt, ui::keyLeftButton | keys);
    windows.pumpAll();
    ui::leftButtonUp(windows, pt, keys);
    windows.pumpAll();
    ui::leftDoubleClick(windows, pt, ui::keyLeftButton | keys);
    windows.pumpAll();
    ui::leftButtonUp(windows, pt, keys);
}

void commandRightClick(Runner& runner, CommandArgs& args) {
    ui::TreeView* tree = nullptr;
    ui::Point pt = labelPoint(runner, args, tree);
    args.end();
    ui::rightClick(runner.windows(), pt, ui::keyRightButton);
}

void commandToolbar(Runner& runner, CommandArgs& args) {
    int button = args.integer("button");
    args.end();
    auto& toolbar = *runner.addin().paneWindows().hwndToolbar;
    // Buttons count from 0, so a toolbar of five takes 0 to 4.
    if (button < 0 || button >= toolbar.buttonCount())
        throw ScriptError("no toolbar button " + std::to_string(button));
    toolbar.press(button);
}

void commandKey(Runner& runner, CommandArgs& args) {
    std::string text = args.word("keys");
    args.end();
    auto chord = parseKeyChord(text);
    if (!chord) throw ScriptError("unknown keys \"" + text + "\"");
    // A chord that no window has registered goes to the application, not to the pane.
    auto hotKey = runner.desktop().findHotKey(chord->modifiers, chord->virtualKey);
    if (!hotKey || !hotKey->owner) return;
    // Carries the id the owner registered, by which it can tell its hot keys apart. The message is
    // posted, and this command does not pump the queue itself.
    runner.windows().post(*hotKey->owner,
                          ui::HotKey{hotKey->id, chord->modifiers, chord->virtualKey});
}

void commandForeground(Runner& runner, CommandArgs& args) {
    std::string who = args.word("host or other");
    std::optional<std::string> title;
    if (!args.atEnd()) title = args.word("title");
    args.end();
    auto& desktop = runner.desktop();
    // The host gets this process's id and main window; the other application gets a different id
    // and no window, so a check by process or by window tells them apart.
    if (who == "host")
        desktop.setForeground({desktop.currentProcessId(), title.value_or("Spreadsheet"),
                               runner.application().mainWindow()});
    else if (who == "other")
        desktop.setForeground({kOtherProcessId, title.value_or("Other Application"), nullptr});
    else
        throw ScriptError("foreground: \"" + who + "\" is neither host nor other");
}

void commandEditing(Runner& runner, CommandArgs& args) {
    std::string state = args.word("on or off");
    args.end();
    // Checked first because the comparison below would take a misspelt word for "off".
    if (state != "on" && state != "off")
        throw ScriptError("editing: \"" + state + "\" is neither on nor off");
    runner.application().setEditing(state == "on");
}

void commandHold(Runner& runner, CommandArgs& args) {
    std::string key = args.word("ctrl, shift or none");
    args.end();
    auto& desktop = runner.desktop();
    if (key != "ctrl" && key != "shift" && key != "none")
        throw ScriptError("hold: unknown key \"" + key + "\"");
    // Each call sets both keys, so "hold shift" after "hold ctrl" lets CTRL go, and "none"
    // releases both. The state lasts beyond this command.
    desktop.setKeyDown(sys::Key::control, key == "ctrl");
    desktop.setKeyDown(sys::Key::shift, key == "shift");
}

void commandMouse(Runner& runner, CommandArgs& args) {
    int x = args.integer("x");
    int y = args.integer("y");
    args.end();
    // The script gives pane client coordinates. Only the cursor position changes; no mouse move is
    // sent.
    ui::Point pt = runner.addin().paneWindows().paneMainWindow->clientToScreen({x, y});
    runner.desktop().setCursorPos({pt.x, pt.y});
}

namespace {

// The cursor comes up where it is; CTRL held by the drag is let go afterwards.
void releaseDrag(Runner& runner) {
    auto& desktop = runner.desktop();
    auto cursor = desktop.cursorPos();
    unsigned keys = desktop.keyDown(sys::Key::control) ? ui::keyControl : 0u;
    ui::leftButtonUp(runner.windows(), {cursor.x, cursor.y}, keys);
    runner.windows().pumpAll();
    // CTRL stays down until the release has been pumped, so the drop's handlers still find it
    // held. The flag is set only when the drag pressed CTRL itself; one held by the script
    // beforehand stays down.
    if (runner.dragHoldsControl) desktop.setKeyDown(sys::Key::control, false);
    runner.dragHoldsControl = false;
}

void moveTo(Runner& runner, ui::Point pt, unsigned keys) {
    // The cursor moves before the message, so a handler that reads it finds the same point.
    runner.desktop().setCursorPos({pt.x, pt.y});
    ui::mouseMove(runner.windows(), pt, keys);
    runner.windows().pumpAll();
}

}  // namespace

void commandDrag(Runner& runner, CommandArgs& args) {
    ui::TreeView* tree = nullptr;
    ui::Point from = labelPoint(runner, args, tree);
    // "to" ends with a release over the target; "over" leaves the button down for a later drop or
    // leave command.
    bool release = args.keyword("to");
    if (!release && !args.keyword("over")) throw ScriptError("drag: \"to\" or \"over\" expected");
    auto& windows = runner.windows();
    auto& desktop = runner.desktop();
    ui::leftButtonDown(windows, from, ui::keyLeftButton);
    windows.pumpAll();
    // Past the threshold, along the item's row.
    moveTo(runner, {from.x + 9, from.y}, ui::keyLeftButton);
    // Looked up only now, with the drag under way, because the target may need scrolling into
    // view, and the point must match the tree as it then stands.
    ui::Point to = labelPoint(runner, args, tree);
    bool ctrl = args.keyword("ctrl");
    args.end();
    // Pressed after the drag has begun, and noted only if it was up, so that the end of the drag
    // undoes just this press.
    if (ctrl && !desktop.keyDown(sys::Key::control)) {
        desktop.setKeyDown(sys::Key::control, true);
        runner.dragHoldsControl = true;
    }
    moveTo(runner, to, ui::keyLeftButton | (ctrl ? ui::keyControl : 0u));
    // Lets timers that fall due run while the cursor is over the target, before any release.
    windows.advance(25);
    if (release) releaseDrag(runner);
}

void commandDrop(Runner& runner, CommandArgs& args) {
    args.end();
    releaseDrag(runner);
}

void commandLeave(Runner& runner, CommandArgs& args) {
    args.end();
    auto outside = runner.addin().paneWindows().paneMainWindow->screenRect();
    // Just beyond the pane's right edge: with right 300 and top 50 the cursor goes to 320,60. The
    // button still counts as held, and no release is sent.
    moveTo(runner, {outside.right + 20, outside.top + 10}, ui::keyLeftButton);
    if (runner.dragHoldsControl) runner.desktop().setKeyDown(sys::Key::control, false);
    runner.dragHoldsControl = false;
}

namespace {

// A click into the pane's search box: the button held for one timer tick,
// which lays the search dialog over the box.
void clickIntoSearchBox(Runner& runner) {
    auto& addin = runner.addin();
    auto* dialog = addin.searchDialog();
    if (!dialog) throw ScriptError("there is no search dialog");
    // With the dialog already open no second click is needed, so repeated type commands go on in
    // the same dialog.
    if (dialog->isVisible()) return;
    auto* box = addin.paneWindows().hwndSearchBox;
    if (!box->isShown()) throw ScriptError("the search box is not shown");
    const ui::Rect r = box->screenRect();
    auto& desktop = runner.desktop();
    desktop.setCursorPos({r.left + r.width() / 2, r.top + r.height() / 2});
    // No mouse message is sent: the timer tick has to notice the button state and the cursor over
    // the box.
    desktop.setKeyDown(sys::Key::leftButton, true);
    runner.windows().advance(vellumax::Pane::paneTimerPeriodMs);
    // Let go before the check below, so that its error leaves no button held.
    desktop.setKeyDown(sys::Key::leftButton, false);
    if (!dialog->isVisible()) throw ScriptError("the search box did not take the click");
}

}  // namespace

void commandType(Runner& runner, CommandArgs& args) {
    std::string text = args.word("text");
    args.end();
    clickIntoSearchBox(runner);
    auto& addin = runner.addin();
    // Selecting the whole text and deleting it is one change.
    if (text == "clear")
        addin.clearSearch();
    else
        addin.typeSearchText(text);
    // The search goes on after the text is entered; waiting here lets the next command see its
    // finished result.
    addin.waitUntilSearchIdle();
}

void commandSearch(Runner& runner, CommandArgs& args) {
    std::string action = args.word("close");
    args.end();
    if (action != "close") throw ScriptError("search: \"" + action + "\" is not close");
    auto* dialog = runner.addin().searchDialog();
    if (!dialog) throw ScriptError("there is no search dialog");
    // The close request of the dialog's close box or Alt+F4, which the search
    // thread handles while the runner waits.
    runner.windows().send(*dialog, ui::Close{});
    runner.windows().pumpAll();
}

}  // namespace driver
