#pragma once

#include <QMainWindow>
#include <optional>
#include <string>
#include <vector>

#include "app/qt_canvas.h"
#include "platform/excel/fwd.h"
#include "spreadsheet/application.h"

class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;
class QTimer;

namespace app {

class Session;
class BitmapStore;
class CommandBarViews;
class PaneDock;
class PaneWidget;
class SearchOverlay;
class SheetGrid;
class TooltipWindow;

// The workbook window with the pane docked beside it. Every command goes
// through the engine's object model, so the add-in sees the same events as
// with the real application.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Session& session, BitmapStore& bitmaps);
    ~MainWindow() override;

    PaneWidget& pane() { return *pane_; }
    SheetGrid& grid() { return *grid_; }
    QDockWidget& dock() { return *dock_; }
    // The add-in's tooltip windows, shadow first.
    const std::vector<TooltipWindow*>& tooltips() const { return tooltips_; }
    // The add-in's search dialog; null without an add-in.
    SearchOverlay* searchOverlay() { return searchOverlay_; }
    // Opens a workbook file; on failure says so, naming the file and the reason.
    bool openWorkbook(const QString& path);
    // Failures go to standard error instead of a message box.
    void setReportToConsole(bool console) { reportToConsole_ = console; }
    // Brings every widget up to date with the engine.
    void refresh();
    // Delivers the due timer ticks and repaints what they changed.
    void tick();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A menu that opens anywhere in the program dismisses the toolbar's tooltip.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildCentral();
    void buildDock();
    void buildTooltips();
    // Which ui window a widget of the program stands for, and back, for the foreground.
    ui::Window* windowOf(QWidget& widget);
    QWidget* widgetOf(ui::Window& window);
    // The add-in's ribbon tab (version 12) and its command bars and menus (older versions).
    void buildAddinControls();
    void dismissTooltips();
    void newWorkbook();
    void openWithDialog();
    // File > Save or Save As; false when cancelled or failed (which it reports).
    bool save(const excel::WorkbookPtr& wb, spreadsheet::SaveCommand command);
    // The application's Save As dialog; nullopt when the user cancels.
    std::optional<std::string> askSaveAsPath(const QString& suggestedName);
    // Asks whether to keep the changes of an unsaved workbook; false when the user cancels.
    bool settleChanges(const excel::WorkbookPtr& wb);
    void closeActiveWorkbook();
    void fillWindowMenu();
    void refreshSheetTabs();
    void refreshFormulaBar();
    // "Circular References" and the formulas that could not be recalculated.
    void refreshCalculationStatus();
    // What the widgets show, to notice changes that the add-in's timer work made.
    QString stateSignature();
    // What the add-in asked the application for: built-in dialogs and controls, printing.
    void serveHostRequests();
    void printToPdf(const QString& sheetName);
    // A click on a cell of a hyperlink: its place in the workbook, or its web or mail address.
    void followHyperlink(int row, int column);
    void followLocation(const std::string& location);
    void showRefusal(const QString& target, const QString& reason);
    // One sentence that names the file and the reason.
    void showFailure(const QString& action, const QString& file, QString reason);
    // The host's own error: in a message box, or on standard error with reportToConsole.
    void showError(const QString& text);
    // After a command: the posted messages, the host's requests, the widgets.
    void afterCommand();

    Session& session_;
    BitmapStore& bitmaps_;
    // Declared before the widgets, so that it outlives their painting.
    QtTextMeasure textMeasure_;
    SheetGrid* grid_ = nullptr;
    PaneWidget* pane_ = nullptr;
    QDockWidget* dock_ = nullptr;
    PaneDock* paneDock_ = nullptr;
    QTabBar* sheetTabs_ = nullptr;
    QLabel* nameBox_ = nullptr;
    QLineEdit* formulaBar_ = nullptr;
    QLabel* calculationStatus_ = nullptr;
    QLabel* modeIndicator_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QTimer* timer_ = nullptr;
    CommandBarViews* commandBars_ = nullptr;
    std::vector<TooltipWindow*> tooltips_;
    SearchOverlay* searchOverlay_ = nullptr;
    bool refreshingTabs_ = false;
    bool ticking_ = false;
    bool reportToConsole_ = false;
    QString lastState_;
    // The file the Save As dialog chose, for a failure to name it.
    std::optional<QString> lastSavePath_;
};

}  // namespace app
