// vellumax: the desktop program, a workbook window with the pane docked beside it.
#include <QApplication>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app/bitmap_store.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/session.h"
#include "driver/script_reader.h"

namespace {

int usageError(const std::string& reason) {
    std::cerr << "error: " << reason << '\n' << app::usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine line;
    try {
        line = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        return usageError(error.what());
    }
    std::string script;
    std::string scriptFolder;
    if (line.script) {
        std::ifstream file(*line.script, std::ios::binary);
        if (!file) return usageError("cannot read \"" + *line.script + "\"");
        std::stringstream text;
        text << file.rdbuf();
        script = text.str();
        std::error_code ec;
        scriptFolder = std::filesystem::absolute(*line.script, ec).parent_path().string();
    }
    // A screenshot is rendered offscreen, so it needs no display.
    if (line.screenshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    app::prepareApplication();

    app::SessionOptions options;
    options.dataDir = line.dataDir;
    options.version = line.version;
    options.updateUrl = line.updateUrl;

    std::unique_ptr<app::Session> session;
    app::ScriptSession* scripted = nullptr;
    if (line.script) {
        auto scriptSession = app::makeScriptSession(options, std::cout);
        scripted = scriptSession.get();
        session = std::move(scriptSession);
    } else {
        session = app::makeDesktopSession(options);
    }

    app::BitmapStore bitmaps(app::defaultBitmapFolder());
    app::MainWindow window(*session, bitmaps);
    // Offscreen nobody could answer a message box.
    window.setReportToConsole(line.screenshot.has_value());
    for (const auto& workbook : line.workbooks)
        window.openWorkbook(QString::fromStdString(workbook));
    if (scripted) {
        try {
            scripted->runScript(script, scriptFolder);
        } catch (const driver::ScriptError& error) {
            std::cout.flush();
            std::cerr << "error: " << error.what() << '\n';
            return 2;
        }
        window.refresh();
    }

    if (line.screenshot) {
        const bool written = app::writeScreenshot(window, QString::fromStdString(*line.screenshot));
        session->shutdown();
        if (!written) {
            std::cerr << "error: cannot write \"" << *line.screenshot << "\"\n";
            return 1;
        }
        std::cout << "screenshot written to " << *line.screenshot << '\n';
        return 0;
    }
    window.show();
    return application.exec();
}
