#pragma once

#include <QWidget>
#include <functional>

#include "platform/ui/geometry.h"

class QKeyEvent;

namespace vellumax {
class IPaneInspection;
}

namespace app {

class Session;

// The add-in's search dialog as a window of its own: a frameless tool window
// that stays on top over the pane's search box while the add-in shows the
// dialog there, and takes the keyboard then. What the user types goes to the
// dialog's edit on the search thread; closing the window (Alt+F4) is the
// dialog's close request, which its procedure answers.
class SearchOverlay : public QWidget {
public:
    // toGlobal maps the window system's screen to Qt's global coordinates.
    SearchOverlay(Session& session, std::function<QPoint(ui::Point)> toGlobal, QWidget* parent);

    // Takes the dialog's position, size, visibility and text.
    void sync();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Session& session_;
    std::function<QPoint(ui::Point)> toGlobal_;
};

// Typing while the search dialog is shown: printable text and Backspace go
// to its edit. False for other keys, or while the dialog is hidden.
bool typeIntoSearchDialog(vellumax::IPaneInspection& addin, const QKeyEvent& event);

}  // namespace app
