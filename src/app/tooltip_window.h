#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/ui/geometry.h"

namespace ui {
class Window;
}

namespace app {

class BitmapStore;

// A top-level window of the add-in outside the pane (the toolbar's tooltip
// and its shadow) as a frameless window that never takes the focus and
// follows the model's position, size and visibility. The add-in draws on the
// tooltip outside a paint pass, so the window keeps a surface and gives the
// model a canvas on it; a layered window shows its background colour
// translucent.
class TooltipWindow : public QWidget {
public:
    // toGlobal maps the window system's screen to Qt's global coordinates.
    TooltipWindow(ui::Window& model, BitmapStore& bitmaps,
                  std::function<QPoint(ui::Point)> toGlobal, QWidget* parent);
    ~TooltipWindow() override;

    // Takes the model's position, size and visibility.
    void sync();
    // Hides the window until the model shows it again or moves it: the
    // mouse left the pane, or a menu opened over it.
    void dismiss();
    // What the add-in drew; null for a layered window.
    const QPixmap& surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class KeptCanvas;
    // The surface at the model's size, cleared when its size changed.
    QPixmap& prepareSurface();

    ui::Window& model_;
    BitmapStore& bitmaps_;
    std::function<QPoint(ui::Point)> toGlobal_;
    std::unique_ptr<KeptCanvas> canvas_;
    QPixmap surface_;
    bool dismissed_ = false;
};

}  // namespace app
