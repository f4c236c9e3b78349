#pragma once

#include <QApplication>

#include "app/screenshot.h"

// The Qt application of a desktop benchmark: the offscreen platform and the
// program's own look, made once per process.
inline QApplication& offscreenApplication() {
    static int argc = 1;
    static char name[] = "vellumax-bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    app::prepareApplication();
    return application;
}
