#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/excel/application.h"
#include "platform/office/task_pane.h"
#include "platform/sys/picture.h"
#include "platform/ui/geometry.h"
#include "spreadsheet/custom_ui.h"
#include "spreadsheet/model.h"

namespace sys {
class Clock;
}
namespace ui {
class Window;
class WindowSystem;
}  // namespace ui

namespace spreadsheet {

namespace detail {
class Engine;
}
class Workbook;
class Worksheet;
class ChartSheet;

// Answers the application's password prompt (for example "Unprotect Sheet");
// nullopt when the user cancels.
using PasswordPrompt = std::function<std::optional<std::string>(std::string_view title)>;
// Answers the application's own warning before something is lost (deleting a
// sheet that holds data); true goes ahead.
using AlertPrompt = std::function<bool(std::string_view text)>;
// Told of every sheet printed, as it is printed.
using PrintListener = std::function<void(std::string_view book, std::string_view sheet)>;
// Told of every built-in control executed and built-in dialog shown, as it happens.
enum class BuiltinRecord { control, dialog };
using BuiltinListener = std::function<void(BuiltinRecord kind, int id)>;
// Answers the application's Save As dialog with the path to save to; nullopt
// when the user cancels. It is given the workbook's full name (its name when
// it was never saved).
using SaveAsPrompt = std::function<std::optional<std::string>(std::string_view suggestedName)>;
// A popup command bar as the host shows it: every control of the bar in
// order, hidden ones too, with what the menu draws.
struct PopupMenu {
    struct Item {
        std::string caption;
        bool visible = true;
        bool beginGroup = false;
        int faceId = 0;
        sys::PicturePtr picture;
        sys::PicturePtr mask;
    };
    std::string barName;
    // The screen point of its top left corner; at the mouse when absent.
    std::optional<int> x, y;
    std::vector<Item> items;
};
// Shows a popup menu until the user chooses an item (its index in items) or
// closes it (nullopt).
using PopupMenuHost = std::function<std::optional<std::size_t>(const PopupMenu& menu)>;
// Which File command the user chose.
enum class SaveCommand { save, saveAs };
// Reads a workbook file into a model; throws excel::Error(CannotOpen) when it
// cannot. The file-format work installs one.
using WorkbookReader = std::function<std::shared_ptr<model::Workbook>(std::string_view path)>;
// Writes a model to a file; throws excel::Error(CannotSave) when it cannot.
using WorkbookWriter = std::function<void(const model::Workbook&, std::string_view path)>;

// The in-memory spreadsheet application. Everything a test or the scenario
// runner needs to build content and to watch what the add-in did is here and
// on Workbook and Worksheet; the add-in sees only excel::Application.
class Application final : public excel::Application {
public:
    // The most workbooks open at once. The real application is bounded by its
    // memory and system resources; this is the engine's fixed stand-in, so
    // that Workbooks.Add, Workbooks.Open and a sheet copied to a new workbook
    // fail beyond it with excel::Error(OutOfResources), changing nothing.
    static constexpr std::size_t maxOpenWorkbooks = 1000;

    static std::shared_ptr<Application> create();
    ~Application() override;

    // excel::Application.
    std::string version() const override;
    excel::WorkbooksPtr workbooks() override;
    excel::WorkbookPtr activeWorkbook() override;
    excel::SheetPtr activeSheet() override;
    excel::WindowPtr activeWindow() override;
    bool userControl() const override;
    office::CommandBarsPtr commandBars() override;
    excel::DialogsPtr dialogs() override;
    bool screenUpdating() const override;
    void setScreenUpdating(bool on) override;
    bool displayAlerts() const override;
    void setDisplayAlerts(bool on) override;
    void setCutCopyMode(bool mode) override;
    int calculation() const override;
    void setCalculation(int mode) override;
    void calculate() override;
    void calculateFull() override;
    bool showWindowsInTaskbar() const override;
    void setShowWindowsInTaskbar(bool on) override;
    void connectEvents(excel::AppEvents* sink) override;
    void disconnectEvents(excel::AppEvents* sink) override;

