/*
 * Plays the user's side of the desktop from queues filled beforehand, and records what was shown,
 * sent or opened. Message boxes, file dialogs and password prompts each use up the front answer of
 * their queue and have a fixed outcome when it is empty; modalDialog() runs a ui::Dialog and
 * applies queued actions to it. Records are numbered by nextSequence() and collected through the
 * take functions, which empty the list they return. Hot keys and the foreground window are kept as
 * state that later calls check.
 */
#include "platform/sys/scripted_desktop.h"

#include <algorithm>
#include <utility>

#include "platform/sys/text.h"
#include "platform/ui/window.h"

namespace sys {

ScriptedDesktop::ScriptedDesktop(LocalTime start, std::string userDataHome)
    : clock_(start), userDataHome_(std::move(userDataHome)) {}

Answer ScriptedDesktop::defaultAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::yesNo:
        case Buttons::yesNoCancel:
            return Answer::yes;
        case Buttons::ok:
        case Buttons::okCancel:
            break;
    }
    // Boxes with an OK button leave the switch for this shared return.
    return Answer::ok;
}

Answer ScriptedDesktop::messageBox(const ui::Window* owner, std::string_view text,
                                   std::string_view caption, Buttons buttons, Icon icon) {
    Answer answer = defaultAnswer(buttons);
    // One queued answer serves one box, in order, and is not checked against the buttons shown.
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    boxes_.push_back(
        {nextSequence(), std::string(caption), std::string(text), buttons, icon, answer, owner});
    return answer;
}

void ScriptedDesktop::queueDialogAction(int templateId, DialogAction action) {
    dialogActions_.emplace_back(templateId, std::move(action));
}

int ScriptedDesktop::modalDialog(int templateId, const ui::Window* owner, ui::DialogProc procedure,
                                 std::intptr_t parameter) {
    const ui::DialogTemplate* source = ui::findDialogTemplate(templateId);
    // An unknown template shows nothing: its queued actions stay queued and no record is made.
    if (!source) return -1;
    std::vector<DialogAction> actions;
    // One showing takes all the actions queued for its template, in their order, and leaves the
    // others: with actions for 5, 7 and 5 queued, dialog 5 gets the first and third. They leave
    // the queue before the dialog starts, so a second showing gets only what is queued later.
    std::erase_if(dialogActions_, [&](auto& queued) {
        if (queued.first != templateId) return false;
        actions.push_back(std::move(queued.second));
        return true;
    });
    ui::Dialog dialog(*source, std::move(procedure), parameter);
    dialog.start();
    for (const auto& action : actions) {
        // An action such as a button press can end the dialog; the actions left over are dropped.
        if (dialog.ended()) break;
        apply(dialog, action);
    }
    // No user is there to close a dialog that its actions left open, so it is cancelled before its
    // result and controls are recorded.
    if (!dialog.ended()) dialog.cancel();
    auto controls = dialog.controls();
    // What a masked edit held is not kept.
    for (auto& control : controls)
        if (control.source.kind == ui::ControlKind::maskedEdit) wipe(control.text);
    dialogs_.push_back(
        {nextSequence(), templateId, source->title, dialog.result(), controls, owner});
    return dialog.result();
}

void ScriptedDesktop::apply(ui::Dialog& dialog, const DialogAction& action) {
    switch (action.kind) {
        case DialogAction::Kind::set:
            dialog.userSetText(action.control, action.text);
            break;
        case DialogAction::Kind::check:
            dialog.userCheck(action.control, action.on);
            break;
        case DialogAction::Kind::select:
            dialog.userSelect(action.control, action.index);
            break;
        case DialogAction::Kind::press:
            dialog.userPress(action.control);
            break;
    }
}

std::vector<ScriptedDesktop::ShownBox> ScriptedDesktop::takeBoxes() {
    // The exchange hands over the records and leaves an empty list, so a second call returns only
    // what came in between.
    return std::exchange(boxes_, {});
}

// Reports what setKeyDown() stored; sendKeys() only records its strokes and does not change this
// state.
bool ScriptedDesktop::keyDown(Key key) { return keys_[static_cast<int>(key)]; }

void ScriptedDesktop::setKeyDown(Key key, bool down) { keys_[static_cast<int>(key)] = down; }

void ScriptedDesktop::sendKeys(const std::vector<KeyStroke>& strokes) {
    sentKeys_.push_back({nextSequence(), strokes});
}

std::vector<ScriptedDesktop::SentKeys> ScriptedDesktop::takeSentKeys() {
    return std::exchange(sentKeys_, {});
}

// Joins the batches into one sequence in the order sent. It empties the same list as
// takeSentKeys(), so a batch is seen through one of the two only.
std::vector<KeyStroke> ScriptedDesktop::takeKeyStrokes() {
    std::vector<KeyStroke> strokes;
    for (auto& sent : takeSentKeys())
        strokes.insert(strokes.end(), sent.strokes.begin(), sent.strokes.end());
    return strokes;
}

