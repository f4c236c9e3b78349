#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

class QMainWindow;
class QMenu;
class QToolBar;

namespace spreadsheet {
class Application;
}

namespace app {

// The application's custom command bars as the window shows them: every
// custom top-level menu of the active menu bar as a menu of the window's
// menu bar, and every visible custom toolbar as a tool bar on its side. A
// click runs the control's Click, as the application does.
class CommandBarViews : public QObject {
    Q_OBJECT
public:
    CommandBarViews(spreadsheet::Application& application, QMainWindow& window);

    // Builds the menus and tool bars again when what they show has changed.
    void refresh();

signals:
    // A control's Click has run.
    void clicked();

private:
    QString signature() const;
    void rebuild();

    spreadsheet::Application& application_;
    QMainWindow& window_;
    std::optional<QString> shown_;
    std::vector<QMenu*> menus_;
    std::vector<QToolBar*> toolbars_;
};

}  // namespace app
