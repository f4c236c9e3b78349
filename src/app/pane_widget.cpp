/*
 * Shows the add-in's pane inside one Qt widget and hands Qt's input back to the pane's windows.
 * Painting starts at the pane's main window and walks down its visible children, with the drawing
 * chosen by each window's dynamic type. A mouse event is first noted in the session as a screen
 * point, then goes to the window that should get it, and then the posted messages are pumped
 * before anything is repainted. A resize sizes the host window first and lays out the pane after
 * it. The scroll bar is one Qt control laid over the current tree and is matched to that tree
 * again after changes.
 */
#include "app/pane_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/qt_canvas.h"
#include "app/search_overlay.h"
#include "app/session.h"
#include "host/addin_interfaces.h"
#include "pane/pane.h"
#include "platform/office/task_pane.h"
#include "platform/ui/edit.h"
#include "platform/ui/image_list.h"
#include "platform/ui/mouse_input.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"

namespace app {
namespace {

constexpr int kWheelRows = 3;
constexpr QColor kTabFace(236, 236, 236);
constexpr QColor kFrame(160, 160, 160);
constexpr QColor kButtonSign(60, 60, 60);

QColor qtColor(ui::Color color) { return QColor(color.r, color.g, color.b); }

// Built from origin and size, because QRect's two-corner constructor counts the bottom right point
// as inside the rectangle.
QRect qtRect(const ui::Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// The platform's toolbar sizes itself to its buttons, whatever its window's width.
QRect toolbarExtent(const ui::Toolbar& toolbar) {
    // The larger of window and buttons wins on each axis: a window 100 wide whose buttons need 140
    // gives 140. Painting and the hover repaint both use this, so they cover the same area.
    const ui::Rect r = toolbar.rect();
    const ui::Size buttons = toolbar.extent();
    return QRect(r.left, r.top, std::max(r.width(), buttons.cx), std::max(r.height(), buttons.cy));
}

// A hidden window answers for its whole subtree. paintWindow skips hidden children and so leaves
// their requests standing; counting those here would make each refresh repaint again.
bool needsPaint(const ui::Window& window) {
    if (!window.isVisible()) return false;
    if (window.needsPaint()) return true;
    for (const ui::Window* child : window.children())
        if (needsPaint(*child)) return true;
    return false;
}

// An empty result means the key is not one for the tree, and keyPressEvent then leaves it to Qt.
std::optional<ui::TreeKey> treeKey(int key) {
    switch (key) {
        case Qt::Key_Up:
            return ui::TreeKey::up;
        case Qt::Key_Down:
            return ui::TreeKey::down;
        case Qt::Key_Left:
            return ui::TreeKey::left;
        case Qt::Key_Right:
            return ui::TreeKey::right;
        case Qt::Key_Home:
            return ui::TreeKey::home;
        case Qt::Key_End:
            return ui::TreeKey::end;
        case Qt::Key_PageUp:
            return ui::TreeKey::pageUp;
        case Qt::Key_PageDown:
            return ui::TreeKey::pageDown;
        case Qt::Key_Plus:
            return ui::TreeKey::add;
        case Qt::Key_Minus:
            return ui::TreeKey::subtract;
        default:
            return std::nullopt;
    }
}

}  // namespace

PaneWidget::PaneWidget(Session& session, BitmapStore& bitmaps, QWidget* parent)
    : QWidget(parent),
      session_(session),
      bitmaps_(bitmaps),
      scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    // Without tracking, Qt sends moves only while a button is down, and the hover drawing needs
    // them at other times too.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    scrollBar_->hide();
    // syncScrollBar blocks the bar's signals while it sets the values, so its own updates are not
    // taken for scrolling. scrolledTree_ is null while the bar is hidden.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!scrolledTree_) return;
        scrolledTree_->setScrollPos(static_cast<std::size_t>(value));
        update();
    });
}

// With no host window the point passes unchanged. toWidget does the same, so the two stay inverses
// of each other.
ui::Point PaneWidget::toScreen(QPoint widgetPoint) const {
    const ui::Point point{widgetPoint.x(), widgetPoint.y()};
    ui::Window* host = session_.hostWindow();
    return host ? host->clientToScreen(point) : point;
}

