#pragma once

#include <QFont>

#include "platform/ui/canvas.h"
#include "platform/ui/text_measure.h"

class QPainter;

namespace app {

class BitmapStore;

// The Qt font that stands for a face the add-in names: "Arial" and "Arial Bold"
// are Liberation Sans, "Verdana" is DejaVu Sans; the pixel size is the
// platform's logical height at 96 dots per inch.
QFont qtFont(const ui::FontDesc& font);

// Text measured with the fonts the program draws with, for the controls'
// geometry.
class QtTextMeasure : public ui::TextMeasure {
public:
    ui::Size measure(const ui::FontDesc& font, std::string_view text) const override;
};

// The add-in's drawing surface on a QPainter: every call of the add-in's
// drawing code and of the tree's own drawing lands here.
class QtCanvas : public ui::Canvas {
public:
    QtCanvas(QPainter& painter, BitmapStore& bitmaps);

    void selectFont(const ui::FontDesc& font) override;
    void resetState(const ui::FontDesc& font, ui::Color text, ui::Color background,
                    bool transparent) override;
    void textOut(int x, int y, std::string_view text) override;
    ui::Size textExtent(std::string_view text) override;
    void drawBitmap(int resourceId, int x, int y, int width, int height,
                    std::optional<ui::Color> transparent = std::nullopt) override;
    void fillRect(const ui::Rect& r, ui::Color color) override;
    int drawTextWrapped(const ui::Rect& r, std::string_view text) override;

private:
    void applyFont();

    QPainter& painter_;
    BitmapStore& bitmaps_;
};

}  // namespace app
