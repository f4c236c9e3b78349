#pragma once

#include <QObject>
#include <QString>

class QDockWidget;
class QMainWindow;

namespace app {

class Session;

// Keeps the window's dock of the pane where the application has the pane's
// host window: in version 12 the task pane's side, visibility and width (the
// user docks and sizes it through the dock, as the application lets them);
// in older versions the side, visibility and width of the dock area of the
// pane's bar, which the user changes only through the pane's commands.
class PaneDock : public QObject {
    Q_OBJECT
public:
    PaneDock(Session& session, QDockWidget& dock, QMainWindow& window);

    // Follows the host window when it has changed since the last call.
    void sync();

private:
    QString signature() const;
    // The user dragged the dock to an area, or out of the window.
    void userDocked(int position);

    Session& session_;
    QDockWidget& dock_;
    QMainWindow& window_;
    QString shown_;
    bool syncing_ = false;
};

}  // namespace app
