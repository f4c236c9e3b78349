#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/sys/desktop.h"

namespace sys {

// Desktop services for tests and the runner: answers are queued, everything shown or sent is
// recorded, states are set by the script, and time is a VirtualClock.
class ScriptedDesktop final : public Desktop {
public:
    struct ShownBox {
        std::uint64_t sequence = 0;
        std::string caption;
        std::string text;
        Buttons buttons = Buttons::ok;
        Icon icon = Icon::none;
        Answer answer = Answer::ok;
        const ui::Window* owner = nullptr;
    };
    struct HotKey {
        ui::Window* owner = nullptr;
        int id = 0;
        unsigned modifiers = 0;
        int virtualKey = 0;
    };
    struct ShownFileDialog {
        std::uint64_t sequence = 0;
        std::string title;
        std::string filter;
        bool multiSelect = false;
        // The number of files returned; nullopt when cancelled.
        std::optional<std::size_t> returned;
    };
    // A password prompt as it closed: its title then (the add-in may retitle it) and whether a
    // password was typed. The password itself is never recorded.
    struct ShownPrompt {
        std::uint64_t sequence = 0;
        std::string title;
        bool typed = false;
    };

    // What the script does in the next dialog opened from a template, in order.
    struct DialogAction {
        enum class Kind { set, check, select, press };
        Kind kind = Kind::press;
        int control = 0;
        std::string text;  // set
        bool on = false;   // check
        int index = -1;    // select
    };
    // A dialog as it stood when it closed.
    struct ShownDialog {
        std::uint64_t sequence = 0;
        int templateId = 0;
        std::string title;
        int result = 0;
        std::vector<ui::ControlState> controls;
        const ui::Window* owner = nullptr;
    };

    explicit ScriptedDesktop(LocalTime start = {}, std::string userDataHome = {});

    Answer messageBox(const ui::Window* owner, std::string_view text, std::string_view caption,
                      Buttons buttons, Icon icon) override;
    int modalDialog(int templateId, const ui::Window* owner, ui::DialogProc procedure,
                    std::intptr_t parameter = 0) override;
    bool keyDown(Key key) override;
    ScreenPoint cursorPos() override { return cursor_; }
    ForegroundWindow foreground() override { return foreground_; }
    void retitleForeground(std::string_view title) override { foreground_.title = title; }
    bool bringToForeground(ui::Window& window) override;
    std::uint32_t currentProcessId() override { return processId_; }
    void sendKeys(const std::vector<KeyStroke>& strokes) override;
    bool registerHotKey(ui::Window* owner, int id, unsigned modifiers, int virtualKey) override;
    bool unregisterHotKey(ui::Window* owner, int id) override;
    const Clock& clock() override { return clock_; }
    std::string userDataHome() override { return userDataHome_; }
    bool shellOpen(std::string_view path) override;
    std::optional<std::vector<std::string>> openFileDialog(std::string_view title,
                                                           std::string_view filter,
                                                           bool multiSelect) override;
    std::optional<std::string> passwordPrompt(std::string_view title) override;

    VirtualClock& virtualClock() { return clock_; }

    // The next message box answers this; an unanswered box answers its first button (ok or yes).
    void queueAnswer(Answer answer) { answers_.push_back(answer); }
    std::size_t pendingAnswers() const { return answers_.size(); }
    static Answer defaultAnswer(Buttons buttons);
    const std::vector<ShownBox>& boxes() const { return boxes_; }
    std::vector<ShownBox> takeBoxes();

    // Orders what is recorded: every box, dialog and other record the runner keeps takes the
    // next number.
    std::uint64_t nextSequence() { return ++sequence_; }

    // Queued actions for the next dialog opened from the template; a dialog still open when
    // they have run is cancelled.
    void queueDialogAction(int templateId, DialogAction action);
    // Every dialog shown, in the order they closed.
    const std::vector<ShownDialog>& dialogs() const { return dialogs_; }

