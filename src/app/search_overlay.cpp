/*
 * Mirrors the add-in's search dialog in a Qt window that holds no text of its own. Key presses go
 * to the add-in, and what they change appears when sync() finds that the dialog's edit needs
 * painting. sync() also copies the dialog's place and visibility, so it has to be called again
 * whenever these may have changed.
 */
#include "app/search_overlay.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include "app/qt_canvas.h"
#include "app/session.h"
#include "host/addin_interfaces.h"
#include "platform/ui/edit.h"
#include "platform/ui/window_system.h"

namespace app {
namespace {

constexpr QColor kFrame(160, 160, 160);

}  // namespace

SearchOverlay::SearchOverlay(Session& session, std::function<QPoint(ui::Point)> toGlobal,
                             QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      session_(session),
      toGlobal_(std::move(toGlobal)) {
    setFocusPolicy(Qt::StrongFocus);
}

void SearchOverlay::sync() {
    ui::Window* dialog = session_.addin()->searchDialog();
    if (!dialog || !dialog->isVisible()) {
        if (isVisible()) hide();
        return;
    }
    const ui::Rect r = dialog->screenRect();
    const QRect wanted(toGlobal_({r.left, r.top}), QSize(r.width(), r.height()));
    if (geometry() != wanted) setGeometry(wanted);
    if (!isVisible()) {
        // The dialog comes up in front, where the user goes on typing.
        show();
        activateWindow();
    }
    // The edit keeps asking until paintEvent() calls clearPaint(), so a sync() with nothing new
    // causes no repaint.
    if (session_.addin()->searchDialogEdit()->needsPaint()) update();
}

void SearchOverlay::paintEvent(QPaintEvent*) {
    ui::Edit* edit = session_.addin()->searchDialogEdit();
    if (!edit) return;
    QPainter painter(this);
    const QRect box = rect();
    painter.fillRect(box, Qt::white);
    painter.setPen(kFrame);
    // A one-pixel pen draws the right and bottom edges just outside the rectangle it is given, so
    // the box is shrunk by one to keep them in the window.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(qtFont(edit->font()));
    // Black text, as the dialog answers its edit's colour request; the caret at its end.
    painter.setPen(Qt::black);
    const QString text = QString::fromStdString(edit->text());
    const QRect inner = box.adjusted(4, 0, -4, 0);
    painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, text);
    // For text wider than the box the caret stops at the inner right edge instead of leaving the
    // window.
    const int caret =
        std::min(inner.left() + painter.fontMetrics().horizontalAdvance(text), inner.right());
    painter.drawLine(caret, box.top() + 4, caret, box.bottom() - 4);
    edit->clearPaint();
}

void SearchOverlay::keyPressEvent(QKeyEvent* event) {
    if (!typeIntoSearchDialog(*session_.addin(), *event)) QWidget::keyPressEvent(event);
}

void SearchOverlay::closeEvent(QCloseEvent* event) {
    // The dialog is never destroyed: its procedure hides it, and the window follows.
    event->ignore();
    if (ui::Window* dialog = session_.addin()->searchDialog())
        session_.windows().send(*dialog, ui::Close{});
    // The queue is emptied before sync(), so that the visibility read there is the one the close
    // request led to.
    session_.windows().pumpAll();
    sync();
}

bool typeIntoSearchDialog(vellumax::IPaneInspection& addin, const QKeyEvent& event) {
    ui::Window* dialog = addin.searchDialog();
    if (!dialog || !dialog->isVisible()) return false;
    if (event.key() == Qt::Key_Backspace) {
        addin.typeSearchBackspace();
        return true;
    }
    const QString text = event.text();
    // Arrow keys have no text, and Enter and Escape carry control characters; all of them return
    // false and stay with the caller. Backspace is a control character too, which is why it is
    // tested by its key above.
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    addin.typeSearchText(text.toStdString());
    return true;
}

}  // namespace app
