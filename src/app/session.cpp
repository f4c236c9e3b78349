/*
 * Provides two sessions behind one interface: one runs the host application on the real clock and
 * desktop, the other wraps a driver::Runner and hands its host over to the user once a script has
 * run. Both finish construction by having sent calls served from the Qt event loop. In both, the
 * order of the members matters, because later ones are built on earlier ones and must be destroyed
 * before them.
 */
#include "app/session.h"

#include <QElapsedTimer>

#include "app/after_script_desktop.h"
#include "app/qt_desktop.h"
#include "driver/host_office.h"
#include "driver/host_prompts.h"
#include "driver/runner.h"
#include "host/addin_interfaces.h"
#include "platform/excel/error.h"
#include "platform/sys/clock.h"
#include "platform/sys/paths.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/sys/text.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/addins.h"
#include "spreadsheet/application.h"

namespace app {
namespace {

// The size the main window has until the program's window gives it one.
constexpr ui::Rect kInitialMainRect{0, 0, 1100, 600};

class DesktopSession final : public Session {
public:
    // The order of the steps matters. The windows are created before the desktop is given the main
    // one, and the toolbars and prompts are in place before the add-ins start, so that an add-in
    // finds a complete host. The messages that start-up left in the queue are delivered at the
    // end.
    explicit DesktopSession(const SessionOptions& options)
        : desktop_(clock_, options.dataDir ? *options.dataDir : sys::xdgDataHome()),
          windows_(clock_) {
        application_ = spreadsheet::Application::create();
        if (options.version) application_->setVersion(*options.version);
        application_->createWindows(windows_, kInitialMainRect);
        desktop_.setMainWindow(application_->mainWindow());
        desktop_.setUnattended(options.unattended);
        driver::warnOnFailure([&] { driver::readHostToolbars(*application_, dataHome()); });
        driver::connectHostPrompts(*application_, desktop_);
        addin_ =
            driver::startAddins(addins_, application_, windows_, desktop_, options.createAddin);
        if (addin_ && options.updateUrl) addin_->setUpdateAddress(*options.updateUrl);
        windows_.pumpAll();
        serveSentCallsFrom(windows_);
    }

    ui::WindowSystem& windows() override { return windows_; }
    spreadsheet::Application& application() override { return *application_; }
    // Also runs after shutdown(), when the add-in pointer is already null and resetting it does
    // nothing. Without a shutdown() the toolbars are not written back.
    ~DesktopSession() override {
        // The add-ins go while the windows and the desktop they use are still there.
        addin_.reset();
        addins_.release();
    }

    vellumax::IPaneInspection* addin() override { return addin_.get(); }
    ui::Window* hostWindow() override {
        return addin_ ? addin_->hostState().ctpHostWindow : nullptr;
    }
    sys::Desktop& desktop() override { return desktop_; }
    void runTimers() override { windows_.runDueTimers(); }
    void setHostEditing(bool editing) override { application_->setEditing(editing); }
    std::optional<HotKeyTarget> findHotKey(unsigned modifiers, int virtualKey) override {
        auto found = desktop_.findHotKey(modifiers, virtualKey);
        if (!found) return std::nullopt;
        return HotKeyTarget{found->owner, found->id};
    }
    // The real desktop reads the cursor and keys itself.
    void noteInput(ui::Point, bool, bool, bool) override {}
    QtDesktop* realDesktop() override { return &desktop_; }
    void shutdown() override {
        if (shutDown_) return;
        // Set before the work starts, so that a call arriving during the teardown returns at once
        // as well.
        shutDown_ = true;
        addins_.beginShutdown();
        addin_.reset();
        addins_.release();
        // Written last, so that the file gets the toolbars as they are after the add-ins have
        // gone.
        driver::warnOnFailure([&] { driver::writeHostToolbars(*application_, dataHome()); });
    }

private:
    std::string dataHome() { return desktop_.userDataHome(); }

    // First, so that it goes last: the add-ins' libraries stay loaded until the windows that
    // hold their code are gone.
    spreadsheet::Addins addins_;
    // The desktop and the window system are constructed with this clock, so it is declared before
    // them and outlives them.
    sys::SystemClock clock_;
    QtDesktop desktop_;
    ui::WindowSystem windows_;
    std::shared_ptr<spreadsheet::Application> application_;
    std::shared_ptr<vellumax::IPaneInspection> addin_;
    bool shutDown_ = false;
};

// Drives the scripted host through the runner. The real desktop is kept beside it for the message
// boxes and dialogs that come once the user has taken over.
class RunnerSession final : public ScriptSession {
public:
    RunnerSession(const SessionOptions& options, std::ostream& out)
        : real_(realClock_, options.dataDir ? *options.dataDir : sys::xdgDataHome()),
          runner_(runnerOptions(options), out) {
        real_.setUnattended(options.unattended);
        elapsed_.start();
        serveSentCallsFrom(runner_.windows());
    }

