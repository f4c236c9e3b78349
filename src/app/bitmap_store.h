#pragma once

#include <QPixmap>
#include <QString>
#include <map>
#include <optional>
#include <utility>

#include "platform/ui/geometry.h"

namespace app {

// The bitmap resources by id, read once from <folder>/<id>.png.
class BitmapStore {
public:
    explicit BitmapStore(QString folder);

    // The picture with the pixels of the transparent colour cleared; a null
    // pixmap for an id that has no picture.
    const QPixmap& pixmap(int resourceId, std::optional<ui::Color> transparent = std::nullopt);
    const QString& folder() const { return folder_; }

private:
    QString folder_;
    std::map<std::pair<int, int>, QPixmap> cache_;
};

// resources/bitmaps beside the program, else the one of the source tree it was built from.
QString defaultBitmapFolder();

}  // namespace app
