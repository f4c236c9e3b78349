/*
 * Splits one desktop interface between two desktops held by reference. Questions that a person
 * would answer pass through answering(), which chooses the target afresh on each call from a
 * single flag, so callers keep the same object when the script ends. The other calls go to the
 * scripted desktop in both phases, which leaves input state with one source. The flag is only ever
 * set, so the change is one way.
 */
#include "app/after_script_desktop.h"

#include "app/qt_desktop.h"
#include "platform/sys/scripted_desktop.h"

namespace app {

// Both desktops are borrowed, so they must outlive this object.
AfterScriptDesktop::AfterScriptDesktop(sys::ScriptedDesktop& scripted, QtDesktop& real)
    : scripted_(scripted), real_(real) {}

// A call already under way when the flag changes stays with the desktop that received it; the next
// one goes to the other.
sys::Desktop& AfterScriptDesktop::answering() {
    if (scriptDone_) return real_;
    return scripted_;
}

sys::Answer AfterScriptDesktop::messageBox(const ui::Window* owner, std::string_view text,
                                           std::string_view caption, sys::Buttons buttons,
                                           sys::Icon icon) {
    return answering().messageBox(owner, text, caption, buttons, icon);
}
int AfterScriptDesktop::modalDialog(int templateId, const ui::Window* owner,
                                    ui::DialogProc procedure, std::intptr_t parameter) {
    return answering().modalDialog(templateId, owner, std::move(procedure), parameter);
}
bool AfterScriptDesktop::shellOpen(std::string_view path) { return answering().shellOpen(path); }
std::optional<std::vector<std::string>> AfterScriptDesktop::openFileDialog(std::string_view title,
                                                                           std::string_view filter,
                                                                           bool multiSelect) {
    return answering().openFileDialog(title, filter, multiSelect);
}

std::optional<std::string> AfterScriptDesktop::passwordPrompt(std::string_view title) {
    return answering().passwordPrompt(title);
}

bool AfterScriptDesktop::keyDown(sys::Key key) { return scripted_.keyDown(key); }
sys::ScreenPoint AfterScriptDesktop::cursorPos() { return scripted_.cursorPos(); }
sys::ForegroundWindow AfterScriptDesktop::foreground() { return scripted_.foreground(); }
void AfterScriptDesktop::retitleForeground(std::string_view title) {
    scripted_.retitleForeground(title);
}
// The scripted desktop is told in both phases because foreground() reads from it alone. Its result
// is the one returned, and that of the real desktop is dropped.
bool AfterScriptDesktop::bringToForeground(ui::Window& window) {
    if (scriptDone_) real_.bringToForeground(window);
    return scripted_.bringToForeground(window);
}
std::uint32_t AfterScriptDesktop::currentProcessId() { return scripted_.currentProcessId(); }
void AfterScriptDesktop::sendKeys(const std::vector<sys::KeyStroke>& strokes) {
    scripted_.sendKeys(strokes);
}
bool AfterScriptDesktop::registerHotKey(ui::Window* owner, int id, unsigned modifiers,
                                        int virtualKey) {
    return scripted_.registerHotKey(owner, id, modifiers, virtualKey);
}
bool AfterScriptDesktop::unregisterHotKey(ui::Window* owner, int id) {
    return scripted_.unregisterHotKey(owner, id);
}
// Time and the data folder keep their source when the script ends, so a session does not change
// clock or folder midway.
const sys::Clock& AfterScriptDesktop::clock() { return scripted_.clock(); }
std::string AfterScriptDesktop::userDataHome() { return scripted_.userDataHome(); }

}  // namespace app
