/*
 * Answers the program's requests to the desktop through Qt: message boxes, dialogs, key and
 * pointer state, the window in front, hot keys and opening files or addresses. When unattended_ is
 * set, calls that would show a dialog return at once with a fixed result, so nothing waits for a
 * user. The optional callbacks translate between Qt's widgets and points and those of the window
 * system. Hot keys are only kept in a list here, and findHotKey matches a key combination against
 * it.
 */
#include "app/qt_desktop.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <iostream>

#include "app/qt_dialog.h"
#include "platform/sys/json_string.h"

namespace app {
namespace {

// The process id the desktop reports for the application that is active instead of this one.
constexpr std::uint32_t kOtherProcessId = 0;

QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::StandardButtons standardButtons(sys::Buttons buttons) {
    switch (buttons) {
        case sys::Buttons::ok:
            return QMessageBox::Ok;
        case sys::Buttons::okCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case sys::Buttons::yesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case sys::Buttons::yesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumeration; the box then still has a button to close
    // it.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(sys::Icon icon) {
    switch (icon) {
        case sys::Icon::none:
            return QMessageBox::NoIcon;
        case sys::Icon::warning:
            return QMessageBox::Warning;
        case sys::Icon::information:
            return QMessageBox::Information;
        case sys::Icon::error:
            return QMessageBox::Critical;
        case sys::Icon::question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

sys::Answer answerOf(int button) {
    switch (button) {
        case QMessageBox::Cancel:
            return sys::Answer::cancel;
        case QMessageBox::Yes:
            return sys::Answer::yes;
        case QMessageBox::No:
            return sys::Answer::no;
        // OK is the answer for the remaining buttons, so a box with OK alone needs no case of its
        // own.
        default:
            return sys::Answer::ok;
    }
}

}  // namespace

QtDesktop::QtDesktop(const sys::Clock& clock, std::string userDataHome)
    : clock_(clock), userDataHome_(std::move(userDataHome)) {}

// foreground and bringToForeground both rest on this answer.
bool QtDesktop::applicationActive() {
    // Some platforms keep the state active while no window of the program is.
    return QGuiApplication::applicationState() == Qt::ApplicationActive &&
           QApplication::activeWindow();
}

sys::Answer QtDesktop::messageBox(const ui::Window*, std::string_view text,
                                  std::string_view caption, sys::Buttons buttons, sys::Icon icon) {
    if (unattended_) {
        // The answer that agrees to least is chosen: No for a yes/no question, Cancel wherever
        // there is one, and OK only where nothing else is offered.
        const sys::Answer answer = buttons == sys::Buttons::ok      ? sys::Answer::ok
                                   : buttons == sys::Buttons::yesNo ? sys::Answer::no
                                                                    : sys::Answer::cancel;
        // Written as JSON strings, so a text with line breaks or quotes stays on one line of the
        // log.
        std::cerr << "message caption=" << sys::jsonString(caption)
                  << " text=" << sys::jsonString(text) << " answer="
                  << (answer == sys::Answer::ok   ? "OK"
                      : answer == sys::Answer::no ? "No"
                                                  : "Cancel")
                  << '\n';
        return answer;
    }
    QMessageBox box(boxIcon(icon), qtText(caption), qtText(text), standardButtons(buttons),
                    ownerWidget());
    // Escape answers Cancel where there is one, else the box's only or negative button.
    if (buttons == sys::Buttons::yesNo) box.setEscapeButton(QMessageBox::No);
    return answerOf(box.exec());
}

QWidget* QtDesktop::ownerWidget() const {
    // A box raised from inside a dialog belongs to that dialog and stacks above it; only without
    // one does the main window own it.
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : dialogParent_;
}

int QtDesktop::modalDialog(int templateId, const ui::Window*, ui::DialogProc procedure,
                           std::intptr_t parameter) {
    const ui::DialogTemplate* source = ui::findDialogTemplate(templateId);
    // Checked before the unattended case, so an unknown template gives -1 in both modes and is not
    // mistaken for a cancelled dialog.
    if (!source) return -1;
    if (unattended_) return ui::idCancel;
    // Declared before the Qt dialog that refers to it, and so destroyed after it.
    ui::Dialog model(*source, std::move(procedure), parameter);
    QtDialog dialog(model, ownerWidget());
    return dialog.run();
}

bool QtDesktop::keyDown(sys::Key key) {
    // Asks the system for the keys held right now. The mouse buttons below come from Qt's state,
    // which changes as events are handled.
    const auto modifiers = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
        case sys::Key::control:
            return modifiers.testFlag(Qt::ControlModifier);
        case sys::Key::shift:
            return modifiers.testFlag(Qt::ShiftModifier);
        case sys::Key::alt:
            return modifiers.testFlag(Qt::AltModifier);
        case sys::Key::leftButton:
            return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
        case sys::Key::rightButton:
            return QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
    }
    return false;
}

sys::ScreenPoint QtDesktop::cursorPos() {
    const QPoint global = QCursor::pos();
    // Without a mapping the point stays in Qt's global coordinates.
    const QPoint screen = toScreen_ ? toScreen_(global) : global;
    return {screen.x(), screen.y()};
}

sys::ForegroundWindow QtDesktop::foreground() {
    // Another application in front is told by the foreign process id alone; its title and window
    // stay empty.
    if (!applicationActive()) return {kOtherProcessId, "", nullptr};
    // A modal dialog is in front as soon as it shows, before the window system activates it.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* active = modal && modal->isVisible() ? modal : QApplication::activeWindow();
    const std::string title = active ? active->windowTitle().toStdString() : std::string();
    // The main window stands for the application's main window; dialogs are windows of their own.
    ui::Window* window = nullptr;
    // A window with no counterpart is still reported with its title and this process's id; only
    // the pointer stays null.
    if (active && active == dialogParent_)
        window = mainWindow_;
    else if (active && windowOf_)
        window = windowOf_(*active);
    return {currentProcessId(), title, window};
}

bool QtDesktop::bringToForeground(ui::Window& window) {
    // Does not pull the focus away from another application: the call fails unless this one is
    // already active.
    if (!applicationActive()) return false;
    QWidget* widget = widgetOf_ ? widgetOf_(window) : nullptr;
    if (!widget) return false;
    // Stacking and activation work on top-level windows, while the focus goes to the widget
    // inside, so the two are handled apart.
    QWidget* topLevel = widget->window();
    topLevel->raise();
    topLevel->activateWindow();
    widget->setFocus(Qt::ActiveWindowFocusReason);
    return true;
}

void QtDesktop::retitleForeground(std::string_view title) {
    // Acts on whatever window is active at that moment, a dialog included, and does nothing when
    // there is none.
    if (QWidget* active = QApplication::activeWindow()) active->setWindowTitle(qtText(title));
}

std::uint32_t QtDesktop::currentProcessId() {
    return static_cast<std::uint32_t>(QCoreApplication::applicationPid());
}

void QtDesktop::sendKeys(const std::vector<sys::KeyStroke>& strokes) {
    // No keys are sent to the system; the strokes go to the listener and are dropped without one.
    if (keysListener_) keysListener_(strokes);
}

bool QtDesktop::registerHotKey(ui::Window* owner, int id, unsigned modifiers, int virtualKey) {
    auto existing = std::find_if(hotKeys_.begin(), hotKeys_.end(),
                                 [&](const HotKey& h) { return h.owner == owner && h.id == id; });
    // A combination belongs to one entry at a time. The caller's own entry is left out, so
    // registering the same id again with the same keys succeeds, while a second id asking for them
    // gets false. The check comes before any change, so a refusal keeps the old binding.
    for (auto it = hotKeys_.begin(); it != hotKeys_.end(); ++it)
        if (it != existing && it->modifiers == modifiers && it->virtualKey == virtualKey)
            return false;
    if (existing != hotKeys_.end()) {
        // The same owner and id rebind the entry in place instead of adding a second one.
        existing->modifiers = modifiers;
        existing->virtualKey = virtualKey;
    } else {
        hotKeys_.push_back({owner, id, modifiers, virtualKey});
    }
    return true;
}

bool QtDesktop::unregisterHotKey(ui::Window* owner, int id) {
    auto it = std::find_if(hotKeys_.begin(), hotKeys_.end(),
                           [&](const HotKey& h) { return h.owner == owner && h.id == id; });
    if (it == hotKeys_.end()) return false;
    hotKeys_.erase(it);
    return true;
}

std::optional<QtDesktop::HotKey> QtDesktop::findHotKey(unsigned modifiers, int virtualKey) const {
    // registerHotKey keeps combinations unique, so the first match is the only one. A copy is
    // returned, which stays valid if the entry is removed meanwhile.
    for (const HotKey& h : hotKeys_)
        if (h.modifiers == modifiers && h.virtualKey == virtualKey) return h;
    return std::nullopt;
}

bool QtDesktop::shellOpen(std::string_view path) {
    const QString text = qtText(path);
    // An address with a scheme ("https://", "mailto:") is opened only as the web address it
    // strictly is: read as a file instead, "https://host/a b" would open a local path.
    static const QRegularExpression schemePrefix("^[A-Za-z][A-Za-z0-9+.-]+:");
    // The pattern wants at least two characters before the colon, so a drive path like "C:\book"
    // counts as a file and "mailto:" as a scheme.
    if (!schemePrefix.match(text).hasMatch()) {
        // As the platform's shell does, a file that cannot be opened is said so, with why.
        QString problem;
        // Existence is tested first to give the more exact reason. The second condition is also
        // the step that opens the file, so an empty problem means it was opened.
        if (!QFileInfo::exists(text))
            problem = "the file does not exist";
        else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(text)))
            problem = "no program on the desktop opens it";
        if (problem.isEmpty()) return true;
        // The two-argument form fills both places in one pass, so a path that itself contains "%2"
        // is left as it is.
        const QString message = QString("Cannot open \"%1\": %2.").arg(text, problem);
        if (unattended_)
            std::cerr << "error: " << message.toStdString() << '\n';
        else
            QMessageBox::warning(ownerWidget(), "Vellumax", message);
        return false;
    }
    // Strict parsing makes an address with a raw space invalid, and isValid then stops it before
    // it is opened. A failure on this branch is told only by the result.
    const QUrl address(text, QUrl::StrictMode);
    return address.isValid() && QDesktopServices::openUrl(address);
}

std::optional<std::vector<std::string>> QtDesktop::openFileDialog(std::string_view title,
                                                                  std::string_view filter,
                                                                  bool multiSelect) {
    // No value means nothing was chosen, the same as when the user cancels.
    if (unattended_) return std::nullopt;
    QFileDialog dialog(dialogParent_, qtText(title), QString(), qtFileFilter(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Both modes accept only files that exist; they differ in how many may be picked.
    dialog.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> paths;
    for (const QString& file : dialog.selectedFiles()) paths.push_back(file.toStdString());
    return paths;
}

std::optional<std::string> QtDesktop::passwordPrompt(std::string_view title) {
    // The dialog stays a window of its own, so the add-in's timer sees it in front and may
    // retitle it while it shows.
    if (unattended_) return std::nullopt;
    QInputDialog dialog(dialogParent_);
    dialog.setWindowTitle(qtText(title));
    dialog.setLabelText("Password:");
    dialog.setTextEchoMode(QLineEdit::Password);
    // A cancelled prompt gives no value, which differs from an empty password that was confirmed
    // with OK.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::string password = dialog.textValue().toStdString();
    // The field is emptied once its text has been copied out.
    dialog.setTextValue(QString());
    return password;
}

QString qtFileFilter(std::string_view filter) {
    const QStringList parts = qtText(filter).split('|');
    QStringList filters;
    // Names and patterns alternate: "Books|*.xls;*.xlsx|All|*.*" becomes "Books (*.xls
    // *.xlsx);;All (*.*)". A last part without a partner, such as the empty one after a closing
    // bar, is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        filters << parts[i] + " (" + patterns.replace(';', ' ') + ")";
    }
    return filters.join(";;");
}

}  // namespace app