    ui::WindowSystem& windows() override { return runner_.windows(); }
    spreadsheet::Application& application() override { return runner_.application(); }
    vellumax::IPaneInspection* addin() override { return runner_.loadedAddin(); }
    ui::Window* hostWindow() override { return runner_.hostWindow(); }
    sys::Desktop& desktop() override { return *desktop_; }
    void runTimers() override {
        // The virtual clock follows real time from the moment the script has run.
        const qint64 now = elapsed_.elapsed();
        // Advances by the time since the last call only: with the script done at 4000 ms, a call
        // at 4250 advances by 250 and one at 4300 by 50.
        runner_.windows().advance(now - lastTick_);
        lastTick_ = now;
    }
    void setHostEditing(bool editing) override { runner_.application().setEditing(editing); }
    std::optional<HotKeyTarget> findHotKey(unsigned modifiers, int virtualKey) override {
        auto found = runner_.desktop().findHotKey(modifiers, virtualKey);
        if (!found) return std::nullopt;
        return HotKeyTarget{found->owner, found->id};
    }
    void noteInput(ui::Point screen, bool ctrl, bool shift, bool leftButton) override {
        auto& desktop = runner_.desktop();
        // The scripted desktop knows only the cursor and keys it is told, so the state of each
        // real event is copied into it.
        desktop.setCursorPos({screen.x, screen.y});
        desktop.setKeyDown(sys::Key::control, ctrl);
        desktop.setKeyDown(sys::Key::shift, shift);
        desktop.setKeyDown(sys::Key::leftButton, leftButton);
    }
    // Its message boxes and dialogs, once the script has run.
    QtDesktop* realDesktop() override { return &real_; }
    bool userAnswers() const override { return scriptDone_; }
    // When the script throws, the steps after run() are skipped and userAnswers() stays false.
    void runScript(const std::string& text, const std::string& folder) override {
        runner_.run(text, folder);
        scriptDone_ = true;
        desktop_->scriptFinished();
        // Starts the count afresh; otherwise the first runTimers() would also advance the virtual
        // clock by the real time the script took.
        lastTick_ = elapsed_.elapsed();
    }
    void shutdown() override { runner_.finish(); }

private:
    driver::RunnerOptions runnerOptions(const SessionOptions& options) {
        driver::RunnerOptions runner;
        runner.dataDir = options.dataDir;
        runner.version = options.version;
        runner.updateUrl = options.updateUrl;
        runner.createAddin = options.createAddin;
        // The window holds on to the first host's objects.
        runner.canRestart = false;
        // This is the one place that fills desktop_, so desktop() and runScript() can be used only
        // after the runner has called it.
        runner.addinDesktop = [this](sys::ScriptedDesktop& scripted) -> sys::Desktop& {
            return desktop_.emplace(scripted, real_);
        };
        return runner;
    }

    sys::SystemClock realClock_;
    QtDesktop real_;
    // Declared before runner_, so that the optional already exists if the runner asks for the
    // desktop while it is being constructed, and so that it outlives the runner that was given a
    // reference to it.
    std::optional<AfterScriptDesktop> desktop_;
    driver::Runner runner_;
    QElapsedTimer elapsed_;
    qint64 lastTick_ = 0;
    bool scriptDone_ = false;
};

}  // namespace

Session::~Session() = default;

void Session::serveSentCallsFrom(ui::WindowSystem& windows) {
    // The listener may be called on the search thread. The queued call moves the work to the
    // thread this object lives in, and the condition is true from the start, so serving does not
    // wait there for further calls.
    windows.setSentCallListener([this, &windows] {
        // Only the sent calls: posted messages wait for the loop's own pumping, so that a
        // handler's message box never sees them delivered inside it.
        QMetaObject::invokeMethod(
            this, [&windows] { windows.serveSentCallsUntil([] { return true; }); },
            Qt::QueuedConnection);
    });
}

std::unique_ptr<Session> makeDesktopSession(const SessionOptions& options) {
    return std::make_unique<DesktopSession>(options);
}

std::unique_ptr<ScriptSession> makeScriptSession(const SessionOptions& options, std::ostream& out) {
    return std::make_unique<RunnerSession>(options, out);
}

}  // namespace app
