#pragma once

#include <optional>
#include <vector>

#include "platform/ui/window.h"

namespace ui {

class ImageList;

// A row of image buttons, each buttonSize() large, from the left edge.
class Toolbar : public Window {
public:
    using Window::Window;

    // Not owned.
    void setImageList(ImageList* images);
    ImageList* imageList() const { return images_; }
    void setButtonSize(Size size);
    Size buttonSize() const { return buttonSize_; }
    // Returns the new button's index.
    int addButton(int image, int commandId);
    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    int buttonImage(int index) const;
    int buttonCommand(int index) const;
    // Client coordinates; nullopt for an index out of range.
    std::optional<Rect> buttonRect(int index) const;
    // The button index at a client point, -1 for none.
    int hitTest(Point pt) const;
    // The user pressed the button: sends Command{commandId, this} to the parent.
    void press(int index);
    void redraw() { invalidate(); }

private:
    struct Button {
        int image;
        int commandId;
    };
    ImageList* images_ = nullptr;
    Size buttonSize_{24, 22};
    std::vector<Button> buttons_;
};

}  // namespace ui
