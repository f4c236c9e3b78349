#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/excel/events.h"
#include "platform/excel/fwd.h"
#include "spreadsheet/application.h"
#include "spreadsheet/custom_ui.h"
#include "spreadsheet/detail/password_cache.h"
#include "spreadsheet/detail/sheet_core.h"
#include "spreadsheet/model.h"

namespace sys {
class Clock;
}
namespace spreadsheet::calc {
class Calculation;
}

namespace spreadsheet::detail {

class OfficeModel;
class HostWindows;

// What Range::copy left on the clipboard.
struct Clipboard {
    bool active = false;
    std::weak_ptr<model::Workbook> book;
    std::weak_ptr<model::Sheet> sheet;
    std::vector<Rect> areas;
};

// The application's state and its rules: the open workbooks, the window
// order, activation and the events, handle identity. Adapters hold a shared
// pointer to it; it holds handles only weakly.
class Engine : public std::enable_shared_from_this<Engine> {
public:
    Engine();
    ~Engine();

    std::string version = "12.0";
    bool userControl = true;
    // Set through setScreenUpdating.
    bool screenUpdating = true;
    bool displayAlerts = true;
    bool showWindowsInTaskbar = true;
    bool hasCommandBars = true;
    // Application.Calculation: automatic, or manual until calculate().
    bool automaticCalculation = true;
    // The local clock of NOW and TODAY; the system's when null.
    const sys::Clock* clock = nullptr;
    std::string userName = "User";
    PasswordPrompt passwordPrompt;
    PopupMenuHost popupMenuHost;
    AlertPrompt alertPrompt;
    PrintListener printListener;
    BuiltinListener builtinListener;
    SaveAsPrompt saveAsPrompt;
    WorkbookReader reader;
    WorkbookWriter writer;
    // The add-in's ribbon tabs and the callbacks their buttons name.
    std::vector<RibbonTab> ribbonTabs;
    RibbonCallbackHost ribbonCallbacks;

    std::vector<int> executedControls;
    std::vector<int> shownDialogs;
    std::vector<std::string> printedSheets;
    std::vector<std::string> passwordPrompts;
    std::optional<std::array<int, 4>> lastScrollIntoView;
    Clipboard clipboard;
    // While screen updating is off (one long operation), one password hashes once.
    PasswordCache passwords;

    // Workbooks order.
    std::vector<std::shared_ptr<model::Workbook>> books;
    // Most recently active first; the front is the active workbook.
    std::vector<model::Workbook*> windowOrder;
    int nextBookNumber = 1;

    OfficeModel& office();
    // The application's windows; null until a host gives it a window system.
    std::unique_ptr<HostWindows> hostWindows;
    // Lays the windows out again after a change of bars, task panes or the main window.
    void arrangeWindows();

    // The workbook's calculation, made on first use.
    calc::Calculation& calculation(model::Workbook& book);
    // Cells set through the object model: what depends on them recalculates
    // (in automatic mode).
    void cellsChanged(model::Workbook& book, const model::Sheet& sheet,
                      const std::vector<Rect>& areas);
    // Sheets or names of the workbook changed.
    void structureChanged(model::Workbook& book);
    void setScreenUpdating(bool on);

    // Handles: the same live object always gives the same handle.
    std::shared_ptr<Workbook> workbookHandle(const std::shared_ptr<model::Workbook>& book);
    excel::SheetPtr sheetHandle(const std::shared_ptr<model::Workbook>& book,
                                const std::shared_ptr<model::Sheet>& sheet);
    std::shared_ptr<Worksheet> worksheetHandle(const std::shared_ptr<model::Workbook>& book,
                                               const std::shared_ptr<model::Sheet>& sheet);
    excel::WindowPtr windowHandle(const std::shared_ptr<model::Workbook>& book);
    SheetContext contextOf(const std::shared_ptr<model::Workbook>& book,
                           const std::shared_ptr<model::Sheet>& sheet);

    std::shared_ptr<model::Workbook> activeBook() const;
    bool isOpen(const model::Workbook* book) const;
    std::shared_ptr<model::Workbook> findBook(std::string_view name) const;
    // The model behind a sheet handle of this engine; throws
    // excel::Error(InvalidArgument) for any other handle.
    SheetRef sheetOf(const excel::SheetPtr& sheet) const;

    // A new workbook Book<n> with three worksheets, not yet open.
    std::shared_ptr<model::Workbook> createBook();
    // Throws excel::Error(OutOfResources) when no further workbook can be opened.
    void checkRoomForBook() const;
    // Workbooks::add: opens a new workbook and activates it with its events.
    std::shared_ptr<model::Workbook> addBook();
    // Workbooks::open of a model read from fullName.
    std::shared_ptr<model::Workbook> openBook(std::shared_ptr<model::Workbook> book,
                                              std::string fullName);
    std::shared_ptr<model::Workbook> openFile(std::string_view path);
    void closeBook(const std::shared_ptr<model::Workbook>& book);
    void activateBook(const std::shared_ptr<model::Workbook>& book);
    // Workbook::save and saveAs; saveAsUI as the event reports it.
    void saveBook(const std::shared_ptr<model::Workbook>& book, std::optional<std::string> path);
    // Application::saveFromUser.
    bool saveBookFromUser(const std::shared_ptr<model::Workbook>& book, bool saveAs);

