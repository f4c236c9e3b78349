/*
 * Loads each picture on first request and keeps it under its id and clear colour, so one id asked
 * for with two colours is held as two pixmaps. The references handed out point into a map that
 * never erases, so they stay valid as long as the store. The folder comes from the caller, for
 * whom defaultBitmapFolder() can find one.
 */
#include "app/bitmap_store.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace app {
namespace {

// -1 stands for no colour and cannot equal a packed one: 255, 0, 128 gives 0xFF0080.
int colorKey(std::optional<ui::Color> color) {
    return color ? (color->r << 16 | color->g << 8 | color->b) : -1;
}

}  // namespace

BitmapStore::BitmapStore(QString folder) : folder_(std::move(folder)) {}

const QPixmap& BitmapStore::pixmap(int resourceId, std::optional<ui::Color> transparent) {
    auto key = std::make_pair(resourceId, colorKey(transparent));
    auto found = cache_.find(key);
    if (found != cache_.end()) return found->second;
    QImage image(QDir(folder_).filePath(QString::number(resourceId) + ".png"));
    QPixmap pixmap;
    // An unreadable picture leaves the pixmap null, and that is cached too, so the disk is tried
    // once per key.
    if (!image.isNull()) {
        pixmap = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
        if (transparent) {
            const QColor clear(transparent->r, transparent->g, transparent->b);
            pixmap.setMask(pixmap.createMaskFromColor(clear, Qt::MaskInColor));
        }
    }
    return cache_.emplace(key, std::move(pixmap)).first->second;
}

QString defaultBitmapFolder() {
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath("resources/bitmaps");
    if (QFileInfo(beside).isDir()) return beside;
    // This file lies in src/app/ of the source tree.
    return QDir(QFileInfo(QStringLiteral(__FILE__)).absolutePath())
        .filePath("../../resources/bitmaps");
}

}  // namespace app