QPoint PaneWidget::toWidget(ui::Point screenPoint) const {
    ui::Window* host = session_.hostWindow();
    ui::Point client = host ? host->screenToClient(screenPoint) : screenPoint;
    return {client.x, client.y};
}

// Goes by way of the screen rectangle, so it works for a window at any depth. Only the origin is
// converted, as moving between the two systems leaves the size alone.
QRect PaneWidget::widgetRect(const ui::Window& window) const {
    const ui::Rect screen = window.screenRect();
    return QRect(toWidget({screen.left, screen.top}), QSize(screen.width(), screen.height()));
}

void PaneWidget::refresh() {
    auto* main = session_.addin()->paneWindows().paneMainWindow;
    if (main && needsPaint(*main)) update();
    // Done on each call, because the paint requests checked above say nothing about the scroll bar
    // or the cursor.
    syncScrollBar();
    syncCursor();
}

void PaneWidget::syncCursor() {
    // The drag's cursors and the pane edge's sizing arrow by their role; every other
    // shape is the arrow.
    switch (session_.windows().cursor()) {
        case vellumax::DragDrop::moveCursor:
            setCursor(Qt::DragMoveCursor);
            break;
        case vellumax::DragDrop::copyCursor:
            setCursor(Qt::DragCopyCursor);
            break;
        case vellumax::DragDrop::noDropCursor:
            setCursor(Qt::ForbiddenCursor);
            break;
        case ui::WindowSystem::sizeLeftRightCursor:
            setCursor(Qt::SizeHorCursor);
            break;
        default:
            // Without a cursor of its own the widget shows its parent's, so a drag cursor does not
            // stay behind after the drag.
            unsetCursor();
            break;
    }
}

void PaneWidget::resizeEvent(QResizeEvent*) {
    // The order matters: the host has its new size before the layout runs, and the messages posted
    // by both are pumped before the scroll bar reads the tree.
    followWidgetSize();
    session_.addin()->paneLayout();
    session_.windows().pumpAll();
    syncScrollBar();
    update();
}

// Height and width are each compared first, so a resize that changes neither moves no window.
void PaneWidget::followWidgetSize() {
    ui::Window* host = session_.hostWindow();
    auto& application = session_.application();
    ui::Window* main = application.mainWindow();
    if (!host || !main || !host->parent()) return;
    // The main window grows or shrinks by what the widget's height changed,
    // so that its docks keep the height the widget shows.
    const ui::Rect mainRect = main->rect();
    // With the widget at 620 and the host at 600, grow is 20 and the main window's bottom moves
    // down by 20; its other three edges stay. A shrinking widget gives a negative value.
    const int grow = height() - host->rect().height();
    if (grow != 0)
        application.moveMainWindow(
            {mainRect.left, mainRect.top, mainRect.right, mainRect.bottom + grow});
    // The user sizes the task pane through the widget; older versions size
    // the pane by dragging its edge.
    if (auto& pane = session_.addin()->hostState().customTaskPane; pane && pane->width() != width())
        pane->setWidth(width());
}

void PaneWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Covers what the pane's windows leave open, and the entire widget while the pane's main
    // window is missing or not shown.
    painter.fillRect(rect(), Qt::white);
    auto* main = session_.addin()->paneWindows().paneMainWindow;
    if (main && main->isShown()) paintWindow(painter, *main);
    syncScrollBar();
}

void PaneWidget::paintWindow(QPainter& painter, ui::Window& window) {
    // Looked up before the other types because a toolbar's area must include buttons that reach
    // past its window; the plain rectangle would clip them off.
    auto* toolbar = dynamic_cast<ui::Toolbar*>(&window);
    const QRect r = toolbar ? toolbarExtent(*toolbar) : qtRect(window.rect());
    painter.save();
    // A window's rectangle is relative to its parent, and the translations add up through the
    // recursion: a child at (5, 8) in a parent at (10, 30) is drawn at (15, 38). Intersecting the
    // clip keeps a child inside its ancestors.
    painter.translate(r.left(), r.top());
    painter.setClipRect(QRect(0, 0, r.width(), r.height()), Qt::IntersectClip);
    if (auto* tree = dynamic_cast<ui::TreeView*>(&window)) {
        paintTree(painter, *tree);
    } else if (auto* tabs = dynamic_cast<ui::TabControl*>(&window)) {
        paintTabs(painter, *tabs);
    } else if (toolbar) {
        paintToolbar(painter, *toolbar);
    } else if (auto* edit = dynamic_cast<ui::Edit*>(&window)) {
        paintEdit(painter, *edit);
    } else {
        painter.fillRect(QRect(0, 0, r.width(), r.height()), qtColor(window.backgroundColor()));
        // The paint request is cleared once the window is drawn, otherwise needsPaint would report
        // it again on the next refresh.
        window.clearPaint();
    }
    // Children come after their parent so that they lie on top of it, and before the restore
    // because they need its translation and clip.
    for (ui::Window* child : window.children())
        if (child->isVisible()) paintWindow(painter, *child);
    painter.restore();
}

