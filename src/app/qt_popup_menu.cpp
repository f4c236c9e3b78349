/*
 * Builds a QMenu from a popup command bar, runs it until the user chooses or dismisses it, and
 * maps the chosen action back to its index in the bar's items.
 */
#include "app/qt_popup_menu.h"

#include <QImage>
#include <QMenu>
#include <QPixmap>

#include "spreadsheet/application.h"

namespace app {

QIcon menuIcon(const sys::PicturePtr& picture, const sys::PicturePtr& mask) {
    if (!picture) return {};
    QImage image(QString::fromStdString(picture->path));
    if (image.isNull()) return {};
    image = image.convertToFormat(QImage::Format_ARGB32);
    QImage maskImage = mask ? QImage(QString::fromStdString(mask->path)) : QImage();
    // A mask of another size is ignored and the picture stays unmasked. Where the mask is lighter
    // than 127 the alpha byte is cleared, which works because the image was converted to ARGB32
    // first.
    if (!maskImage.isNull() && maskImage.size() == image.size()) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(maskImage.pixel(x, y)) > 127)
                    image.setPixel(x, y, image.pixel(x, y) & 0x00ffffffu);
    }
    return QIcon(QPixmap::fromImage(image));
}

std::optional<std::size_t> showQtPopupMenu(const spreadsheet::PopupMenu& menu, QPoint global,
                                           QWidget* parent) {
    QMenu popup(parent);
    popup.setObjectName(QString::fromStdString(menu.barName));
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const auto& item = menu.items[i];
        if (!item.visible) continue;
        if (item.beginGroup && !popup.actions().isEmpty()) popup.addSeparator();
        // A single "&" marks the access key in both worlds.
        QAction* action = popup.addAction(menuIcon(item.picture, item.mask),
                                          QString::fromStdString(item.caption));
        // Hidden items are skipped, so menu position and item index can differ: with item 0
        // hidden, the first entry shown carries 1.
        action->setData(qulonglong(i));
    }
    QAction* chosen = popup.exec(global);
    if (!chosen) return std::nullopt;
    return std::size_t(chosen->data().toULongLong());
}

}  // namespace app
