/*
 * Shows one window of the add-in's model as a Qt window, in one of two ways chosen at
 * construction. A layered window is painted as a translucent area of its background colour. For
 * the others the model gets a canvas whose calls draw into a pixmap at once, and paintEvent copies
 * that pixmap to the screen. Position and visibility follow the model when sync() is called.
 */
#include "app/tooltip_window.h"

#include <QPainter>

#include "app/qt_canvas.h"
#include "platform/ui/window.h"

namespace app {
namespace {

// How much of the shadow's black shows through.
constexpr int kShadowAlpha = 96;

QColor qtColor(ui::Color color) { return QColor(color.r, color.g, color.b); }

bool isLayered(const ui::Window& window) { return (window.exStyle() & ui::wsExLayered) != 0; }

}  // namespace

// The platform's kept drawing surface: every call paints on the window's
// surface at once, with the state the add-in selected.
class TooltipWindow::KeptCanvas final : public ui::Canvas {
public:
    explicit KeptCanvas(TooltipWindow& window) : window_(window) {}

    void textOut(int x, int y, std::string_view text) override {
        draw([&](QtCanvas& canvas) { canvas.textOut(x, y, text); });
    }
    ui::Size textExtent(std::string_view text) override {
        ui::Size size;
        // Measuring takes the same path as drawing, so it too can create the surface and asks for
        // a repaint.
        draw([&](QtCanvas& canvas) { size = canvas.textExtent(text); });
        return size;
    }
    void drawBitmap(int resourceId, int x, int y, int width, int height,
                    std::optional<ui::Color> transparent) override {
        draw([&](QtCanvas& canvas) {
            canvas.drawBitmap(resourceId, x, y, width, height, transparent);
        });
    }
    void fillRect(const ui::Rect& r, ui::Color color) override {
        draw([&](QtCanvas& canvas) { canvas.fillRect(r, color); });
    }
    int drawTextWrapped(const ui::Rect& r, std::string_view text) override {
        int height = 0;
        draw([&](QtCanvas& canvas) { height = canvas.drawTextWrapped(r, text); });
        return height;
    }

private:
    template <class F>
    void draw(F&& call) {
        {
            // The inner block ends the painter before the repaint is requested and before a later
            // call may replace the pixmap, which must not happen while it is being painted on.
            QPainter painter(&window_.prepareSurface());
            QtCanvas canvas(painter, window_.bitmaps_);
            // The QtCanvas lives for one call, so the font and colours selected earlier are kept
            // in this object and handed over each time.
            canvas.resetState(font(), textColor(), backgroundColor(), transparentBackground());
            call(canvas);
        }
        window_.update();
    }

    TooltipWindow& window_;
};

TooltipWindow::TooltipWindow(ui::Window& model, BitmapStore& bitmaps,
                             std::function<QPoint(ui::Point)> toGlobal, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      model_(model),
      bitmaps_(bitmaps),
      toGlobal_(std::move(toGlobal)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    if (isLayered(model_)) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        canvas_ = std::make_unique<KeptCanvas>(*this);
        // The model gets a plain pointer while canvas_ keeps the ownership, so the destructor has
        // to take it back.
        model_.setCanvas(canvas_.get());
    }
}

TooltipWindow::~TooltipWindow() {
    // Detaches the canvas only if it is still this one, so that a canvas set by someone else
    // stays. The model must still exist here.
    if (canvas_ && model_.canvas() == canvas_.get()) model_.setCanvas(nullptr);
}

void TooltipWindow::sync() {
    const ui::Rect r = model_.screenRect();
    const QRect wanted(toGlobal_({r.left, r.top}), QSize(r.width(), r.height()));
    if (geometry() != wanted) {
        setGeometry(wanted);
        // A move or resize ends a dismissal, as does a sync() while the model is hidden. If the
        // model stays shown in the same place, the window remains hidden.
        dismissed_ = false;
    }
    if (!model_.isShown()) dismissed_ = false;
    const bool shown = model_.isShown() && !dismissed_;
    if (shown != isVisible()) setVisible(shown);
}

void TooltipWindow::dismiss() {
    dismissed_ = true;
    hide();
}

QPixmap& TooltipWindow::prepareSurface() {
    const QSize size(model_.clientRect().width(), model_.clientRect().height());
    if (surface_.size() != size) {
        // A new QPixmap has undefined content, hence the fill. What was drawn at the old size is
        // lost.
        surface_ = QPixmap(size);
        surface_.fill(qtColor(model_.backgroundColor()));
    }
    return surface_;
}

void TooltipWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!canvas_) {
        QColor shadow = qtColor(model_.backgroundColor());
        shadow.setAlpha(kShadowAlpha);
        // Source mode writes the colour with its alpha straight into the window instead of
        // blending it with what is there.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), shadow);
        return;
    }
    painter.fillRect(rect(), qtColor(model_.backgroundColor()));
    painter.drawPixmap(0, 0, surface_);
}

}  // namespace app