    // "12.0" unless set ("11.0", "9.0").
    void setVersion(std::string version);
    void setUserControl(bool userControl);
    // Without command bars, commandBars() returns null (true by default).
    void setHasCommandBars(bool has);
    // The name new comments get as their author ("User" by default).
    void setUserName(std::string name);
    const std::string& userName() const;
    void setPasswordPrompt(PasswordPrompt prompt);
    // Without one, a popup closes at once without a choice.
    void setPopupMenuHost(PopupMenuHost host);
    const PopupMenuHost& popupMenuHost() const;
    // Without one, the application goes ahead without asking.
    void setAlertPrompt(AlertPrompt prompt);
    void setPrintListener(PrintListener listener);
    void setBuiltinListener(BuiltinListener listener);
    void setSaveAsPrompt(SaveAsPrompt prompt);
    void setWorkbookReader(WorkbookReader reader);
    void setWorkbookWriter(WorkbookWriter writer);
    // The clock NOW and TODAY read (the system's by default); the caller
    // keeps it alive.
    void setClock(const sys::Clock& clock);
    // A calculation of an open workbook met a circular reference that is
    // still there.
    bool hasCircularReferences() const;
    // Formulas of open workbooks that could not be recalculated (functions
    // the engine does not know) and keep the values their files stored.
    int uncalculatedFormulas() const;

    // What the add-in asked the application to do, in order.
    const std::vector<int>& executedControls() const;         // built-in control Ids
    const std::vector<int>& shownDialogs() const;             // dialog numbers
    const std::vector<std::string>& printedSheets() const;    // "Book1!Sheet1"
    const std::vector<std::string>& passwordPrompts() const;  // prompt titles
    // The last ActiveWindow.ScrollIntoView: left, top, width, height.
    std::optional<std::array<int, 4>> lastScrollIntoView() const;
    // Clears the records above.
    void clearRecords();

    // File > Save and File > Save As as the user gives them: Save As, and Save
    // of a workbook never saved, raise one WorkbookBeforeSave with SaveAsUI
    // and then ask the Save As prompt for the path. False when a handler or
    // the user cancelled (nothing written); throws excel::Error when the
    // file cannot be written.
    bool saveFromUser(const excel::WorkbookPtr& wb, SaveCommand command);

    // Builds a new workbook as Workbooks::add does (with its events).
    std::shared_ptr<Workbook> addWorkbook();
    // Opens a model as Workbooks::open does (WorkbookOpen, WindowActivate);
    // fullName is the path it came from.
    std::shared_ptr<Workbook> openWorkbook(std::shared_ptr<model::Workbook> book,
                                           std::string fullName);
    // Null when no open workbook has that name (case-insensitive).
    std::shared_ptr<Workbook> workbook(std::string_view name);
    std::shared_ptr<Workbook> workbook(int index);

    // The application's windows in the host's window system: the main window
    // "XLMAIN" at mainRect (screen coordinates) with its dock areas, docked
    // command bars, task panes and desk. Called once, before the add-in connects.
    void createWindows(ui::WindowSystem& windows, ui::Rect mainRect);
    // Null before createWindows.
    ui::Window* mainWindow() const;
    // The user moved or resized the main window.
    void moveMainWindow(ui::Rect mainRect);
    // Cell-edit mode: the desk holds the cell editor window while it is on.
    void setEditing(bool editing);
    // The factory of custom task panes that the application offers add-ins.
    office::CTPFactoryPtr taskPaneFactory();
    // The user drags the first task pane to a dock position; false, and
    // nothing moves, when there is none or its restriction forbids it.
    bool dockTaskPaneByUser(int position);
    // The add-in's ribbon: the tabs built from its custom-UI XML (throws
    // excel::Error when the XML is not valid, keeping the tabs there were),
    // and what runs the callbacks their buttons name.
    void loadCustomUI(std::string_view xml, RibbonCallbackHost callbacks);
    const std::vector<RibbonTab>& ribbonTabs() const;
    // The user presses the ribbon button with this id: its onAction callback
    // runs. Throws excel::Error(ItemNotFound) when no button has the id, and
    // NotAvailable when the add-in has no callback of that name.
    void pressRibbonButton(std::string_view id);

    // The bars and controls the application keeps between runs, as its own
    // toolbar file in the user's data folder: every bar that is not
    // temporary, and the controls that are not temporary on them and on the
    // built-in bars. Reading a missing file keeps the built-in bars alone;
    // a malformed one throws excel::Error(CannotOpen) naming the file, the
    // line and the fault, and changes nothing. Writing replaces the file
    // atomically and throws excel::Error(CannotSave) when it cannot.
    static std::string toolbarFilePath(std::string_view dataHome);
    void readToolbarFile(const std::string& path);
    void writeToolbarFile(const std::string& path) const;

    detail::Engine& engine() { return *engine_; }

private:
    Application();
    std::shared_ptr<detail::Engine> engine_;
};

}  // namespace spreadsheet
