#pragma once

#include <QTemporaryDir>
#include <memory>

#include "app/bitmap_store.h"
#include "app/main_window.h"
#include "app/session.h"
#include "host/addin_object.h"
#include "offscreen_app.h"

// The program's window for a benchmark: a desktop session on a fresh data
// folder and the main window, shown offscreen at 1280 × 800.
struct BenchWindow {
    BenchWindow() {
        offscreenApplication();
        app::SessionOptions options;
        options.dataDir = data.path().toStdString();
        options.createAddin = vellumax::linkedAddinMaker(linked);
        session = app::makeDesktopSession(options);
        window = std::make_unique<app::MainWindow>(*session, bitmaps);
        window->resize(1280, 800);
        window->show();
        QApplication::processEvents();
    }
    ~BenchWindow() { session->shutdown(); }

    QTemporaryDir data;
    vellumax::Addin* linked = nullptr;
    std::unique_ptr<app::Session> session;
    app::BitmapStore bitmaps{app::defaultBitmapFolder()};
    std::unique_ptr<app::MainWindow> window;
};