void PaneWidget::paintTree(QPainter& painter, ui::TreeView& tree) {
    QtCanvas canvas(painter, bitmaps_);
    tree.paint(canvas);
    // The tree leaves its expand buttons to the host.
    const int rows = tree.pageRows() + 1;
    painter.setPen(kFrame);
    // One row more than a full page is asked for, so that a last row only partly in view gets its
    // button too: 10 page rows make 11.
    for (ui::TreeItem* item : tree.visibleItems(tree.scrollPos(), static_cast<std::size_t>(rows))) {
        auto button = tree.buttonRect(item);
        if (!button) continue;
        const QRect slot = qtRect(*button);
        // An odd size has a true middle pixel. In a box of pixels 0 to 8 the centre is 4 and the
        // strokes run from 2 to 6, which leaves one free pixel before the frame on each side.
        QRect box(0, 0, 9, 9);
        box.moveCenter(slot.center());
        painter.fillRect(box, Qt::white);
        painter.setPen(kFrame);
        // drawRect with a one-pixel pen reaches one pixel past the given size, hence the smaller
        // rectangle here and in the other frames.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(kButtonSign);
        const QPoint c = box.center();
        painter.drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
        // The second stroke turns the minus of an expanded item into the plus of a collapsed one.
        if (!tree.isExpanded(item)) painter.drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
    }
}

void PaneWidget::paintTabs(QPainter& painter, ui::TabControl& tabs) {
    painter.fillRect(tabs.clientRect().right > 0 ? qtRect(tabs.clientRect()) : QRect(), Qt::white);
    painter.setFont(qtFont(tabs.font()));
    const ui::Size item = tabs.itemSize();
    for (int i = 0; i < tabs.count(); ++i) {
        // Without a positive item width there is nothing to place, and the boxes would all fall on
        // one spot.
        if (item.cx <= 0) break;
        // Tabs are equally wide and lie side by side: at width 60 the third one starts at 120.
        const QRect box(i * item.cx, 0, item.cx, item.cy);
        const bool selected = i == tabs.curSel();
        painter.fillRect(box, selected ? QColor(Qt::white) : kTabFace);
        painter.setPen(kFrame);
        // At height 20 an ordinary tab has its bottom line at y 19, while the selected one's falls
        // at y 20, outside the item, so it looks open towards the page below.
        painter.drawRect(box.adjusted(0, 0, -1, selected ? 0 : -1));
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, QString::fromStdString(tabs.tabText(i)));
    }
    tabs.clearPaint();
}

void PaneWidget::paintToolbar(QPainter& painter, ui::Toolbar& toolbar) {
    ui::ImageList* images = toolbar.imageList();
    // Taken from the real pointer through widget and screen points into the toolbar's client
    // coordinates, the system in which buttonRect answers.
    const ui::Point cursor = toolbar.screenToClient(toScreen(mapFromGlobal(QCursor::pos())));
    for (int i = 0; i < toolbar.buttonCount(); ++i) {
        const QRect box = qtRect(*toolbar.buttonRect(i));
        // The position alone is not enough, since the pointer may be over another window that
        // covers this one; underMouse rules that out.
        if (underMouse() && box.contains(cursor.x, cursor.y))
            painter.fillRect(box, QColor(210, 225, 245));
        // The hover face above is drawn even for a toolbar without images.
        if (!images) continue;
        // A button names an index in the image list, the list gives the resource, and the store
        // gives the pixmap. A null pixmap leaves the button blank.
        const int resource = images->resourceAt(toolbar.buttonImage(i));
        const QPixmap& pixmap = bitmaps_.pixmap(resource);
        if (!pixmap.isNull()) painter.drawPixmap(qtRect(*toolbar.imageRect(i)), pixmap);
    }
    toolbar.clearPaint();
}

