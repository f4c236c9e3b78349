/*
 * Mirrors the application's custom command bars in a Qt window. It collects the visible custom
 * toolbars and menus, writes what they show into one text, and replaces the widgets when that text
 * differs from the last one. Control enters through refresh, which calls signature and then, on a
 * difference, rebuild; both read the bars afresh through customBars, so the model stays the
 * source. Clicking an action executes the control it was built from and then emits clicked.
 */
#include "app/command_bar_views.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/qt_popup_menu.h"
#include "platform/excel/error.h"
#include "platform/office/command_bars.h"
#include "spreadsheet/application.h"

namespace app {
namespace {

QString qtText(const std::string& text) { return QString::fromStdString(text); }

Qt::ToolBarArea areaOf(int position) {
    switch (position) {
        case office::barPosition::left:
            return Qt::LeftToolBarArea;
        case office::barPosition::right:
            return Qt::RightToolBarArea;
        case office::barPosition::bottom:
            return Qt::BottomToolBarArea;
        // Any position without a side of its own here docks at the top.
        default:
            return Qt::TopToolBarArea;
    }
}

// Copies the controls out so that callers can loop over a plain vector. The list counts from 1,
// and a null list gives an empty vector.
std::vector<office::CommandBarControlPtr> controlsOf(const office::CommandBarControlsPtr& list) {
    std::vector<office::CommandBarControlPtr> controls;
    for (int i = 1; list && i <= list->count(); ++i) controls.push_back(list->item(i));
    return controls;
}

// The custom toolbars and the custom top-level menus, in the application's order.
struct CustomBars {
    std::vector<office::CommandBarPtr> toolbars;
    std::vector<office::CommandBarPopupPtr> menus;
};

CustomBars customBars(spreadsheet::Application& application) {
    CustomBars found;
    auto bars = application.commandBars();
    if (!bars) return found;
    for (int i = 1; i <= bars->count(); ++i) {
        auto bar = bars->item(i);
        if (!bar->builtIn() && bar->position() != office::barPosition::popup && bar->visible())
            found.toolbars.push_back(bar);
    }
    // An entry of the menu bar counts as a menu when it is a popup; a custom button placed
    // directly on the bar fails the cast and is left out.
    for (const auto& control : controlsOf(bars->activeMenuBar()->controls()))
        if (auto menu = std::dynamic_pointer_cast<office::CommandBarPopup>(control))
            if (!menu->builtIn() && menu->visible()) found.menus.push_back(menu);
    return found;
}

// A control that is not a button, such as a popup, gets an empty icon and shows its caption alone.
QIcon iconOf(const office::CommandBarControlPtr& control) {
    auto button = std::dynamic_pointer_cast<office::CommandBarButton>(control);
    return button ? menuIcon(button->picture(), button->mask()) : QIcon();
}

}  // namespace

CommandBarViews::CommandBarViews(spreadsheet::Application& application, QMainWindow& window)
    : QObject(&window), application_(application), window_(window) {
    refresh();
}

// Hidden controls are written too, with their visible flag, so showing or hiding one changes the
// text and leads to a rebuild. Whatever is meant to trigger a rebuild has to be part of this text,
// because refresh compares nothing else.
QString CommandBarViews::signature() const {
    QString text;
    auto bars = customBars(application_);
    auto describe = [&](const office::CommandBarControlsPtr& list) {
        for (const auto& control : controlsOf(list))
            text += QString("|%1,%2,%3")
                        .arg(qtText(control->caption()))
                        .arg(control->visible())
                        .arg(control->beginGroup());
    };
    for (const auto& bar : bars.toolbars) {
        text += QString("bar %1 %2").arg(qtText(bar->name())).arg(bar->position());
        describe(bar->controls());
    }
    for (const auto& menu : bars.menus) {
        text += "menu " + qtText(menu->caption());
        describe(menu->controls());
    }
    return text;
}

void CommandBarViews::refresh() {
    QString now = signature();
    // shown_ has no value until the first call, and that differs even from an empty text, so the
    // constructor's refresh goes on to rebuild.
    if (shown_ == now) return;
    shown_ = now;
    rebuild();
}

void CommandBarViews::rebuild() {
    // A menu or bar may be rebuilt from inside its own click: it goes once the click is over.
    for (QMenu* menu : menus_) {
        // Deletion waits for the event loop, so the entry leaves the menu bar at once; otherwise
        // the old and new menus would stand side by side until then.
        window_.menuBar()->removeAction(menu->menuAction());
        menu->deleteLater();
    }
    for (QToolBar* toolbar : toolbars_) {
        window_.removeToolBar(toolbar);
        toolbar->deleteLater();
    }
    menus_.clear();
    toolbars_.clear();

    // Each connection keeps a copy of this lambda and a shared pointer to its control, so the
    // control object is still there for a click after its bar has dropped it. The signal goes out
    // after a caught error too, which gives listeners the chance to refresh.
    auto click = [this](const office::CommandBarControlPtr& control) {
        try {
            control->execute();
        } catch (const excel::Error&) {
            // Deleted since it was shown; the next refresh removes it.
        }
        emit clicked();
    };
    auto bars = customBars(application_);
    for (const auto& bar : bars.toolbars) {
        auto* toolbar = new QToolBar(qtText(bar->name()), &window_);
        toolbar->setObjectName(qtText(bar->name()));
        for (const auto& control : controlsOf(bar->controls())) {
            if (!control->visible()) continue;
            if (control->beginGroup()) toolbar->addSeparator();
            QAction* action = toolbar->addAction(iconOf(control), qtText(control->caption()));
            connect(action, &QAction::triggered, this, [click, control] { click(control); });
        }
        window_.addToolBar(areaOf(bar->position()), toolbar);
        toolbars_.push_back(toolbar);
    }
    for (const auto& popup : bars.menus) {
        auto* menu = new QMenu(qtText(popup->caption()), &window_);
        menu->setObjectName(qtText(popup->caption()));
        for (const auto& control : controlsOf(popup->controls())) {
            if (!control->visible()) continue;
            // A group that begins at the first visible control gets no separator, as there is
            // nothing above it to divide from.
            if (control->beginGroup() && !menu->actions().isEmpty()) menu->addSeparator();
            QAction* action = menu->addAction(iconOf(control), qtText(control->caption()));
            connect(action, &QAction::triggered, this, [click, control] { click(control); });
        }
        window_.menuBar()->addMenu(menu);
        menus_.push_back(menu);
    }
}

}  // namespace app