    // A sheet with a default name when name is empty; not yet in the workbook.
    std::shared_ptr<model::Sheet> createSheet(model::Workbook& book, model::SheetKind kind,
                                              std::string_view name = {});
    // Sheets::add: inserts count sheets, one by one at the same place, and
    // activates the last one inserted (SheetActivate), which it returns.
    std::shared_ptr<model::Sheet> addSheet(const std::shared_ptr<model::Workbook>& book,
                                           model::SheetKind kind,
                                           std::optional<excel::SheetPtr> before,
                                           std::optional<excel::SheetPtr> after, int count = 1);
    void activateSheet(const std::shared_ptr<model::Workbook>& book,
                       const std::shared_ptr<model::Sheet>& sheet);
    // Throws when the sheet may not be deleted (structure protection, the
    // last visible sheet).
    void checkDeletable(const model::Workbook& book, const model::Sheet& sheet) const;
    void deleteSheet(const std::shared_ptr<model::Workbook>& book,
                     const std::shared_ptr<model::Sheet>& sheet);
    // Sheet::printOut: records the sheet and tells the host.
    void printSheet(const model::Workbook& book, std::string_view sheetName);
    // A built-in control executed or dialog shown: recorded, and the host told.
    void recordBuiltin(BuiltinRecord kind, int id);
    void setSheetVisible(const std::shared_ptr<model::Workbook>& book,
                         const std::shared_ptr<model::Sheet>& sheet, int visible);
    void renameSheet(model::Workbook& book, model::Sheet& sheet, std::string_view name);
    void moveOrCopySheet(const std::shared_ptr<model::Workbook>& book,
                         const std::shared_ptr<model::Sheet>& sheet, bool copy,
                         std::optional<excel::SheetPtr> before,
                         std::optional<excel::SheetPtr> after);
    // Throws when the name is invalid or taken by another sheet of book.
    void checkSheetName(const model::Workbook& book, std::string_view name,
                        const model::Sheet* except) const;
    // Asks the host's password prompt; nullopt when there is none or it was
    // cancelled.
    std::optional<std::string> askPassword(std::string_view title);
    // Asks the host's warning before something is lost (only while alerts
    // are on); true goes ahead.
    bool confirm(std::string_view text);

    void connect(excel::AppEvents* sink);
    void disconnect(excel::AppEvents* sink);
    template <class F>
    void raise(F&& f) {
        auto sinks = sinks_;  // a handler may connect or disconnect
        for (excel::AppEvents* sink : sinks) {
            if (std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end()) f(*sink);
        }
    }

private:
    // Puts a new or opened workbook in front: deactivates the old one, raises
    // `event` (NewWorkbook or WorkbookOpen), then the activation.
    void admitBook(const std::shared_ptr<model::Workbook>& book,
                   void (excel::AppEvents::*event)(excel::WorkbookPtr));
    void raiseActivation(const std::shared_ptr<model::Workbook>& old,
                         const std::shared_ptr<model::Workbook>& book);
    std::shared_ptr<model::Workbook> shared(const model::Workbook* book) const;
    // WorkbookBeforeSave; false when a handler cancelled.
    bool raiseBeforeSave(const std::shared_ptr<model::Workbook>& book, bool saveAsUI);
    // Writes the workbook to its file, or to path and renames it.
    void writeBook(model::Workbook& book, const std::optional<std::string>& path);
    // Drops the handles of a closed workbook from the caches.
    void forget(const model::Workbook& book);

    std::vector<excel::AppEvents*> sinks_;
    // A workbook being closed stays readable during its WorkbookDeactivate.
    const model::Workbook* closing_ = nullptr;
    std::unique_ptr<OfficeModel> office_;
    struct SheetHandle {
        std::weak_ptr<excel::Sheet> handle;
        std::weak_ptr<model::Sheet> sheet;
    };
    struct BookHandle {
        std::weak_ptr<Workbook> handle;
        std::weak_ptr<model::Workbook> book;
    };
    struct WindowHandle {
        std::weak_ptr<excel::Window> handle;
        std::weak_ptr<model::Workbook> book;
    };
    std::unordered_map<const model::Workbook*, BookHandle> bookHandles_;
    std::unordered_map<const model::Sheet*, SheetHandle> sheetHandles_;
    std::unordered_map<const model::Workbook*, WindowHandle> windowHandles_;
};

// "Sheet<n>" (prefix and the first free n from start) among the code names.
std::string uniqueCodeName(const model::Workbook& book, std::string_view prefix, int start);
// The sheet of a workbook with this name (case-insensitive); null when none.
std::shared_ptr<model::Sheet> findSheet(const model::Workbook& book, std::string_view name);
// The 1-based position in the workbook's tab order; 0 when absent.
int sheetIndex(const model::Workbook& book, const model::Sheet& sheet);
// The number of visible sheets.
int visibleSheetCount(const model::Workbook& book);

}  // namespace spreadsheet::detail
