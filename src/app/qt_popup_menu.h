#pragma once

#include <QIcon>
#include <QPoint>
#include <cstddef>
#include <optional>

#include "platform/sys/picture.h"

class QWidget;

namespace spreadsheet {
struct PopupMenu;
}

namespace app {

// Shows a popup command bar as a real menu at a global point: its visible
// items in order, a separator above each that begins a group, pictures as
// icons. The index of the chosen item in menu.items; nullopt when closed.
std::optional<std::size_t> showQtPopupMenu(const spreadsheet::PopupMenu& menu, QPoint global,
                                           QWidget* parent);

// A button's picture with its mask (white in the mask is transparent); null
// when the picture cannot be read. Office face numbers have no pictures here.
QIcon menuIcon(const sys::PicturePtr& picture, const sys::PicturePtr& mask);

}  // namespace app
