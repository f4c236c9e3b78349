/*
 * Builds the main window around a session and keeps its widgets in step with the engine. User
 * actions change the engine's objects, and afterCommand then delivers posted messages, serves the
 * add-in's requests and calls refresh, which reads everything back. A timer drives tick, which
 * runs the session's timers and refreshes in full only when stateSignature differs from
 * lastState_. Without an add-in the pane, dock and search overlay pointers stay null, so code that
 * uses them tests them first. The constructor's order matters: the tooltips need the pane, and the
 * final refresh needs the widgets.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/command_bar_views.h"
#include "app/hot_key_filter.h"
#include "app/pane_dock.h"
#include "app/pane_widget.h"
#include "app/qt_desktop.h"
#include "app/qt_popup_menu.h"
#include "app/ribbon_bar.h"
#include "app/search_overlay.h"
#include "app/session.h"
#include "app/sheet_grid.h"
#include "app/tooltip_window.h"
#include "driver/key_names.h"
#include "host/addin_interfaces.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/excel/error.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"
#include "store/options_store.h"

namespace app {
namespace {

// At most 40 ticks a second. A due timer of the session may wait about this long before tick runs
// it.
constexpr int kTimerPeriodMs = 25;

QString qtText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

MainWindow::MainWindow(Session& session, BitmapStore& bitmaps)
    : session_(session), bitmaps_(bitmaps) {
    // The session keeps a pointer to a member of this window; the destructor takes it back.
    session_.windows().setTextMeasure(&textMeasure_);
    resize(1100, 720);
    buildCentral();
    buildDock();
    buildTooltips();
    buildMenus();
    buildAddinControls();
    // The mode stays on the status line; passing messages cover it for a while.
    modeIndicator_ = new QLabel("Ready", statusBar());
    modeIndicator_->setObjectName("mode");
    statusBar()->addWidget(modeIndicator_);
    calculationStatus_ = new QLabel(this);
    statusBar()->addPermanentWidget(calculationStatus_);

    // Only a session with a real Qt desktop gets these hooks; for another one realDesktop() is
    // null.
    if (QtDesktop* desktop = session_.realDesktop()) {
        desktop->setDialogParent(this);
        // Converts in two steps, from global pixels to the pane widget and from there to the
        // coordinates of the ui windows. Without a pane there is nothing to map to, and the point
        // passes unchanged.
        desktop->setScreenMapping([this](QPoint global) {
            if (!pane_) return global;
            ui::Point screen = pane_->toScreen(pane_->mapFromGlobal(global));
            return QPoint(screen.x, screen.y);
        });
        desktop->setWindowWidgets([this](QWidget& widget) { return windowOf(widget); },
                                  [this](ui::Window& window) { return widgetOf(window); });
        desktop->setKeysListener([this](const std::vector<sys::KeyStroke>& strokes) {
            statusBar()->showMessage("Keys sent: " + qtText(driver::describeKeyStrokes(strokes)),
                                     4000);
        });
    }

    // Popup menus are real menus, once a script's own choices have run out.
    session_.application().setPopupMenuHost(
        [this, scripted = session_.application().popupMenuHost()](
            const spreadsheet::PopupMenu& menu) -> std::optional<std::size_t> {
            // scripted is the host that was installed until now, captured before this lambda
            // replaces it. It answers as long as userAnswers() is false; with no earlier host the
            // Qt menu is shown at once.
            if (!session_.userAnswers() && scripted) return scripted(menu);
            // The mouse position is the fallback when the menu gives no complete coordinates or
            // there is no pane to convert them.
            QPoint global = QCursor::pos();
            if (menu.x && menu.y && pane_)
                global = pane_->mapToGlobal(pane_->toWidget({*menu.x, *menu.y}));
            return showQtPopupMenu(menu, global, this);
        });

    session_.application().setSaveAsPrompt([this](std::string_view suggested) {
        // The length is passed along because a string_view need not end in a null character.
        return askSaveAsPath(QString::fromUtf8(suggested.data(), qsizetype(suggested.size())));
    });

    auto* filter = new HotKeyFilter(session_, this);
    // Qt asks the filter installed last first, so this window's eventFilter sees an event before
    // the hot keys do. It must let key events through for them to work.
    qApp->installEventFilter(filter);
    qApp->installEventFilter(this);
    connect(filter, &HotKeyFilter::delivered, this, &MainWindow::afterCommand);

    timer_ = new QTimer(this);
    timer_->setInterval(kTimerPeriodMs);
    connect(timer_, &QTimer::timeout, this, &MainWindow::tick);
    timer_->start();
    // Fills the widgets and records the first signature, so that the first tick does not repeat
    // the work.
    refresh();
}

// The session outlives this window, and textMeasure_ is destroyed right after this body; the
// session must not keep pointing to it.
MainWindow::~MainWindow() { session_.windows().setTextMeasure(nullptr); }

void MainWindow::buildCentral() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 3, 4, 3);
    nameBox_ = new QLabel(central);
    nameBox_->setMinimumWidth(70);
    formulaBar_ = new QLineEdit(central);
    // The formula bar only displays the active cell. It takes no focus either, so a click on it
    // leaves the keyboard with the grid.
    formulaBar_->setReadOnly(true);
    formulaBar_->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(nameBox_);
    bar->addWidget(new QLabel("fx", central));
    bar->addWidget(formulaBar_, 1);
    layout->addLayout(bar);

    grid_ = new SheetGrid(session_.application(), central);
    layout->addWidget(grid_, 1);
    connect(grid_, &SheetGrid::changed, this, &MainWindow::afterCommand);
    connect(grid_, &SheetGrid::hyperlinkClicked, this, &MainWindow::followHyperlink);
    connect(grid_, &SheetGrid::failed, this,
            [this](const QString& message) { statusBar()->showMessage(message, 5000); });
    // The session must know of a cell edit as well as the status line. modeIndicator_ is created
    // after this function has run, so the handler relies on no edit starting during construction.
    connect(grid_, &SheetGrid::editingChanged, this, [this](bool editing) {
        session_.setHostEditing(editing);
        modeIndicator_->setText(editing ? "Edit" : "Ready");
    });

    sheetTabs_ = new QTabBar(central);
    sheetTabs_->setShape(QTabBar::RoundedSouth);
    sheetTabs_->setExpanding(false);
    sheetTabs_->setDrawBase(false);
    layout->addWidget(sheetTabs_);
    connect(sheetTabs_, &QTabBar::currentChanged, this, [this](int tab) {
        // Rebuilding the tabs also emits currentChanged. Without the flag that would activate
        // sheets and, through afterCommand and refresh, rebuild the tabs again from inside the
        // rebuild. An index of -1 means that no tab is left.
        if (refreshingTabs_ || tab < 0) return;
        auto wb = session_.application().activeWorkbook();
        if (!wb) return;
        wb->sheets()->item(sheetTabs_->tabData(tab).toInt())->activate();
        afterCommand();
    });
    setCentralWidget(central);
}

void MainWindow::buildDock() {
    auto* addin = session_.addin();
    if (!addin) {
        statusBar()->showMessage("No add-in is loaded: the window runs without the pane");
        return;
    }
    // Created without a parent; setWidget below hands it to the dock, which then owns it.
    pane_ = new PaneWidget(session_, bitmaps_);
    dock_ = new QDockWidget("Vellumax System", this);
    dock_->setObjectName("VellumaxPane");
    dock_->setWidget(pane_);
    // No horizontal docking, as the task pane allows.
    dock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    if (addin->hostState().excelVersion != 12) {
        // Older versions dock the pane over a vertical command bar: a strip without a title.
        // An empty layout gives it no height (a bare widget asks for -1, a negative size).
        auto* noTitle = new QWidget(dock_);
        (new QHBoxLayout(noTitle))->setContentsMargins(0, 0, 0, 0);
        dock_->setTitleBarWidget(noTitle);
    }
    const auto& options = addin->optionEntries();
    // Only a stored value of 1 puts the pane on the right; a missing entry or another value means
    // left.
    const auto side = options.find(static_cast<std::int32_t>(vellumax::OptionKey::paneSide));
    const bool right = side != options.end() && side->second == 1;
    addDockWidget(right ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea, dock_);
    resizeDocks({dock_}, {250}, Qt::Horizontal);
    // Needs the dock already placed in the window. Its first sync replaces the starting side and
    // width of 250 with what the application reports.
    paneDock_ = new PaneDock(session_, *dock_, *this);
    paneDock_->sync();
    searchOverlay_ = new SearchOverlay(
        session_, [this](ui::Point screen) { return pane_->mapToGlobal(pane_->toWidget(screen)); },
        this);
    connect(pane_, &PaneWidget::acted, this, &MainWindow::afterCommand);
    connect(pane_, &PaneWidget::mouseLeft, this, &MainWindow::dismissTooltips);
}

// Must run after buildDock, since tooltip positions are converted through the pane widget. A
// tooltip window the add-in does not have is skipped.
void MainWindow::buildTooltips() {
    if (!pane_) return;
    const auto& tooltipWindows = session_.addin()->tooltipWindows();
    const auto toGlobal = [this](ui::Point screen) {
        return pane_->mapToGlobal(pane_->toWidget(screen));
    };
    // Created shadow first, so that the tooltip stands above it.
    for (ui::Window* model : {tooltipWindows.hwndTooltipShadow, tooltipWindows.hwndTooltip})
        if (model) tooltips_.push_back(new TooltipWindow(*model, bitmaps_, toGlobal, this));
}

ui::Window* MainWindow::windowOf(QWidget& widget) {
    auto* addin = session_.addin();
    if (!addin) return nullptr;
    if (&widget == searchOverlay_) return addin->searchDialog();
    // The dock is a window of its own only while it floats, as the pane's frame then is.
    if (&widget == dock_) return &addin->paneWindows().paneMainWindow->topLevel();
    return nullptr;
}

// Climbs the parents, so a window nested in the pane also gives the pane widget. The main window
// is matched only by identity, after that climb; a window that merely descends from it gives null.
QWidget* MainWindow::widgetOf(ui::Window& window) {
    auto* addin = session_.addin();
    if (addin && &window == addin->searchDialog()) return searchOverlay_;
    for (ui::Window* inPane = &window; addin && inPane; inPane = inPane->parent())
        if (inPane == addin->paneWindows().paneMainWindow) return pane_;
    if (&window == session_.application().mainWindow()) return this;
    return nullptr;
}

void MainWindow::dismissTooltips() {
    for (TooltipWindow* tooltip : tooltips_) tooltip->dismiss();
}

// Installed on the application, so it is called for events of all its objects. It only watches:
// the base class decides the result, and the menu still opens.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched)) dismissTooltips();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&New", QKeySequence::New, this, &MainWindow::newWorkbook);
    file->addAction("&Open...", QKeySequence::Open, this, &MainWindow::openWithDialog);
    file->addAction("&Save", QKeySequence::Save, this, [this] {
        // The result of save is not needed here: it reports its own failures, and afterCommand
        // must run after a cancelled save too.
        if (auto wb = session_.application().activeWorkbook())
            save(wb, spreadsheet::SaveCommand::save);
        afterCommand();
    });
    file->addAction("Save &As...", QKeySequence::SaveAs, this, [this] {
        if (auto wb = session_.application().activeWorkbook())
            save(wb, spreadsheet::SaveCommand::saveAs);
        afterCommand();
    });
    file->addAction("&Close", QKeySequence::Close, this, &MainWindow::closeActiveWorkbook);
    file->addSeparator();
    file->addAction("E&xit", QKeySequence::Quit, this, &QWidget::close);
    windowMenu_ = menuBar()->addMenu("&Window");
    // Filled each time it opens, because workbooks come and go between two openings.
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainWindow::fillWindowMenu);
}

void MainWindow::buildAddinControls() {
    auto& application = session_.application();
    // Without ribbon tabs no strip is added, so no empty toolbar takes up room at the top.
    if (!application.ribbonTabs().empty()) {
        auto* ribbon = new RibbonBar(application.ribbonTabs(), this);
        connect(ribbon, &RibbonBar::pressed, this, [this](const QString& id) {
            // An error of the button's handler is caught here, since exceptions must not pass
            // through Qt's event loop. afterCommand follows in both cases, as the handler may have
            // changed something before it failed.
            try {
                session_.application().pressRibbonButton(id.toStdString());
            } catch (const excel::Error& error) {
                statusBar()->showMessage(QString::fromUtf8(error.what()), 5000);
            }
            afterCommand();
        });
        auto* strip = new QToolBar("Ribbon", this);
        strip->setObjectName("ribbonStrip");
        strip->setMovable(false);
        strip->addWidget(ribbon);
        addToolBar(Qt::TopToolBarArea, strip);
    }
    commandBars_ = new CommandBarViews(application, *this);
    connect(commandBars_, &CommandBarViews::clicked, this, &MainWindow::afterCommand);
}

void MainWindow::fillWindowMenu() {
    windowMenu_->clear();
    auto workbooks = session_.application().workbooks();
    auto active = session_.application().activeWorkbook();
    for (int i = 1; i <= workbooks->count(); ++i) {
        auto wb = workbooks->item(i);
        QAction* action = windowMenu_->addAction(QString("&%1 %2").arg(i).arg(qtText(wb->name())));
        action->setCheckable(true);
        action->setChecked(wb == active);
        // Holds the workbook itself rather than its number, so the entry activates the one it
        // names even if the numbering has shifted.
        connect(action, &QAction::triggered, this, [this, wb] {
            wb->activate();
            afterCommand();
        });
    }
}

// The order matters: posted messages run first, so that the overlays show their effect, and the
// requests are served before refresh, so that the widgets show the outcome of both.
void MainWindow::afterCommand() {
    session_.windows().pumpAll();
    for (TooltipWindow* tooltip : tooltips_) tooltip->sync();
    if (searchOverlay_) searchOverlay_->sync();
    serveHostRequests();
    refresh();
}

void MainWindow::tick() {
    // A message box of a handler runs its own event loop, in which this timer fires again.
    if (ticking_) return;
    // The flag covers just the two calls that can run handlers. A nested tick returns at once, so
    // no timer work starts inside a handler that is still waiting for its message box.
    ticking_ = true;
    session_.runTimers();
    session_.windows().pumpAll();
    ticking_ = false;
    for (TooltipWindow* tooltip : tooltips_) tooltip->sync();
    if (searchOverlay_) searchOverlay_->sync();
    // The pane is refreshed on each tick, because the signature below says nothing about its
    // contents.
    if (pane_) pane_->refresh();
    if (paneDock_) paneDock_->sync();
    // Catches what timer work changed in the workbook without a command, and spares the full
    // refresh when nothing in the signature moved.
    if (stateSignature() != lastState_) refresh();
}

void MainWindow::refresh() {
    auto wb = session_.application().activeWorkbook();
    setWindowTitle(wb ? qtText(wb->name()) + " - Vellumax" : QString("Vellumax"));
    refreshSheetTabs();
    refreshFormulaBar();
    refreshCalculationStatus();
    grid_->update();
    if (pane_) pane_->update();
    if (paneDock_) paneDock_->sync();
    if (commandBars_) commandBars_->refresh();
    // Recorded last, so that it describes the state just shown and the next tick finds no
    // difference.
    lastState_ = stateSignature();
}

// Joins the workbook count, the active workbook, sheet and selection, and the scroll position.
// Moving the selection from B3 to B4 changes the fourth field and so triggers a refresh; a new
// value in a cell alone does not alter the text. Missing objects give empty fields or 0.
QString MainWindow::stateSignature() {
    auto& application = session_.application();
    auto wb = application.activeWorkbook();
    auto window = wb ? wb->window() : nullptr;
    auto sheet = wb ? wb->activeSheet() : nullptr;
    auto selection = window ? window->selection() : nullptr;
    return QString("%1|%2|%3|%4|%5|%6")
        .arg(application.workbooks()->count())
        .arg(wb ? qtText(wb->fullName()) : QString())
        .arg(sheet ? qtText(sheet->name()) : QString())
        .arg(selection ? qtText(selection->address()) : QString())
        .arg(window ? window->scrollRow() : 0)
        .arg(window ? window->scrollColumn() : 0);
}

void MainWindow::refreshSheetTabs() {
    // Set for the whole rebuild, as removing, adding and selecting tabs all can emit
    // currentChanged.
    refreshingTabs_ = true;
    while (sheetTabs_->count() > 0) sheetTabs_->removeTab(0);
    if (auto wb = session_.application().activeWorkbook()) {
        auto sheets = wb->sheets();
        auto active = wb->activeSheet();
        for (int i = 1; i <= sheets->count(); ++i) {
            auto sheet = sheets->item(i);
            // Hidden and very hidden sheets have no tab.
            if (sheet->visible() != excel::visibility::visible) continue;
            const int tab = sheetTabs_->addTab(qtText(sheet->name()));
            // Stores the sheet's number, not the tab's, since hidden sheets leave gaps: with the
            // second of three sheets hidden, tab 1 carries 3, which the currentChanged handler
            // passes to item().
            sheetTabs_->setTabData(tab, i);
            if (sheet == active) sheetTabs_->setCurrentIndex(tab);
        }
    }
    refreshingTabs_ = false;
}

void MainWindow::refreshFormulaBar() {
    auto window = session_.application().activeWindow();
    auto active = window ? window->activeCell() : nullptr;
    // The two false arguments ask for a relative address, B3 instead of $B$3. Without an active
    // cell both fields are cleared.
    nameBox_->setText(active ? qtText(active->address(false, false)) : QString());
    formulaBar_->setText(active ? qtText(active->formula()) : QString());
}

void MainWindow::refreshCalculationStatus() {
    auto& application = session_.application();
    QStringList parts;
    if (application.hasCircularReferences()) parts << "Circular References";
    // Zero adds nothing. One gives "1 formula could not be recalculated", three give "3 formulas
    // could not be recalculated".
    if (int n = application.uncalculatedFormulas())
        parts << QString("%1 formula%2 could not be recalculated").arg(n).arg(n == 1 ? "" : "s");
    calculationStatus_->setText(parts.join("   "));
}

// Settles every workbook before anything is torn down, so a cancel at any of them keeps the
// window, timer and session running. Workbooks settled before the cancel are not rolled back.
void MainWindow::closeEvent(QCloseEvent* event) {
    auto workbooks = session_.application().workbooks();
    for (int i = 1; i <= workbooks->count(); ++i) {
        if (!settleChanges(workbooks->item(i))) {
            event->ignore();
            return;
        }
    }
    // Stopped before the shutdown, so that no later tick runs timers on a session that has ended.
    timer_->stop();
    session_.shutdown();
    event->accept();
}

}  // namespace app
