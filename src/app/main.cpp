// vellumax: the desktop program, a workbook window with the pane docked beside it.
#include <QApplication>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "app/bitmap_store.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/session.h"
#include "driver/script_reader.h"
#include "driver/start_arguments.h"

namespace {

// Gives the exit code 2 for main to return; the reason comes first, then the usage text.
int usageError(const std::string& reason) {
    std::cerr << "error: " << reason << '\n' << app::usage;
    return 2;
}

}  // namespace

// Exit codes: 0 after help or a written screenshot, 1 when the screenshot cannot be written, 2 for
// bad arguments, a missing display or a failing script. Otherwise the result of the event loop is
// returned.
int main(int argc, char** argv) {
    app::CommandLine line;
    try {
        line = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        return usageError(error.what());
    }
    if (line.help) {
        std::cout << app::usage;
        return 0;
    }
    std::string script;
    std::string scriptFolder;
    if (line.script) {
        // The script is read before Qt and the session exist, so an unreadable one ends as a usage
        // error without starting either.
        try {
            script = driver::readScriptFile(*line.script);
        } catch (const driver::ScriptError& error) {
            return usageError(error.what());
        }
        // With an error code absolute() does not throw for a file system error; it returns an
        // empty path, and the folder stays empty.
        std::error_code ec;
        scriptFolder = std::filesystem::absolute(*line.script, ec).parent_path().string();
    }
    if (std::string problem =
            driver::hostOptionsProblem(line.dataDir, line.version, line.updateUrl);
        !problem.empty())
        return usageError(problem);
    // A screenshot is rendered offscreen, so it needs no display.
    if (line.screenshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without one Qt would abort with advice to reinstall, which is not what is wrong.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::cerr << "error: there is no display to show the window on (DISPLAY and "
                     "WAYLAND_DISPLAY are not set); --screenshot FILE.png renders it offscreen\n";
        return 2;
    }

    // Qt picks its platform plugin while this object is constructed, so the environment must be
    // settled by now.
    QApplication application(argc, argv);
    app::prepareApplication();
    if (line.screenshot) app::quietOffscreenPlatform();

    app::SessionOptions options;
    options.dataDir = line.dataDir;
    options.version = line.version;
    options.updateUrl = line.updateUrl;
    options.unattended = line.screenshot.has_value();

    std::unique_ptr<app::Session> session;
    app::ScriptSession* scripted = nullptr;
    if (line.script) {
        auto scriptSession = app::makeScriptSession(options, std::cout);
        // A plain pointer taken before ownership moves on; the object itself stays where it is, so
        // the pointer holds for as long as session does.
        scripted = scriptSession.get();
        session = std::move(scriptSession);
    } else {
        session = app::makeDesktopSession(options);
    }

    // The session and the bitmaps are declared before the window and therefore outlive it. The
    // window keeps references to both, and its destructor still calls into the session.
    app::BitmapStore bitmaps(app::defaultBitmapFolder());
    app::MainWindow window(*session, bitmaps);
    // Offscreen nobody could answer a message box.
    window.setReportToConsole(line.screenshot.has_value());
    for (const auto& workbook : line.workbooks)
        window.openWorkbook(QString::fromStdString(workbook));
    // The script runs after the window has installed its hooks and opened the workbooks. It works
    // on the session directly, so the widgets are refreshed afterwards.
    if (scripted) {
        try {
            scripted->runScript(script, scriptFolder);
        } catch (const driver::ScriptError& error) {
            // Puts the script's output so far ahead of the error when both streams go to the same
            // place.
            std::cout.flush();
            std::cerr << "error: " << error.what() << '\n';
            return 2;
        }
        window.refresh();
    }

    if (line.screenshot) {
        const QString problem =
            app::writeScreenshot(window, QString::fromStdString(*line.screenshot));
        // This path returns before the event loop, so it ends the session itself, after the
        // picture is taken. On the interactive path closeEvent does that.
        session->shutdown();
        if (!problem.isEmpty()) {
            std::cerr << "error: cannot write \"" << *line.screenshot
                      << "\": " << problem.toStdString() << '\n';
            return 1;
        }
        std::cout << "screenshot written to " << *line.screenshot << '\n';
        return 0;
    }
    window.show();
    return application.exec();
}
