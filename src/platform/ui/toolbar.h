#pragma once

#include <optional>
#include <vector>

#include "platform/ui/window.h"

namespace ui {

class ImageList;

// A row of image buttons from the left edge, below the platform's divider
// line. A button is never smaller than its image with the platform's padding
// around it; the image sits centred in the button.
class Toolbar : public Window {
public:
    using Window::Window;

    // Not owned.
    void setImageList(ImageList* images);
    ImageList* imageList() const { return images_; }
    void setButtonSize(Size size);
    // The size asked for, grown to the image with its padding.
    Size buttonSize() const;
    // Returns the new button's index.
    int addButton(int image, int commandId);
    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    int buttonImage(int index) const;
    int buttonCommand(int index) const;
    // Client coordinates; nullopt for an index out of range.
    std::optional<Rect> buttonRect(int index) const;
    // The button index at a client point, -1 for none.
    int hitTest(Point pt) const;
    // Where the button's image is drawn, in client coordinates.
    std::optional<Rect> imageRect(int index) const;
    // The client area the buttons take, from the origin.
    Size extent() const;
    // The user pressed the button: sends Command{commandId, this} to the parent.
    void press(int index);
    void redraw() { invalidate(); }

private:
    struct Button {
        int image;
        int commandId;
    };
    static constexpr int dividerHeight = 2;
    static constexpr Size imagePadding{6, 6};

    ImageList* images_ = nullptr;
    Size buttonSize_{24, 22};
    std::vector<Button> buttons_;
};

}  // namespace ui
