/*
 * Plays script lines against a host application that is built around the add-in on a scripted
 * desktop. The constructor makes the desktop once; startHost() then builds windows, application
 * and add-in on it, and does so again for each restart. run() passes each line through execute()
 * to its command handler and afterwards delivers the posted window messages, so the next line sees
 * their effects. finish() must run while the application still exists, because it saves the
 * toolbars from it; restart() therefore calls it before dropping anything.
 */
#include "driver/runner.h"

#include "driver/command_args.h"
#include "driver/command_handlers.h"
#include "driver/host_office.h"
#include "driver/host_prompts.h"
#include "driver/json_text.h"
#include "host/addin_interfaces.h"
#include "pane/pane.h"
#include "platform/excel/error.h"
#include "platform/sys/paths.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/sys/text.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"

namespace driver {
namespace {

// The application's main window: with the task pane's default width of 250,
// the pane of version 12 is 250 x 600.
constexpr ui::Rect kMainWindowRect{0, 0, 1000, 600};

// Without --now the clock starts at the real local time, so scripts whose output shows times need
// the option to give the same result twice.
sys::LocalTime startTime(const RunnerOptions& options) {
    if (!options.now) return sys::SystemClock().now();
    auto parsed = sys::parseLocalTime(*options.now);
    if (!parsed)
        throw ScriptError("--now \"" + *options.now +
                          "\" is not a time of the form YYYY-MM-DD HH:MM:SS");
    return *parsed;
}

}  // namespace

Runner::Runner(const RunnerOptions& options, std::ostream& out) : options_(options), out_(out) {
    // Made before startHost(), which takes the clock and the data folder from it. It outlives
    // restarts, so the scripted time carries on across them.
    desktop_ = std::make_unique<sys::ScriptedDesktop>(
        startTime(options), options.dataDir ? *options.dataDir : sys::xdgDataHome());
    startHost();
}

void Runner::startHost() {
    const auto& options = options_;
    windows_ = std::make_unique<ui::WindowSystem>(desktop_->virtualClock());
    application_ = spreadsheet::Application::create();
    application_->setClock(desktop_->virtualClock());
    application_->setPopupMenuHost(
        [this](const spreadsheet::PopupMenu& menu) { return showPopupMenu(*this, menu); });
    if (options.version) application_->setVersion(*options.version);
    application_->setUserControl(!options.automation);
    application_->createWindows(*windows_, kMainWindowRect);
    // The kept toolbars are read before the add-in is started, so it finds the bars of the last
    // session already there.
    warnOnFailure([&] { readHostToolbars(*application_, desktop_->userDataHome()); });
    // One reference serves both the application's prompts and the add-in, so a host that supplies
    // its own desktop sees the calls of both.
    sys::Desktop& addinDesktop = options.addinDesktop ? options.addinDesktop(*desktop_) : *desktop_;
    connectHostPrompts(*application_, addinDesktop);
    // The pane's timer keeps running while the application's prompt is open.
    desktop_->setWhilePromptOpen(
        [this] { windows_->advance(2 * vellumax::Pane::paneTimerPeriodMs); });
    application_->setPrintListener([this](std::string_view book, std::string_view sheet) {
        noteMessage("print " + jsonString(book) + " " + jsonString(sheet));
    });
    application_->setBuiltinListener([this](spreadsheet::BuiltinRecord kind, int id) {
        noteMessage((kind == spreadsheet::BuiltinRecord::control ? "control " : "dialog ") +
                    std::to_string(id));
    });
    // The host application is the foreground process while the script runs.
    desktop_->setForeground(
        {desktop_->currentProcessId(), "Spreadsheet", application_->mainWindow()});
    // Comes after the listeners, prompts and foreground window are set, because the add-in may use
    // them while it starts.
    addin_ = startAddins(addins_, application_, *windows_, addinDesktop, options.createAddin);
    // The address is set once the add-in has started; when none was loaded the option has no
    // effect.
    if (addin_ && options.updateUrl) addin_->setUpdateAddress(*options.updateUrl);
    windows_->pumpAll();
    // Cleared on each start, so shutdown() and finish() work once more for the new host.
    shutDown_ = false;
    closed_ = false;
}

Runner::~Runner() {
    // The add-ins go while the windows and the desktop they use are still there.
    addin_.reset();
    addins_.release();
}

vellumax::IPaneInspection& Runner::addin() {
    if (!addin_) throw ScriptError("no add-in is loaded");
    return *addin_;
}

ui::Window* Runner::hostWindow() { return addin_ ? addin_->hostState().ctpHostWindow : nullptr; }

void Runner::run(std::string_view script, const std::string& scriptFolder) {
    scriptFolder_ = scriptFolder;
    // The whole script is split before its first command runs, so an unterminated string in the
    // last line stops everything. That error already carries its line number and is thrown outside
    // the try, so the number is not added twice.
    for (const auto& line : readScript(script)) {
        try {
            execute(line);
        } catch (const ScriptError& error) {
            throw ScriptError("line " + std::to_string(line.number) + ": " + error.what());
        } catch (const excel::Error& error) {
            throw ScriptError("line " + std::to_string(line.number) + ": " + error.what());
        }
        windows_->pumpAll();
    }
}

void Runner::execute(const ScriptLine& line) {
    CommandArgs args(line);
    auto handler = findCommand(args.command());
    if (!handler) throw ScriptError("unknown command \"" + args.command() + "\"");
    handler(*this, args);
    // showPopupMenu() only records a choice it could not make, and the failure surfaces here once
    // the handler is done. The exchange empties the field, so the error is not raised again.
    if (menuError) throw ScriptError(*std::exchange(menuError, std::nullopt));
}

void Runner::noteMessage(std::string line) {
    // The desktop's sequence number is what lets notes be merged with its dialogs in the order
    // they happened.
    notes_.emplace_back(desktop_->nextSequence(), std::move(line));
}

std::vector<std::pair<std::uint64_t, std::string>> Runner::takeNotes() {
    // Leaves the list empty, so each note is handed out once.
    return std::exchange(notes_, {});
}

void Runner::shutdown() {
    if (shutDown_) return;
    // Set before the call, so that a shutdown asked for again while this one runs returns at once.
    shutDown_ = true;
    addins_.beginShutdown();
}

void Runner::finish() {
    if (closed_) return;
    closed_ = true;
    shutdown();
    addin_.reset();
    addins_.release();
    // Saved after the add-in has gone, so the file holds the bars as its disconnection left them.
    warnOnFailure([&] { writeHostToolbars(*application_, desktop_->userDataHome()); });
}

void Runner::restart() {
    if (!options_.canRestart)
        throw ScriptError("restart: this host cannot start again while it runs; close it instead");
    finish();
    // The process ends: its windows and hot keys go with it.
    application_.reset();
    desktop_->endProcess();
    windows_.reset();
    startHost();
}

}  // namespace driver
