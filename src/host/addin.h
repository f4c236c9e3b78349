#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/host_state.h"
#include "platform/excel/fwd.h"
#include "platform/office/addin_interfaces.h"
#include "platform/office/fwd.h"

namespace ui {
class WindowSystem;
}
namespace sys {
class Desktop;
}

namespace vellumax {

class OptionsStore;
class Pane;
class Explorer;
class Favorites;
class Organizer;
class AppEventsSink;
class TaskPaneEventsSink;
class CaptionClickSink;
struct ReportState;

using office::ConnectMode;

enum class HResult : std::int32_t {
    ok = 0,
    falseResult = 1,
    pointer = static_cast<std::int32_t>(0x80004003u),
};

// What the host gives the add-in besides the application object: its window
// system, the desktop services, and where the add-in file lies.
struct Platform {
    ui::WindowSystem& windows;
    sys::Desktop& desktop;
    std::string addinFilePath;
};

// The add-in object: connection, start-up and shutdown, and the owner of all
// process-wide state, reached by the subsystems through it.
class Addin {
public:
    explicit Addin(Platform platform);
    ~Addin();
    Addin(const Addin&) = delete;
    Addin& operator=(const Addin&) = delete;

    HResult onConnection(excel::ApplicationPtr application, ConnectMode connectMode);
    HResult onDisconnection() { return HResult::ok; }
    HResult onAddInsUpdate() { return HResult::ok; }
    HResult onStartupComplete();
    HResult onBeginShutdown();
    // Version 12 offers the factory of task panes; the pane goes into one.
    HResult ctpFactoryAvailable(office::CTPFactoryPtr factory);

    // The ribbon XML, the same for every ribbonId; refused under automation
    // and without a place for the text.
    HResult getCustomUI(std::string_view ribbonId, std::string* xml);
    // The callback of every ribbon button: the button's id goes to the dispatcher.
    HResult btnClick(const office::RibbonControlPtr& control);

    // The command bar "VellumaxCommandBar" and the "&Vellumax" menu of older
    // versions, deleted and built again at every start-up.
    void deleteCommandBar();
    void createCommandBar();
    void deleteMenu();
    void createMenu();

    // Older versions: the main window, the first top-level "XLMAIN" window.
    void findExcelMainWindow();
    // Older versions: the dock area that holds the pane's bar, into host().ctpHostWindow.
    void findDockWindow();
    // Older versions, on every pane timer tick until it succeeds once: puts the
    // pane over its bar.
    void showPaneFirstTime();
    // Puts the pane into the host window (host().ctpHostWindow) and fills it.
    void showPaneInHost();
    // The task pane was docked elsewhere: remembers the side.
    void onDockPositionStateChange();
    // The placement commands.
    void switchPaneSide();
    void toggleHideShow();
    void quickToggle();
    // The pane's system-wide hot keys.
    void registerHotKeys();
    void unregisterHotKeys();

    HostState& host() { return host_; }
    OptionsStore& options() { return *options_; }
    Pane& pane() { return *pane_; }
    Explorer& explorer() { return *explorer_; }
    Favorites& favorites() { return *favorites_; }
    Organizer& organizer() { return *organizer_; }
    ReportState& reports() { return *reports_; }
    ui::WindowSystem& windows() { return platform_.windows; }
    sys::Desktop& desktop() { return platform_.desktop; }

private:
    void resolveFiles();
    void readOrCreateOptions();
    void findBuiltinControls();

    Platform platform_;
    HostState host_;
    std::unique_ptr<OptionsStore> options_;
    std::unique_ptr<Pane> pane_;
    std::unique_ptr<Explorer> explorer_;
    std::unique_ptr<Favorites> favorites_;
    std::unique_ptr<Organizer> organizer_;
    std::unique_ptr<ReportState> reports_;
    std::unique_ptr<AppEventsSink> appEventsSink_;
    std::unique_ptr<TaskPaneEventsSink> ctpEventsSink_;
    std::unique_ptr<CaptionClickSink> menuClickSink_;
    std::unique_ptr<CaptionClickSink> barClickSink_;
};

}  // namespace vellumax