// Draws a still picture of the edit, its frame and text, with no caret or selection.
void PaneWidget::paintEdit(QPainter& painter, ui::Edit& edit) {
    const QRect box = qtRect(edit.clientRect());
    painter.fillRect(box, Qt::white);
    painter.setPen(kFrame);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(qtFont(edit.font()));
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::fromStdString(edit.text()));
    edit.clearPaint();
}

void PaneWidget::syncScrollBar() {
    ui::TreeView* tree = session_.addin()->paneWindows().curTree;
    // Cleared before the checks, so that no early return leaves the handler pointing at a tree the
    // bar no longer stands for.
    scrolledTree_ = nullptr;
    if (!tree || !tree->isShown() || tree->maxScrollPos() == 0) {
        scrollBar_->hide();
        return;
    }
    const QRect area = widgetRect(*tree);
    const int width = scrollBar_->sizeHint().width();
    // QRect's right() is the last pixel inside, hence the + 1: for an area from 0 to 199 and a bar
    // 16 wide the bar starts at 184 and ends at 199.
    scrollBar_->setGeometry(area.right() - width + 1, area.top(), width, area.height());
    // setRange may clamp the old value and setValue replaces it; neither may look like scrolling
    // by the user. The block lasts until the function returns.
    const QSignalBlocker block(scrollBar_);
    scrollBar_->setRange(0, static_cast<int>(tree->maxScrollPos()));
    scrollBar_->setPageStep(tree->pageRows());
    scrollBar_->setValue(static_cast<int>(tree->scrollPos()));
    scrollBar_->show();
    scrolledTree_ = tree;
}

// buttons() holds the state after the event, so a release of the left button comes without its
// bit, while a press with Ctrl held gives the left button and control bits together.
unsigned PaneWidget::keyBits(QMouseEvent* event) const {
    unsigned bits = 0;
    if (event->buttons().testFlag(Qt::LeftButton)) bits |= ui::keyLeftButton;
    if (event->buttons().testFlag(Qt::RightButton)) bits |= ui::keyRightButton;
    if (event->modifiers().testFlag(Qt::ShiftModifier)) bits |= ui::keyShift;
    if (event->modifiers().testFlag(Qt::ControlModifier)) bits |= ui::keyControl;
    return bits;
}

// The mouse handlers call this before they pass the event on, so the session already has this
// event's point, keys and left button state when the pane's windows react.
ui::Point PaneWidget::noteInput(QMouseEvent* event) {
    const ui::Point screen = toScreen(event->position().toPoint());
    session_.noteInput(screen, event->modifiers().testFlag(Qt::ControlModifier),
                       event->modifiers().testFlag(Qt::ShiftModifier),
                       event->buttons().testFlag(Qt::LeftButton));
    return screen;
}

void PaneWidget::afterInput() {
    // Pumped before the signal, so that whoever listens to acted finds the effects of the posted
    // messages already in place.
    session_.windows().pumpAll();
    emit acted();
    syncCursor();
    update();
}

ui::Window* PaneWidget::targetAt(ui::Point screen) const {
    auto& windows = session_.windows();
    // A window that captured the mouse gets the message wherever the point lies, so a drag goes on
    // outside its window.
    if (windows.capture()) return windows.capture();
    // Asked before the general lookup because buttons may reach past the toolbar's window. A
    // negative hit means no button is there.
    auto* toolbar = session_.addin()->paneWindows().hwndToolbar;
    if (toolbar && toolbar->isShown() && toolbar->hitTest(toolbar->screenToClient(screen)) >= 0)
        return toolbar;
    return windows.windowAt(screen);
}

