#include "driver/runner.h"

#include "driver/command_args.h"
#include "driver/command_handlers.h"
#include "driver/host_office.h"
#include "driver/host_prompts.h"
#include "driver/json_text.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/excel/error.h"
#include "platform/sys/paths.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"

namespace driver {
namespace {

// The stand-in for the task pane's window, whose client area the pane fills.
constexpr ui::Rect kHostWindowRect{0, 0, 250, 600};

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
    warnOnFailure([&] { readHostToolbars(*application_, desktop_->userDataHome()); });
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
    addin_ = std::make_unique<vellumax::Addin>(
        vellumax::Platform{*windows_, addinDesktop, options.addinFilePath});
    if (options.updateUrl) addin_->host().updateAddress = *options.updateUrl;
    addin_->onConnection(application_, vellumax::ConnectMode::startup);
    warnOnFailure([&] { loadAddinRibbon(*application_, *addin_); });
    hostWindow_ = &windows_->createWindow("PaneHost", "Vellumax System", nullptr, kHostWindowRect,
                                          ui::wsVisible);
    // The host application is the foreground process while the script runs.
    desktop_->setForeground({desktop_->currentProcessId(), "Spreadsheet", hostWindow_});
    if (addin_->host().userControl) {
        addin_->attachToHostWindow(hostWindow_);
    }
    windows_->pumpAll();
    shutDown_ = false;
    closed_ = false;
}

Runner::~Runner() = default;

void Runner::run(std::string_view script, const std::string& scriptFolder) {
    scriptFolder_ = scriptFolder;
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
    if (menuError) throw ScriptError(*std::exchange(menuError, std::nullopt));
}

void Runner::noteMessage(std::string line) {
    notes_.emplace_back(desktop_->nextSequence(), std::move(line));
}

std::vector<std::pair<std::uint64_t, std::string>> Runner::takeNotes() {
    return std::exchange(notes_, {});
}

void Runner::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    addin_->onBeginShutdown();
}

void Runner::finish() {
    if (closed_) return;
    closed_ = true;
    shutdown();
    addin_->onDisconnection();
    warnOnFailure([&] { writeHostToolbars(*application_, desktop_->userDataHome()); });
}

void Runner::restart() {
    if (!options_.canRestart)
        throw ScriptError("restart: this host cannot start again while it runs; close it instead");
    finish();
    // The process ends: its windows and hot keys go with it.
    addin_.reset();
    application_.reset();
    hostWindow_ = nullptr;
    desktop_->endProcess();
    windows_.reset();
    startHost();
}

}  // namespace driver
