#include "platform/ui/toolbar.h"

#include "platform/ui/window_system.h"

namespace ui {

void Toolbar::setImageList(ImageList* images) {
    images_ = images;
    invalidate();
}

void Toolbar::setButtonSize(Size size) {
    buttonSize_ = size;
    invalidate();
}

int Toolbar::addButton(int image, int commandId) {
    buttons_.push_back({image, commandId});
    invalidate();
    return buttonCount() - 1;
}

int Toolbar::buttonImage(int index) const {
    return index >= 0 && index < buttonCount() ? buttons_[static_cast<std::size_t>(index)].image
                                               : -1;
}

int Toolbar::buttonCommand(int index) const {
    return index >= 0 && index < buttonCount() ? buttons_[static_cast<std::size_t>(index)].commandId
                                               : -1;
}

std::optional<Rect> Toolbar::buttonRect(int index) const {
    if (index < 0 || index >= buttonCount()) return std::nullopt;
    const int left = index * buttonSize_.cx;
    return Rect{left, 0, left + buttonSize_.cx, buttonSize_.cy};
}

int Toolbar::hitTest(Point pt) const {
    for (int i = 0; i < buttonCount(); ++i)
        if (buttonRect(i)->contains(pt)) return i;
    return -1;
}

void Toolbar::press(int index) {
    if (index < 0 || index >= buttonCount()) return;
    Command command{buttons_[static_cast<std::size_t>(index)].commandId, this};
    if (parent()) system().send(*parent(), command);
}

}  // namespace ui
