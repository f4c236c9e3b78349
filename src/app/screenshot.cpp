#include "app/screenshot.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QImageWriter>
#include <QPixmap>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>

namespace app {
namespace {

// Long enough for the pane's timer to lay the pane out again with what its first paint
// measured (every 250 ms), to dock it over its bar in older versions and to refresh the trees
// after workbooks were opened (500 ms).
constexpr int kSettleMs = 600;

QtMessageHandler passedOn = nullptr;

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("This plugin does not support propagateSizeHints")) return;
    if (passedOn) passedOn(type, context, message);
}

}  // namespace

void quietOffscreenPlatform() { passedOn = qInstallMessageHandler(filterMessage); }

void prepareApplication() {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
}

QString writeScreenshot(QWidget& window, const QString& path) {
    window.show();
    QEventLoop settling;
    QTimer::singleShot(kSettleMs, &settling, &QEventLoop::quit);
    settling.exec();
    QImageWriter writer(path, "PNG");
    if (writer.write(window.grab().toImage())) return {};
    return writer.errorString();
}

}  // namespace app