bool ScriptedDesktop::registerHotKey(ui::Window* owner, int id, unsigned modifiers,
                                     int virtualKey) {
    const auto sameChord = [&](const HotKey& h) {
        return h.modifiers == modifiers && h.virtualKey == virtualKey;
    };
    // A reserved chord is refused whoever asks, before the table is looked at.
    if (std::any_of(reserved_.begin(), reserved_.end(), sameChord)) return false;
    // An owner and an id together name a registration, so two windows can use the same id.
    const auto existing = std::find_if(hotKeys_.begin(), hotKeys_.end(), [&](const HotKey& h) {
        return h.owner == owner && h.id == id;
    });
    // The entry being moved does not clash with itself, so repeating a registration succeeds. If
    // id 1 holds chord A and id 2 holds B, asking for B under id 1 fails, and id 1 keeps A because
    // nothing has been changed yet.
    for (auto it = hotKeys_.begin(); it != hotKeys_.end(); ++it)
        if (it != existing && sameChord(*it)) return false;
    if (existing != hotKeys_.end()) {
        // Registering an id again moves it to the new chord.
        existing->modifiers = modifiers;
        existing->virtualKey = virtualKey;
        return true;
    }
    hotKeys_.push_back({owner, id, modifiers, virtualKey});
    return true;
}

bool ScriptedDesktop::unregisterHotKey(ui::Window* owner, int id) {
    const auto it = std::find_if(hotKeys_.begin(), hotKeys_.end(),
                                 [&](const HotKey& h) { return h.owner == owner && h.id == id; });
    if (it == hotKeys_.end()) return false;
    hotKeys_.erase(it);
    return true;
}

// Asks for the id alone, so a registration by any window counts.
bool ScriptedDesktop::isHotKeyRegistered(int id) const {
    return std::any_of(hotKeys_.begin(), hotKeys_.end(),
                       [&](const HotKey& h) { return h.id == id; });
}

std::optional<ScriptedDesktop::HotKey> ScriptedDesktop::findHotKey(unsigned modifiers,
                                                                   int virtualKey) const {
    // registerHotKey() refuses a chord that is already held, so the first match settles it. The
    // entry is returned as a copy, which later changes to the table do not touch.
    for (const HotKey& h : hotKeys_)
        if (h.modifiers == modifiers && h.virtualKey == virtualKey) return h;
    return std::nullopt;
}

std::optional<int> ScriptedDesktop::hotKeyFor(unsigned modifiers, int virtualKey) const {
    if (const auto h = findHotKey(modifiers, virtualKey)) return h->id;
    return std::nullopt;
}

void ScriptedDesktop::reserveHotKey(unsigned modifiers, int virtualKey) {
    // Only the chord counts here; the owner and id are fillers. The separate list keeps reserved
    // chords out of findHotKey().
    reserved_.push_back({nullptr, 0, modifiers, virtualKey});
}

bool ScriptedDesktop::shellOpen(std::string_view path) {
    // Recorded before the outcome is known to the caller, so a refused open is listed too.
    shellOpens_.push_back({nextSequence(), std::string(path)});
    return shellOpenSucceeds_;
}

std::vector<std::string> ScriptedDesktop::takeShellOpens() {
    std::vector<std::string> paths;
    // Keeps only the paths and drops the sequence numbers; the list emptied is the one that
    // takeShellOpenRecords() returns.
    for (auto& open : takeShellOpenRecords()) paths.push_back(std::move(open.path));
    return paths;
}

std::vector<ScriptedDesktop::ShellOpen> ScriptedDesktop::takeShellOpenRecords() {
    return std::exchange(shellOpens_, {});
}

std::optional<std::vector<std::string>> ScriptedDesktop::openFileDialog(std::string_view title,
                                                                        std::string_view filter,
                                                                        bool multiSelect) {
    // Stays nullopt when no answer is queued, which the caller sees as no choice made.
    std::optional<std::vector<std::string>> answer;
    if (!fileAnswers_.empty()) {
        answer = std::move(fileAnswers_.front());
        fileAnswers_.pop_front();
    }
    std::optional<std::size_t> returned;
    // The record keeps the number of files, not their names: 2 for two files, and nullopt, not 0,
    // when there was no answer.
    if (answer) returned = answer->size();
    fileDialogs_.push_back(
        {nextSequence(), std::string(title), std::string(filter), multiSelect, returned});
    return answer;
}

std::vector<ScriptedDesktop::ShownFileDialog> ScriptedDesktop::takeFileDialogs() {
    return std::exchange(fileDialogs_, {});
}

bool ScriptedDesktop::bringToForeground(ui::Window& window) {
    // The foreground can be passed on only while this process holds it; otherwise nothing changes.
    if (foreground_.processId != processId_) return false;
    ui::Window& topLevel = window.topLevel();
    foreground_ = {processId_, topLevel.text(), &topLevel};
    return true;
}

std::optional<std::string> ScriptedDesktop::passwordPrompt(std::string_view title) {
    // The prompt is a window of this process, in front until it closes.
    ForegroundWindow behind = std::exchange(foreground_, {processId_, std::string(title), nullptr});
    // Runs with the prompt already in front and before the password queue is read, so the callback
    // sees the prompt as the foreground window and a password it queues is still used.
    if (whilePromptOpen_) whilePromptOpen_();
    std::optional<std::string> answer;
    if (!passwords_.empty()) {
        answer = std::move(passwords_.front());
        passwords_.pop_front();
    }
    // Notes whether a password was given, not the password itself.
    prompts_.push_back({nextSequence(), foreground_.title, answer.has_value()});
    // Put back last, because the record above takes its title from the foreground window.
    foreground_ = std::move(behind);
    return answer;
}

std::vector<ScriptedDesktop::ShownPrompt> ScriptedDesktop::takePrompts() {
    return std::exchange(prompts_, {});
}

}  // namespace sys
