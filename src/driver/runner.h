#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/script_reader.h"
#include "spreadsheet/addins.h"

namespace sys {
class Desktop;
class ScriptedDesktop;
}  // namespace sys
namespace ui {
class WindowSystem;
class Window;
class TreeView;
}  // namespace ui
namespace spreadsheet {
class Application;
struct PopupMenu;
}  // namespace spreadsheet
namespace vellumax {
class IPaneInspection;
}
namespace com {
class Unknown;
}

namespace driver {

struct RunnerOptions {
    std::optional<std::string> dataDir;  // the XDG data home; the real one when absent
    std::optional<std::string> version;  // the application's version text
    std::optional<std::string> now;      // "YYYY-MM-DD HH:MM:SS"; the real local time when absent
    bool automation = false;             // the application runs under automation
    std::optional<std::string>
        updateUrl;  // the update check's address; the built-in one when absent
    // Makes the add-in object in process, for a host that links the add-in; when empty the
    // application loads the add-ins registered to load at start-up.
    std::function<std::shared_ptr<com::Unknown>(ui::WindowSystem&, sys::Desktop&)> createAddin;
    // The desktop the add-in calls on, built around the runner's scripted one
    // by a host that serves some services itself; the scripted one when empty.
    std::function<sys::Desktop&(sys::ScriptedDesktop&)> addinDesktop;
    // Whether `restart` may build the host again; a host whose widgets hold
    // on to the first one cannot.
    bool canRestart = true;
};

// Starts the engine as the host application, which loads and connects the registered add-in
// and shows its pane; then carries out script lines one by one.
class Runner {
public:
    // Throws ScriptError for a bad option.
    explicit Runner(const RunnerOptions& options, std::ostream& out);
    ~Runner();

    // Runs the script; throws ScriptError("line N: reason") at the first line
    // that cannot be carried out. scriptFolder anchors relative paths.
    void run(std::string_view script, const std::string& scriptFolder);
    // The add-in's shutdown, once per start of the host.
    void shutdown();
    // The host closes as at the end of a script: the add-in's shutdown
    // (unless the script ran it), its disconnection, and the application
    // keeping its command bars in its toolbar file.
    void finish();
    // The host closes and starts again with the same data folder and desktop.
    void restart();

    std::ostream& out() { return out_; }
    // The folder that relative paths of the script start from.
    const std::string& scriptFolder() const { return scriptFolder_; }
    sys::ScriptedDesktop& desktop() { return *desktop_; }
    ui::WindowSystem& windows() { return *windows_; }
    spreadsheet::Application& application() { return *application_; }
    // The loaded add-in's pane and state; throws ScriptError when no add-in is loaded.
    vellumax::IPaneInspection& addin();
    vellumax::IPaneInspection* loadedAddin() { return addin_.get(); }
    // The window the pane lies in (the task pane's frame, or the dock area of
    // older versions); null while the pane has none.
    ui::Window* hostWindow();

    // A line for `dump messages`, which prints the lines noted and the message boxes and
    // dialogs shown in the order they happened.
    void noteMessage(std::string line);
    std::vector<std::pair<std::uint64_t, std::string>> takeNotes();
    // How many of the desktop's dialogs `dump messages` and `dump dialogs` have printed.
    std::size_t dialogsInMessages = 0;
    std::size_t dialogsDumped = 0;
    // A drag stopped over its target holds CTRL (when it asked for it) until it ends.
    bool dragHoldsControl = false;

    // Popup menus: the captions `choose` queued (nullopt for `choose none`), the last menu shown
    // for `dump menu`, and a choice that could not be made, reported at the end of its line.
    std::deque<std::optional<std::string>> menuChoices;
    std::shared_ptr<const spreadsheet::PopupMenu> lastMenu;
    std::optional<std::string> menuError;

private:
    void execute(const ScriptLine& line);
    // The application starts, reads its toolbar file and connects the add-in.
    void startHost();

    RunnerOptions options_;
    std::ostream& out_;
    std::string scriptFolder_;
    // First, so that it goes last: the add-ins' libraries stay loaded until the windows and
    // desktop records that hold their code are gone.
    spreadsheet::Addins addins_;
    std::unique_ptr<sys::ScriptedDesktop> desktop_;
    std::unique_ptr<ui::WindowSystem> windows_;
    std::shared_ptr<spreadsheet::Application> application_;
    std::shared_ptr<vellumax::IPaneInspection> addin_;
    bool shutDown_ = false;
    bool closed_ = false;
    std::vector<std::pair<std::uint64_t, std::string>> notes_;
};

}  // namespace driver