    void setKeyDown(Key key, bool down);
    void setCursorPos(ScreenPoint point) { cursor_ = point; }
    void setForeground(ForegroundWindow window) { foreground_ = std::move(window); }
    void setCurrentProcessId(std::uint32_t id) { processId_ = id; }
    void setUserDataHome(std::string folder) { userDataHome_ = std::move(folder); }
    // The host process ended: the system drops the hot keys its windows held,
    // and none of its windows is in the foreground any more.
    void endProcess() {
        hotKeys_.clear();
        foreground_ = {};
    }

    // The strokes of one sendKeys call, numbered with the other records.
    struct SentKeys {
        std::uint64_t sequence = 0;
        std::vector<KeyStroke> strokes;
    };
    std::vector<SentKeys> takeSentKeys();
    // Every stroke sent, in order.
    std::vector<KeyStroke> takeKeyStrokes();

    // True when some owner holds a hot key with this id.
    bool isHotKeyRegistered(int id) const;
    // In registration order.
    const std::vector<HotKey>& registeredHotKeys() const { return hotKeys_; }
    // The id that a key chord posts, if it is registered.
    std::optional<int> hotKeyFor(unsigned modifiers, int virtualKey) const;
    // The whole registration a chord maps to, for a runner that posts the hot-key message to its
    // owner.
    std::optional<HotKey> findHotKey(unsigned modifiers, int virtualKey) const;
    // Makes a chord look taken by another application, so registering it fails.
    void reserveHotKey(unsigned modifiers, int virtualKey);

    // A shell "open" of a file or address, numbered with the other records.
    struct ShellOpen {
        std::uint64_t sequence = 0;
        std::string path;
    };
    std::vector<std::string> takeShellOpens();
    std::vector<ShellOpen> takeShellOpenRecords();
    void setShellOpenResult(bool succeeds) { shellOpenSucceeds_ = succeeds; }

    // The next file-open dialog returns this (nullopt: cancelled); an unanswered dialog is
    // cancelled.
    void queueFileDialogAnswer(std::optional<std::vector<std::string>> answer) {
        fileAnswers_.push_back(std::move(answer));
    }
    const std::vector<ShownFileDialog>& fileDialogs() const { return fileDialogs_; }
    std::vector<ShownFileDialog> takeFileDialogs();

    // The next password prompt is answered with this password (nullopt: cancelled); an unanswered
    // prompt is cancelled.
    void queuePassword(std::optional<std::string> password) {
        passwords_.push_back(std::move(password));
    }
    // Runs while a password prompt is open, with the prompt in the foreground (a runner delivers
    // timer ticks here).
    void setWhilePromptOpen(std::function<void()> callback) {
        whilePromptOpen_ = std::move(callback);
    }
    std::vector<ShownPrompt> takePrompts();

private:
    void apply(ui::Dialog& dialog, const DialogAction& action);

    VirtualClock clock_;
    std::uint64_t sequence_ = 0;
    std::vector<std::pair<int, DialogAction>> dialogActions_;
    std::vector<ShownDialog> dialogs_;
    std::string userDataHome_;
    std::deque<Answer> answers_;
    std::vector<ShownBox> boxes_;
    bool keys_[5] = {};
    ScreenPoint cursor_;
    ForegroundWindow foreground_;
    std::uint32_t processId_ = 1;
    std::vector<SentKeys> sentKeys_;
    std::vector<HotKey> hotKeys_;
    std::vector<HotKey> reserved_;
    std::vector<ShellOpen> shellOpens_;
    bool shellOpenSucceeds_ = true;
    std::deque<std::optional<std::vector<std::string>>> fileAnswers_;
    std::vector<ShownFileDialog> fileDialogs_;
    std::deque<std::optional<std::string>> passwords_;
    std::function<void()> whilePromptOpen_;
    std::vector<ShownPrompt> prompts_;
};

}  // namespace sys