void PaneWidget::mousePressEvent(QMouseEvent* event) {
    const ui::Point screen = noteInput(event);
    auto& windows = session_.windows();
    ui::Window* target = targetAt(screen);
    if (event->button() == Qt::RightButton) {
        // A right click is complete at the press; the release handler ignores that button.
        ui::rightClick(windows, screen, keyBits(event));
    } else if (event->button() != Qt::LeftButton) {
        return;
    } else if (auto* tabs = dynamic_cast<ui::TabControl*>(target)) {
        // Tabs and toolbar buttons are the platform's own controls: they act on a click themselves.
        const int index = tabs->hitTest(tabs->screenToClient(screen));
        // A tab changes at the press, without waiting for the release.
        if (index >= 0) tabs->click(index);
    } else if (auto* toolbar = dynamic_cast<ui::Toolbar*>(target)) {
        // Only remembers the button. The press itself acts when the release comes over the same
        // one.
        pressedButton_ = toolbar->hitTest(toolbar->screenToClient(screen));
    } else {
        ui::leftButtonDown(windows, screen, keyBits(event));
    }
    afterInput();
}

void PaneWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const ui::Point screen = noteInput(event);
    auto& windows = session_.windows();
    // A remembered button takes the release for itself: the windows were not given a button-down
    // for it, so they get no button-up either.
    if (pressedButton_ >= 0) {
        auto* toolbar = session_.addin()->paneWindows().hwndToolbar;
        const int button = toolbar->hitTest(toolbar->screenToClient(screen));
        // The memory is reset whether or not the buttons match, and before press runs the button's
        // action. Pressing button 2 and letting go over button 3 does nothing.
        if (button == std::exchange(pressedButton_, -1)) toolbar->press(button);
    } else {
        ui::leftButtonUp(windows, screen, keyBits(event));
    }
    afterInput();
}

void PaneWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const ui::Point screen = noteInput(event);
    auto& windows = session_.windows();
    ui::Window* target = targetAt(screen);
    // Qt sends this event in place of the second press, and tabs and toolbar buttons have no
    // double-click action.
    if (dynamic_cast<ui::TabControl*>(target) || dynamic_cast<ui::Toolbar*>(target)) return;
    ui::leftDoubleClick(windows, screen, keyBits(event));
    afterInput();
}

void PaneWidget::mouseMoveEvent(QMouseEvent* event) {
    const ui::Point screen = noteInput(event);
    ui::mouseMove(session_.windows(), screen, keyBits(event));
    // Pumped first, so that refresh sees the paint requests the posted messages cause. A mere move
    // does not emit acted.
    session_.windows().pumpAll();
    refresh();
    // The toolbar's hover face follows the mouse.
    auto* toolbar = session_.addin()->paneWindows().hwndToolbar;
    // The toolbar's rectangle is relative to its parent, so the parent's place in the widget is
    // added. The hover face raises no paint request of its own, so refresh would miss it.
    update(toolbarExtent(*toolbar).translated(widgetRect(*toolbar->parent()).topLeft()));
}

void PaneWidget::leaveEvent(QEvent*) {
    // No more moves arrive once the pointer is outside, so the tree has to be told.
    if (auto* tree = session_.addin()->paneWindows().curTree) tree->mouseLeave();
    session_.windows().pumpAll();
    emit mouseLeft();
    update();
}

void PaneWidget::wheelEvent(QWheelEvent* event) {
    ui::TreeView* tree = session_.addin()->paneWindows().curTree;
    if (!tree) return;
    const int notches = event->angleDelta().y() / 120;
    // Turning the wheel forward gives a positive delta and a smaller position. Two notches from
    // position 5 ask for 5 - 6 = -1, which signed arithmetic keeps negative and max turns into 0;
    // unsigned it would wrap to a huge position.
    const auto pos =
        static_cast<long long>(tree->scrollPos()) - static_cast<long long>(notches) * kWheelRows;
    tree->setScrollPos(static_cast<std::size_t>(std::max(0LL, pos)));
    update();
}

void PaneWidget::keyPressEvent(QKeyEvent* event) {
    // While the search dialog lies over the search box, typing that reaches
    // the pane goes to its edit on the search thread, as the dialog's own does.
    if (typeIntoSearchDialog(*session_.addin(), *event)) return;
    // This is the window system's own focus, not Qt's: keys go to a tree only while it is the
    // focused pane window.
    auto* tree = dynamic_cast<ui::TreeView*>(session_.windows().focus());
    auto key = treeKey(event->key());
    // The base class leaves the event unaccepted, so a parent widget can still use the key.
    if (!tree || !key) return QWidget::keyPressEvent(event);
    tree->keyDown(*key);
    afterInput();
}

}  // namespace app
