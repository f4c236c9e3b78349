#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/desktop.h"

class QWidget;

namespace app {

// The desktop services of the real machine, as the add-in calls on them:
// message boxes are QMessageBox, keys and the cursor are read live, this
// process is in the foreground while the application is active, and hot keys
// are chords that the program's key filter turns into hot-key messages.
class QtDesktop final : public sys::Desktop {
public:
    struct HotKey {
        ui::Window* owner = nullptr;
        int id = 0;
        unsigned modifiers = 0;
        int virtualKey = 0;
    };

    QtDesktop(const sys::Clock& clock, std::string userDataHome);

    // The window boxes and dialogs belong to; the application's main window, which the
    // program's window stands for; the mapping from Qt's global coordinates to the screen of the
    // window system.
    void setDialogParent(QWidget* parent) { dialogParent_ = parent; }
    void setMainWindow(ui::Window* window) { mainWindow_ = window; }
    // The window an active top-level widget other than the program's window
    // stands for (the search dialog's, a floating pane's frame), and the widget
    // that shows a window; null for none.
    void setWindowWidgets(std::function<ui::Window*(QWidget&)> windowOf,
                          std::function<QWidget*(ui::Window&)> widgetOf) {
        windowOf_ = std::move(windowOf);
        widgetOf_ = std::move(widgetOf);
    }
    void setScreenMapping(std::function<QPoint(QPoint)> toScreen) {
        toScreen_ = std::move(toScreen);
    }
    // Told about keystrokes the add-in synthesizes, so that the program can show them.
    void setKeysListener(std::function<void(const std::vector<sys::KeyStroke>&)> listener) {
        keysListener_ = std::move(listener);
    }
    // Nobody is at the screen (a screenshot): message boxes are printed on standard error and
    // answered as Escape answers them; dialogs, the file dialog and password prompts are
    // cancelled at once.
    void setUnattended(bool unattended) { unattended_ = unattended; }
    std::optional<HotKey> findHotKey(unsigned modifiers, int virtualKey) const;
    // True while this program is the active application.
    static bool applicationActive();

    sys::Answer messageBox(const ui::Window* owner, std::string_view text, std::string_view caption,
                           sys::Buttons buttons, sys::Icon icon) override;
    int modalDialog(int templateId, const ui::Window* owner, ui::DialogProc procedure,
                    std::intptr_t parameter = 0) override;
    bool keyDown(sys::Key key) override;
    sys::ScreenPoint cursorPos() override;
    sys::ForegroundWindow foreground() override;
    void retitleForeground(std::string_view title) override;
    // Raises and activates the widget's top-level window and gives the widget the keyboard.
    bool bringToForeground(ui::Window& window) override;
    std::uint32_t currentProcessId() override;
    void sendKeys(const std::vector<sys::KeyStroke>& strokes) override;
    bool registerHotKey(ui::Window* owner, int id, unsigned modifiers, int virtualKey) override;
    bool unregisterHotKey(ui::Window* owner, int id) override;
    const sys::Clock& clock() override { return clock_; }
    std::string userDataHome() override { return userDataHome_; }
    bool shellOpen(std::string_view path) override;
    std::optional<std::vector<std::string>> openFileDialog(std::string_view title,
                                                           std::string_view filter,
                                                           bool multiSelect) override;
    std::optional<std::string> passwordPrompt(std::string_view title) override;

private:
    // Boxes and dialogs belong to the dialog in front, else to the program's window.
    QWidget* ownerWidget() const;

    const sys::Clock& clock_;
    std::string userDataHome_;
    QWidget* dialogParent_ = nullptr;
    ui::Window* mainWindow_ = nullptr;
    std::function<QPoint(QPoint)> toScreen_;
    std::function<ui::Window*(QWidget&)> windowOf_;
    std::function<QWidget*(ui::Window&)> widgetOf_;
    std::function<void(const std::vector<sys::KeyStroke>&)> keysListener_;
    std::vector<HotKey> hotKeys_;
    bool unattended_ = false;
};

// "Description|*.xls;*.xlsx|All|*.*" as Qt's "Description (*.xls *.xlsx);;All (*.*)".
QString qtFileFilter(std::string_view filter);

}  // namespace app
