#pragma once

#include "platform/sys/desktop.h"

namespace sys {
class ScriptedDesktop;
}

namespace app {

class QtDesktop;

// The desktop of a scripted session: the script's desktop until the script
// has run, so that its queued answers and records serve the script only;
// then the user answers message boxes and dialogs and the shell opens files.
// Keys, cursor, foreground and hot keys stay with the scripted desktop, which
// the session feeds from real input.
class AfterScriptDesktop final : public sys::Desktop {
public:
    AfterScriptDesktop(sys::ScriptedDesktop& scripted, QtDesktop& real);

    void scriptFinished() { scriptDone_ = true; }

    sys::Answer messageBox(const ui::Window* owner, std::string_view text, std::string_view caption,
                           sys::Buttons buttons, sys::Icon icon) override;
    int modalDialog(int templateId, const ui::Window* owner, ui::DialogProc procedure,
                    std::intptr_t parameter = 0) override;
    bool keyDown(sys::Key key) override;
    sys::ScreenPoint cursorPos() override;
    sys::ForegroundWindow foreground() override;
    void retitleForeground(std::string_view title) override;
    // The script's foreground follows; once the script has run, the real window comes to the front
    // too.
    bool bringToForeground(ui::Window& window) override;
    std::uint32_t currentProcessId() override;
    void sendKeys(const std::vector<sys::KeyStroke>& strokes) override;
    bool registerHotKey(ui::Window* owner, int id, unsigned modifiers, int virtualKey) override;
    bool unregisterHotKey(ui::Window* owner, int id) override;
    const sys::Clock& clock() override;
    std::string userDataHome() override;
    bool shellOpen(std::string_view path) override;
    std::optional<std::vector<std::string>> openFileDialog(std::string_view title,
                                                           std::string_view filter,
                                                           bool multiSelect) override;
    std::optional<std::string> passwordPrompt(std::string_view title) override;

private:
    // Who answers the user's questions now.
    sys::Desktop& answering();

    sys::ScriptedDesktop& scripted_;
    QtDesktop& real_;
    bool scriptDone_ = false;
};

}  // namespace app
