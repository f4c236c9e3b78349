#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/font.h"
#include "platform/ui/geometry.h"

namespace ui {

// A drawing surface (the platform's device context). The base keeps the
// current font, colours and background mode; implementations override the
// setters to apply them and call the base.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void selectFont(const FontDesc& font) { font_ = font; }
    const FontDesc& font() const { return font_; }
    virtual void setTextColor(Color color) { textColor_ = color; }
    Color textColor() const { return textColor_; }
    // The colour behind text in opaque mode.
    virtual void setBackgroundColor(Color color) { backgroundColor_ = color; }
    Color backgroundColor() const { return backgroundColor_; }
    virtual void setTransparentBackground(bool transparent) { transparent_ = transparent; }
    bool transparentBackground() const { return transparent_; }

    // Text at (x, y), the top left corner of its cell, in the current font and colours.
    virtual void textOut(int x, int y, std::string_view text) = 0;
    virtual Size textExtent(std::string_view text) = 0;
    // The bitmap resource stretched into the rectangle; with a transparent colour
    // the pixels of that colour are not drawn.
    virtual void drawBitmap(int resourceId, int x, int y, int width, int height,
                            std::optional<Color> transparent = std::nullopt) = 0;
    virtual void fillRect(const Rect& r, Color color) = 0;
    // Word-wrapped text in the rectangle, the last word that does not fit
    // ending in an ellipsis; returns the height used.
    virtual int drawTextWrapped(const Rect& r, std::string_view text) = 0;

    // The control's own reset before it draws an item (not a drawing call of
    // the add-in): font, colours and mode at once.
    virtual void resetState(const FontDesc& font, Color text, Color background, bool transparent) {
        font_ = font;
        textColor_ = text;
        backgroundColor_ = background;
        transparent_ = transparent;
    }

private:
    FontDesc font_{"Arial", 8};
    Color textColor_{};
    Color backgroundColor_ = rgb(255, 255, 255);
    bool transparent_ = false;
};

}  // namespace ui
