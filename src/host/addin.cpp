/*
 * Brings the add-in up when the application connects and takes it down again. Addin owns the
 * options, the pane, the subsystems and the event sinks, and they reach each other and the shared
 * HostState through it. onConnection stores the application and, except in command-line mode, runs
 * start-up at once. Start-up works out the file paths, reads the options, builds menus and windows
 * and then starts the search thread. Shutdown raises a flag for that thread and saves; the
 * destructor stops the thread and unhooks the events.
 */
#include "host/addin.h"

#include "explorer/app_events_sink.h"
#include "explorer/explorer.h"
#include "favorites/favorites.h"
#include "host/handler_edge.h"
#include "host/task_pane_events_sink.h"
#include "organizer/organizer.h"
#include "pane/caption_click_sink.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/office/command_bars.h"
#include "platform/sys/desktop.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"
#include "reports/reports.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

constexpr char kSep = sys::pathSeparator;

// Creates every missing level of a folder, as the platform does for the
// per-user data root.
void createFolderPath(const std::string& folder) {
    // Index 0 is skipped so that a leading separator gives no empty path. With '/' as separator,
    // "/home/u" makes "/home" at i = 5 and the whole path at i = 7; an empty folder makes nothing.
    // The result of each call is dropped, so the walk goes on past levels that exist already.
    for (std::size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == kSep) sys::createDirectory(folder.substr(0, i));
    }
}

}  // namespace

// Members are built in the order the class declares them: platform_ before the options that take
// its desktop, pane_ before the click sinks that take its dispatcher. The parts given *this get an
// Addin still under construction, so their constructors must not use members declared after them.
Addin::Addin(Platform platform)
    : platform_(std::move(platform)),
      options_(std::make_unique<OptionsStore>(platform_.desktop)),
      pane_(std::make_unique<Pane>(*this)),
      explorer_(std::make_unique<Explorer>(*this)),
      favorites_(std::make_unique<Favorites>(*this)),
      organizer_(std::make_unique<Organizer>(*this)),
      reports_(std::make_unique<ReportState>()),
      appEventsSink_(std::make_unique<AppEventsSink>(*this)),
      ctpEventsSink_(std::make_unique<TaskPaneEventsSink>(*this)),
      menuClickSink_(std::make_unique<CaptionClickSink>(pane_->dispatcher)),
      barClickSink_(std::make_unique<CaptionClickSink>(pane_->dispatcher)) {
    host_.updateAddress = VELLUMAX_UPDATE_URL;
}

Addin::~Addin() {
    // The search thread reaches the pane and the trees; it ends before they go.
    pane_->search.stopSearchThread();
    // The sinks are owned here and passed as bare pointers, so they are disconnected before the
    // members are destroyed. wordAppSW is null if no connection was made.
    if (host_.wordAppSW) host_.wordAppSW->disconnectEvents(appEventsSink_.get());
    if (host_.customTaskPane) host_.customTaskPane->disconnectEvents(ctpEventsSink_.get());
}

HResult Addin::onConnection(excel::ApplicationPtr application, ConnectMode connectMode) {
    if (!application) return HResult::pointer;
    host_.wordAppSW = std::move(application);
    host_.wordAppSW->connectEvents(appEventsSink_.get());
    host_.workbooks = absentOnError([&] { return host_.wordAppSW->workbooks(); });
    host_.userControl = host_.wordAppSW->userControl();
    // Only the leading number is kept: "12.0" gives 12, the value the version tests compare with.
    host_.excelVersion = static_cast<int>(sys::parseLeadingInt(host_.wordAppSW->version()));
    // In this mode start-up waits until the host calls onStartupComplete itself.
    if (connectMode == ConnectMode::commandLine) return HResult::ok;
    return onStartupComplete();
}

HResult Addin::onStartupComplete() {
    // The host may call this after onConnection has already run it; the repeated call changes
    // nothing.
    if (host_.startupDone) return HResult::falseResult;
    // The paths come first because the options file is one of them, and the options come before
    // the bar because createCommandBar reads the pane's side from them.
    resolveFiles();
    readOrCreateOptions();
    pane_->menus.buildPopupMenus();
    if (host_.excelVersion != 12) {
        deleteCommandBar();
        createCommandBar();
        deleteMenu();
        createMenu();
    }
    pane_->createPaneWindows();
    pane_->createTooltipWindows();
    if (!pane_->search.startSearchThread())
        platform_.desktop.messageBox(nullptr, "Couldn't start thread", "", sys::Buttons::ok,
                                     sys::Icon::warning);
    options_->option(OptionKey::running) = 0;
    findBuiltinControls();
    // Set only at the end, so a start-up cut short by an exception is not taken for a finished
    // one.
    host_.startupDone = true;
    return HResult::ok;
}

void Addin::resolveFiles() {
    host_.addinFolder = sys::folderPart(platform_.addinFilePath);
    if (!host_.addinFolder.empty()) host_.addinFolder.pop_back();
    host_.helpFilePath = host_.addinFolder + kSep + "VellumaxHelp.chm";
    options_->loadDefaults();

    std::string dataHome = platform_.desktop.userDataHome();
    // Only the data root is created here; the add-in's own folder below it is made by
    // readOrCreateOptions when the options file cannot be opened.
    createFolderPath(dataHome);
    host_.dataFolder = dataHome + kSep + "VellumaxExcel" + kSep;
    host_.fileOptions = host_.dataFolder + "Settings.dat";
    host_.fileSessions = host_.dataFolder + "fileSessions.dat";
    host_.fileHistory = host_.dataFolder + "fileHistory.dat";
    host_.fileHistoryComplete = host_.dataFolder + "fileHistoryComplete.dat";
    host_.fileInsert = host_.dataFolder + "fileInsert.dat";
    options_->setFile(host_.fileOptions);
}

void Addin::readOrCreateOptions() {
    if (!sys::LineReader::open(host_.fileOptions)) {
        options_->loadDefaults();
        // dataFolder ends with the separator, which is cut off for this call.
        sys::createDirectory(host_.dataFolder.substr(0, host_.dataFolder.size() - 1));
        if (!host_.wordAppSW) {
            platform_.desktop.messageBox(nullptr, "wordAppSW could not be loaded", "Vellumax",
                                         sys::Buttons::ok, sys::Icon::none);
        } else if (host_.excelVersion != 12) {
            // Remembered so that uninstalling can give the application its own setting back.
            options_->option(OptionKey::taskbarSetting) =
                host_.wordAppSW->showWindowsInTaskbar() ? -1 : 0;
        }
        options_->writeOptions();
    }
    // Runs on both paths, so a first start reads back the file it has just written.
    options_->readOptions();
}

void Addin::findBuiltinControls() {
    auto bars = absentOnError([&] { return host_.wordAppSW->commandBars(); });
    if (!bars) return;
    for (std::size_t i = 0; i < HostState::builtinControlIds.size(); ++i) {
        // Each lookup fails on its own: a control that is not found leaves its slot empty, and
        // slot i still belongs to builtinControlIds[i].
        host_.builtinEditControls[i] =
            absentOnError([&] { return bars->findControl(HostState::builtinControlIds[i]); });
    }
}

HResult Addin::onBeginShutdown() {
    host_.shutdownRequested = true;
    // Without user control neither options nor history are saved; the shutdown flag above is
    // raised in both cases.
    if (host_.userControl) {
        options_->writeOptions();
        favorites_->writeHistory();
        unregisterHotKeys();
    }
    return HResult::ok;
}

}  // namespace vellumax
