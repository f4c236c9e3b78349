/*
 * Lays out a row of equal buttons and reports a press to the parent as a command. No rectangle is
 * stored: buttonRect, imageRect, extent and hitTest all derive from buttonSize, so a new image
 * list or size reaches them all at once. Buttons are only ever appended, so an index stays valid.
 */
#include "platform/ui/toolbar.h"

#include <algorithm>

#include "platform/ui/image_list.h"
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

// With the default 24 by 22, a 16 by 16 image leaves the size alone, while a 32 by 32 one grows it
// to 38 by 38.
Size Toolbar::buttonSize() const {
    if (!images_) return buttonSize_;
    return {std::max(buttonSize_.cx, images_->width() + imagePadding.cx),
            std::max(buttonSize_.cy, images_->height() + imagePadding.cy)};
}

std::optional<Rect> Toolbar::buttonRect(int index) const {
    if (index < 0 || index >= buttonCount()) return std::nullopt;
    const Size size = buttonSize();
    const int left = index * size.cx;
    return Rect{left, dividerHeight, left + size.cx, dividerHeight + size.cy};
}

std::optional<Rect> Toolbar::imageRect(int index) const {
    const std::optional<Rect> button = buttonRect(index);
    if (!button || !images_) return std::nullopt;
    // Button 1 at 24 by 22 starts at x 24, so a 16 by 16 image is placed at 28, 5.
    const int left = button->left + (button->width() - images_->width()) / 2;
    const int top = button->top + (button->height() - images_->height()) / 2;
    return Rect{left, top, left + images_->width(), top + images_->height()};
}

Size Toolbar::extent() const {
    const Size size = buttonSize();
    return {buttonCount() * size.cx, dividerHeight + size.cy};
}

int Toolbar::hitTest(Point pt) const {
    for (int i = 0; i < buttonCount(); ++i)
        if (buttonRect(i)->contains(pt)) return i;
    return -1;
}

// An index out of range, or a toolbar without a parent, sends nothing.
void Toolbar::press(int index) {
    if (index < 0 || index >= buttonCount()) return;
    Command command{buttons_[static_cast<std::size_t>(index)].commandId, this};
    if (parent()) system().send(*parent(), command);
}

}  // namespace ui
