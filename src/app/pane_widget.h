#pragma once

#include <QWidget>

#include "app/bitmap_store.h"
#include "platform/ui/geometry.h"

class QScrollBar;

namespace ui {
class Window;
class TreeView;
class TabControl;
class Toolbar;
class Edit;
}  // namespace ui

namespace app {

class Session;

// The pane as a widget: it gives the host window its size, paints the pane's
// windows from their models (the trees through the add-in's own drawing) and
// turns mouse and keyboard input into the platform's input at screen points.
// Widget coordinates are the host window's client coordinates.
class PaneWidget : public QWidget {
    Q_OBJECT
public:
    PaneWidget(Session& session, BitmapStore& bitmaps, QWidget* parent = nullptr);

    // The screen point of the window system under a widget point, and back.
    ui::Point toScreen(QPoint widgetPoint) const;
    QPoint toWidget(ui::Point screenPoint) const;
    // Where a pane window lies in the widget.
    QRect widgetRect(const ui::Window& window) const;
    // Repaints when a pane window asked for it; the scroll bar follows the tree.
    void refresh();

signals:
    // The user acted on the pane; the add-in may have changed the workbooks.
    void acted();
    // The mouse left the pane.
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintWindow(QPainter& painter, ui::Window& window);
    void paintTree(QPainter& painter, ui::TreeView& tree);
    void paintTabs(QPainter& painter, ui::TabControl& tabs);
    void paintToolbar(QPainter& painter, ui::Toolbar& toolbar);
    void paintEdit(QPainter& painter, ui::Edit& edit);
    // The host window and the main window take the widget's size.
    void followWidgetSize();
    void syncScrollBar();
    // Shows the cursor the pane chose.
    void syncCursor();
    // The window a mouse message at the point goes to, with the toolbar as wide as its buttons.
    ui::Window* targetAt(ui::Point screen) const;
    // Pumps the posted messages and repaints after input.
    void afterInput();
    ui::Point noteInput(QMouseEvent* event);
    unsigned keyBits(QMouseEvent* event) const;

    Session& session_;
    BitmapStore& bitmaps_;
    QScrollBar* scrollBar_;
    ui::TreeView* scrolledTree_ = nullptr;
    // The toolbar button under the press; pressed on release over the same button.
    int pressedButton_ = -1;
};

}  // namespace app
