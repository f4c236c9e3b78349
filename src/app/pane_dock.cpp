/*
 * Keeps the Qt dock and the application's idea of where the pane is in agreement, in both
 * directions. sync reads the placement from the session and applies it to the dock when it differs
 * from the one last shown. With version 12 a drag by the user arrives through the dock's signals
 * in userDocked, which tells the application, has the add-in lay out its pane and syncs back.
 * syncing_ keeps the two directions from triggering each other.
 */
#include "app/pane_dock.h"

#include <QDockWidget>
#include <QMainWindow>

#include "app/session.h"
#include "host/addin_interfaces.h"
#include "pane/pane.h"
#include "platform/office/task_pane.h"
#include "platform/ui/window.h"
#include "spreadsheet/application.h"

namespace app {
namespace {

enum class Side { left, right, floating };

struct Placement {
    bool visible = false;
    Side side = Side::right;
    int width = 0;
    int height = 0;
};

// Where the application has the pane's host window now.
Placement placementOf(Session& session) {
    Placement placement;
    auto& host = session.addin()->hostState();
    ui::Window* window = session.hostWindow();
    // Without a host window the defaults stand: not visible and without size.
    if (!window) return placement;
    placement.width = window->rect().width();
    placement.height = window->rect().height();
    if (auto& pane = host.customTaskPane) {
        placement.visible = pane->visible();
        const int position = pane->dockPosition();
        // Any position other than floating or left is shown on the right.
        placement.side = position == office::dockPosition::floating ? Side::floating
                         : position == office::dockPosition::left   ? Side::left
                                                                    : Side::right;
        return placement;
    }
    // Older versions: the dock areas of the two sides lie in the main window's halves.
    ui::Window* main = window->parent();
    const ui::Rect r = window->rect();
    // Compares twice the pane's middle with the full width, which avoids a division. In a window
    // 1000 wide a pane from 0 to 250 gives 250 and is left; one from 750 to 1000 gives 1750 and is
    // right. Without a parent it counts as right.
    placement.side =
        main && r.left + r.right < main->clientRect().width() ? Side::left : Side::right;
    placement.visible =
        placement.width > 0 && session.addin()->paneWindows().paneMainWindow->isShown();
    return placement;
}

}  // namespace

PaneDock::PaneDock(Session& session, QDockWidget& dock, QMainWindow& window)
    : QObject(&window), session_(session), dock_(dock), window_(window) {
    const bool taskPane = session_.addin()->hostState().excelVersion == 12;
    dock_.setFeatures(taskPane ? QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
                               : QDockWidget::NoDockWidgetFeatures);
    // Other versions have no features for moving the dock, so no signal needs to be followed.
    if (!taskPane) return;
    connect(&dock_, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
        userDocked(area == Qt::LeftDockWidgetArea ? office::dockPosition::left
                                                  : office::dockPosition::right);
    });
    connect(&dock_, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        // Only the start of floating is reported here; docking again arrives as
        // dockLocationChanged with the new area.
        if (floating) userDocked(office::dockPosition::floating);
    });
}

void PaneDock::userDocked(int position) {
    // The calls in sync emit the same signals as a drag; without this test they would be reported
    // as the user's.
    if (syncing_) return;
    session_.application().dockTaskPaneByUser(position);
    session_.addin()->paneLayout();
    sync();
}

QString PaneDock::signature() const {
    const Placement p = placementOf(session_);
    return QString("%1|%2|%3|%4").arg(p.visible).arg(int(p.side)).arg(p.width).arg(p.height);
}

void PaneDock::sync() {
    const QString now = signature();
    // Callers such as the window's timer come here often; an unchanged placement leaves the dock
    // alone.
    if (now == shown_) return;
    shown_ = now;
    syncing_ = true;
    const Placement p = placementOf(session_);
    dock_.setVisible(p.visible);
    // A hidden pane gets no position. Visibility is part of the signature, so showing it again
    // runs the rest.
    if (!p.visible) {
        syncing_ = false;
        return;
    }
    if (p.side == Side::floating) {
        dock_.setFloating(true);
        dock_.resize(p.width, p.height);
    } else {
        const Qt::DockWidgetArea area =
            p.side == Side::left ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
        dock_.setFloating(false);
        if (window_.dockWidgetArea(&dock_) != area) window_.addDockWidget(area, &dock_);
        // Older versions size the pane only by dragging its edge.
        if (session_.addin()->hostState().excelVersion != 12) {
            // Equal limits fix the width, so the dock's edge cannot be dragged in Qt.
            dock_.widget()->setMinimumWidth(p.width);
            dock_.widget()->setMaximumWidth(p.width);
        }
        window_.resizeDocks({&dock_}, {p.width}, Qt::Horizontal);
    }
    syncing_ = false;
}

}  // namespace app
