#include "app/screenshot.h"

#include <QApplication>
#include <QFont>
#include <QPixmap>
#include <QStyleFactory>
#include <QWidget>

namespace app {

void prepareApplication() {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
}

bool writeScreenshot(QWidget& window, const QString& path) {
    window.show();
    // Layout and the pane's first paint happen in the event loop.
    QApplication::processEvents();
    QApplication::processEvents();
    return window.grab().save(path, "PNG");
}

}  // namespace app
