#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "driver/host_office.h"
#include "platform/ui/geometry.h"

namespace sys {
class Desktop;
}
namespace ui {
class WindowSystem;
class Window;
}  // namespace ui
namespace spreadsheet {
class Application;
}
namespace vellumax {
class IPaneInspection;
}
namespace driver {
class Runner;
}

namespace app {

class QtDesktop;

struct SessionOptions {
    std::optional<std::string> dataDir;  // the XDG data home; the real one when absent
    std::optional<std::string> version;  // the application's version text
    std::optional<std::string>
        updateUrl;  // the update check's address; the built-in one when absent
    // Nobody is at the screen to answer what the add-in asks (a screenshot).
    bool unattended = false;
    // Makes the add-in object in process, for tests that link the add-in; when empty the
    // application loads the add-ins registered to load at start-up.
    driver::CreateAddin createAddin;
};

// The registered hot key a chord posts to.
struct HotKeyTarget {
    ui::Window* owner = nullptr;
    int id = 0;
};

// What the window drives: the engine as the host application, the add-in
// connected to it, the window system, the desktop services and the host
// window the pane lives in. The window adapts these to widgets and sends
// every user action through them.
class Session : public QObject {
public:
    virtual ~Session();

    virtual ui::WindowSystem& windows() = 0;
    virtual spreadsheet::Application& application() = 0;
    // The loaded add-in's pane and state; null when no add-in is loaded.
    virtual vellumax::IPaneInspection* addin() = 0;
    // The window the pane lies in: the task pane's frame, or the dock area of
    // older versions; null while it has none.
    virtual ui::Window* hostWindow() = 0;
    virtual sys::Desktop& desktop() = 0;
    // Delivers the timer ticks that are due by now.
    virtual void runTimers() = 0;
    // The workbook window entered or left cell-edit mode.
    virtual void setHostEditing(bool editing) = 0;
    virtual std::optional<HotKeyTarget> findHotKey(unsigned modifiers, int virtualKey) = 0;
    // The cursor (screen of the window system), held keys and left button of a real input event.
    virtual void noteInput(ui::Point screen, bool ctrl, bool shift, bool leftButton) = 0;
    // The real desktop services, for the window to give them its dialogs'
    // parent and its coordinates; null when there are none.
    virtual QtDesktop* realDesktop() { return nullptr; }
    // False while a script runs: the application's own prompts then have no
    // one to answer them.
    virtual bool userAnswers() const { return true; }
    // Calls the add-in's shutdown unless it ran already.
    virtual void shutdown() = 0;

protected:
    // The search thread sends its calls on the trees to the window system's
    // thread: the event loop serves them as they come. The calls still queued
    // when the session goes are dropped with it.
    void serveSentCallsFrom(ui::WindowSystem& windows);
};

// The session of the desktop program: the real desktop and clock.
std::unique_ptr<Session> makeDesktopSession(const SessionOptions& options);

// The session of a scenario: the runner's scripted desktop on a virtual
// clock that follows real time once the script has run. The runner prints
// the script's output to `out`.
class ScriptSession;
std::unique_ptr<ScriptSession> makeScriptSession(const SessionOptions& options, std::ostream& out);

class ScriptSession : public Session {
public:
    // Throws driver::ScriptError("line N: reason").
    virtual void runScript(const std::string& text, const std::string& folder) = 0;
};

}  // namespace app
