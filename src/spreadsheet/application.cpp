/*
 * Puts the automation interfaces (Workbooks, Dialogs, Window and Application itself) in front of
 * one shared detail::Engine. The wrapper classes hold a shared pointer to that engine and no book
 * contents of their own, so wrappers made at different times see the same open books, and the
 * engine lives as long as a wrapper still holds it. A call checks its arguments here, then reads
 * or sets engine fields or passes the work to an engine method, and books, sheets and windows come
 * back as handles the engine supplies. Application::create builds the object and installs the xlsx
 * reader and writer; moveMainWindow and setEditing do nothing until createWindows has run.
 */
#include "spreadsheet/application.h"

#include <filesystem>

#include "platform/excel/error.h"
#include "spreadsheet/calc/calculation.h"
#include "spreadsheet/detail/adapters.h"
#include "spreadsheet/detail/engine.h"
#include "spreadsheet/detail/host_windows.h"
#include "spreadsheet/detail/office_model.h"
#include "spreadsheet/detail/sheet_ops.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"

namespace spreadsheet {

using excel::Error;
using excel::ErrorCode;

namespace {

// A live view of the open books: count and item read engine_->books at the time of the call, so an
// index can name another book once the list has changed.
class WorkbooksImpl final : public excel::Workbooks {
public:
    explicit WorkbooksImpl(std::shared_ptr<detail::Engine> engine) : engine_(std::move(engine)) {}

    int count() const override { return int(engine_->books.size()); }
    excel::WorkbookPtr item(int index) const override {
        // Indexes start at 1. With three books open, item(3) reads books[2], while item(0) and
        // item(4) throw.
        if (index < 1 || index > count())
            throw Error(ErrorCode::IndexOutOfRange, "Workbooks(" + std::to_string(index) + ")");
        return engine_->workbookHandle(engine_->books[std::size_t(index - 1)]);
    }
    excel::WorkbookPtr item(std::string_view name) const override {
        // A name that matches no book is an error here, whereas Application::workbook(name) hands
        // the missing book on and its callers get null.
        if (auto book = engine_->findBook(name)) return engine_->workbookHandle(book);
        throw Error(ErrorCode::ItemNotFound, "Workbooks(\"" + std::string(name) + "\")");
    }
    excel::WorkbookPtr add() override { return engine_->workbookHandle(engine_->addBook()); }
    excel::WorkbookPtr open(std::string_view fileName) override {
        // FullName is absolute, so one file opened by two relative paths is one workbook.
        std::error_code error;
        // The error_code overload reports failure without throwing, and the name is then used as
        // given. lexically_normal folds "." and ".." by text alone, so "a/../b.xlsx" and "b.xlsx"
        // give one path, but symbolic links are not resolved.
        auto absolute = std::filesystem::absolute(std::filesystem::path(fileName), error);
        std::string path = error ? std::string(fileName) : absolute.lexically_normal().string();
        return engine_->workbookHandle(engine_->openFile(path));
    }

private:
    std::shared_ptr<detail::Engine> engine_;
};

class DialogImpl final : public excel::Dialog {
public:
    DialogImpl(std::shared_ptr<detail::Engine> engine, int id)
        : engine_(std::move(engine)), id_(id) {}
    // Nothing is drawn and nobody is asked. The id goes to the engine's records and the answer is
    // true, as if the user had confirmed the dialog.
    bool show() override {
        engine_->recordBuiltin(BuiltinRecord::dialog, id_);
        return true;
    }

private:
    std::shared_ptr<detail::Engine> engine_;
    int id_;
};

class DialogsImpl final : public excel::Dialogs {
public:
    explicit DialogsImpl(std::shared_ptr<detail::Engine> engine) : engine_(std::move(engine)) {}
    excel::DialogPtr item(int id) override {
        // Only the range 1 to 2000 is checked, so an id inside it gives a Dialog even if no real
        // dialog has that number. A new object is made per call, which costs nothing as it holds
        // just the engine and the id.
        if (id < 1 || id > 2000)
            throw Error(ErrorCode::IndexOutOfRange, "Dialogs(" + std::to_string(id) + ")");
        return std::make_shared<DialogImpl>(engine_, id);
    }

private:
    std::shared_ptr<detail::Engine> engine_;
};

// Holds its workbook weakly, so a window handle kept by a caller does not keep a closed book's
// model alive. The methods reach the model through book(), which throws once the book is closed.
// Scroll position, selection and active cell belong to the active sheet's model, so they change
// with the active sheet.
class WindowImpl final : public excel::Window {
public:
    WindowImpl(std::shared_ptr<detail::Engine> engine, std::weak_ptr<model::Workbook> book)
        : engine_(std::move(engine)), book_(std::move(book)) {}

    std::string caption() const override { return book()->name; }
    excel::WorkbookPtr workbook() override { return engine_->workbookHandle(book()); }
    excel::SheetPtr activeSheet() override {
        auto b = book();
        return engine_->sheetHandle(b, b->activeSheet);
    }
    // Null stands for "no cells selected": there is no active sheet, it is not a worksheet, or its
    // selection is empty. A closed window throws instead.
    excel::RangePtr selection() override {
        auto b = book();
        auto sheet = b->activeSheet;
        if (!sheet || sheet->kind != model::SheetKind::Worksheet || sheet->selection.empty())
            return nullptr;
        return detail::makeRange(engine_->contextOf(b, sheet), sheet->selection);
    }
    excel::RangePtr activeCell() override {
        auto b = book();
        auto sheet = b->activeSheet;
        if (!sheet || sheet->kind != model::SheetKind::Worksheet) return nullptr;
        // makeRange takes a list of rectangles, so the one cell is wrapped as a list with a single
        // one-cell rectangle.
        return detail::makeRange(engine_->contextOf(b, sheet), {Rect::cell(sheet->activeCell)});
    }
    // The last argument is left unnamed because it has no influence on the result.
    void scrollIntoView(int left, int top, int width, int height, std::optional<bool>) override {
        auto b = book();
        auto sheet = b->activeSheet;
        if (!sheet) return;
        // Recorded as given, before the clamping below: a left of -20 is reported as -20 by
        // lastScrollIntoView, while the cell is looked up at 0. Without an active sheet the call
        // has already returned and the previous record stays.
        engine_->lastScrollIntoView = {left, top, width, height};
        // The rectangle's top left goes to the window's top left; the window
        // has no size here, so without start the same place is taken.
        CellRef at = detail::cellAtPoint(*sheet, std::max(left, 0), std::max(top, 0));
        sheet->scrollRow = at.row;
        sheet->scrollColumn = at.column;
    }
    int scrollRow() const override { return activeSheetModel()->scrollRow; }
    void setScrollRow(int row) override {
        // Checked before the sheet is looked up, so a bad row gives InvalidArgument even for a
        // closed window, and the stored position is never out of range through this setter.
        if (row < 1 || row > maxRows) throw Error(ErrorCode::InvalidArgument, "ScrollRow");
        activeSheetModel()->scrollRow = row;
    }
    int scrollColumn() const override { return activeSheetModel()->scrollColumn; }
    void setScrollColumn(int column) override {
        if (column < 1 || column > maxColumns)
            throw Error(ErrorCode::InvalidArgument, "ScrollColumn");
        activeSheetModel()->scrollColumn = column;
    }
    void activate() override { engine_->activateBook(book()); }

private:
    // Locking the weak pointer is not enough, since something else may still hold the model of a
    // closed book; isOpen settles whether the engine still counts it as open. The returned shared
    // pointer keeps the model alive while the caller works with it.
    std::shared_ptr<model::Workbook> book() const {
        auto b = book_.lock();
        if (!b || !engine_->isOpen(b.get()))
            throw Error(ErrorCode::ObjectDeleted, "the window has been closed");
        return b;
    }
    // Used where a number must be returned or stored, so a missing sheet has to throw; selection
    // and activeCell can answer null instead.
    std::shared_ptr<model::Sheet> activeSheetModel() const {
        auto sheet = book()->activeSheet;
        if (!sheet) throw Error(ErrorCode::NotAvailable, "the window shows no sheet");
        return sheet;
    }

    std::shared_ptr<detail::Engine> engine_;
    std::weak_ptr<model::Workbook> book_;
};

}  // namespace

namespace detail {

// WindowImpl is local to this source, so other code gets a window through this function. The
// caller passes a weak pointer and keeps ownership of the book.
excel::WindowPtr makeWindow(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book) {
    return std::make_shared<WindowImpl>(std::move(engine), std::move(book));
}

excel::DialogsPtr makeDialogs(std::shared_ptr<Engine> engine) {
    return std::make_shared<DialogsImpl>(std::move(engine));
}

}  // namespace detail

Application::Application() : engine_(std::make_shared<detail::Engine>()) {}
Application::~Application() = default;

std::shared_ptr<Application> Application::create() {
    // The constructor is private, so std::make_shared cannot call it and the object is made with
    // new.
    auto app = std::shared_ptr<Application>(new Application());
    // These are defaults. A caller can put its own reader or writer in place afterwards with the
    // same setters.
    app->setWorkbookReader([](std::string_view path) { return xlsx::readWorkbook(path); });
    app->setWorkbookWriter([](const model::Workbook& book, std::string_view path) {
        xlsx::writeWorkbook(book, path);
    });
    return app;
}

std::string Application::version() const { return engine_->version; }
excel::WorkbooksPtr Application::workbooks() { return std::make_shared<WorkbooksImpl>(engine_); }
excel::WorkbookPtr Application::activeWorkbook() {
    return engine_->workbookHandle(engine_->activeBook());
}
excel::SheetPtr Application::activeSheet() {
    auto book = engine_->activeBook();
    // The second argument reads book->activeSheet, so the book must be tested first; with no
    // active book the answer is null.
    return book ? engine_->sheetHandle(book, book->activeSheet) : nullptr;
}
excel::WindowPtr Application::activeWindow() {
    return engine_->windowHandle(engine_->activeBook());
}
bool Application::userControl() const { return engine_->userControl; }
office::CommandBarsPtr Application::commandBars() {
    return engine_->hasCommandBars ? detail::makeCommandBars(engine_) : nullptr;
}
excel::DialogsPtr Application::dialogs() { return detail::makeDialogs(engine_); }
bool Application::screenUpdating() const { return engine_->screenUpdating; }
void Application::setScreenUpdating(bool on) { engine_->setScreenUpdating(on); }
bool Application::displayAlerts() const { return engine_->displayAlerts; }
void Application::setDisplayAlerts(bool on) { engine_->displayAlerts = on; }
// Only false has an effect: it empties the clipboard and so ends a pending cut or copy. True
// neither starts a copy nor changes what is held.
void Application::setCutCopyMode(bool mode) {
    if (!mode) engine_->clipboard = {};
}
int Application::calculation() const {
    return engine_->automaticCalculation ? excel::calculation::automatic
                                         : excel::calculation::manual;
}
void Application::setCalculation(int mode) {
    // The mode is kept as a single bool, so just these two values can be represented; others throw
    // before the flag is touched.
    if (mode != excel::calculation::automatic && mode != excel::calculation::manual)
        throw excel::Error(excel::ErrorCode::InvalidArgument,
                           "Calculation must be automatic (-4105) or manual (-4135)");
    // Setting automatic when it is already on also leads to a calculation, which takes in volatile
    // formulas.
    engine_->automaticCalculation = mode == excel::calculation::automatic;
    // Turning automatic calculation back on calculates what waited.
    if (engine_->automaticCalculation) calculate();
}
// Takes formulas that wait for calculation and volatile ones, book by book, and leaves other
// results as they are.
void Application::calculate() {
    for (const auto& book : engine_->books) engine_->calculation(*book).calculate();
}
// Compiles the formulas of the open books again and marks them all for calculation, whether or not
// their inputs changed.
void Application::calculateFull() {
    for (const auto& book : engine_->books) engine_->calculation(*book).calculateFull();
}
// The address is stored, not a copy. Since handles can keep the engine alive after the Application
// is gone, the clock has to outlast them too.
void Application::setClock(const sys::Clock& clock) { engine_->clock = &clock; }
bool Application::hasCircularReferences() const {
    for (const auto& book : engine_->books)
        if (book->calculation && book->calculation->hasCircularReferences()) return true;
    return false;
}
int Application::uncalculatedFormulas() const {
    int count = 0;
    for (const auto& book : engine_->books)
        if (book->calculation) count += book->calculation->uncalculatedCount();
    return count;
}
bool Application::showWindowsInTaskbar() const { return engine_->showWindowsInTaskbar; }
void Application::setShowWindowsInTaskbar(bool on) { engine_->showWindowsInTaskbar = on; }
void Application::connectEvents(excel::AppEvents* sink) { engine_->connect(sink); }
void Application::disconnectEvents(excel::AppEvents* sink) { engine_->disconnect(sink); }

void Application::setVersion(std::string version) {
    // Stored first, so that the arrangement that follows sees the new version.
    engine_->version = std::move(version);
    engine_->arrangeWindows();
}

void Application::createWindows(ui::WindowSystem& windows, ui::Rect mainRect) {
    // The engine owns the host windows. Assigning here destroys an earlier set, and pointers
    // obtained from mainWindow would then dangle, hence a single call.
    engine_->hostWindows = std::make_unique<detail::HostWindows>(windows, mainRect);
    engine_->arrangeWindows();
}
ui::Window* Application::mainWindow() const {
    return engine_->hostWindows ? &engine_->hostWindows->main() : nullptr;
}
// The main window takes its new rectangle first, and the windows are then arranged again.
void Application::moveMainWindow(ui::Rect mainRect) {
    if (!engine_->hostWindows) return;
    engine_->hostWindows->moveMain(mainRect);
    engine_->arrangeWindows();
}
void Application::setEditing(bool editing) {
    if (engine_->hostWindows) engine_->hostWindows->setEditing(editing);
}
office::CTPFactoryPtr Application::taskPaneFactory() {
    return detail::makeTaskPaneFactory(engine_);
}
bool Application::dockTaskPaneByUser(int position) {
    auto& panes = engine_->office().taskPanes;
    // The order of the tests matters: front() may not be used on an empty list. Both tests come
    // before the move, so a refusal leaves the pane where it was.
    if (panes.empty() || !detail::dockAllowed(*panes.front(), position)) return false;
    detail::moveTaskPane(engine_, panes.front(), position);
    return true;
}
void Application::setUserControl(bool userControl) { engine_->userControl = userControl; }
void Application::setHasCommandBars(bool has) { engine_->hasCommandBars = has; }
void Application::setUserName(std::string name) { engine_->userName = std::move(name); }
const std::string& Application::userName() const { return engine_->userName; }
void Application::setPopupMenuHost(PopupMenuHost host) { engine_->popupMenuHost = std::move(host); }
const PopupMenuHost& Application::popupMenuHost() const { return engine_->popupMenuHost; }

void Application::setPasswordPrompt(PasswordPrompt prompt) {
    engine_->passwordPrompt = std::move(prompt);
}
void Application::setAlertPrompt(AlertPrompt prompt) { engine_->alertPrompt = std::move(prompt); }
void Application::setBuiltinListener(BuiltinListener listener) {
    engine_->builtinListener = std::move(listener);
}

void Application::setPrintListener(PrintListener listener) {
    engine_->printListener = std::move(listener);
}
void Application::setSaveAsPrompt(SaveAsPrompt prompt) {
    engine_->saveAsPrompt = std::move(prompt);
}
void Application::setWorkbookReader(WorkbookReader reader) { engine_->reader = std::move(reader); }
void Application::setWorkbookWriter(WorkbookWriter writer) { engine_->writer = std::move(writer); }

// This and the next three return references to the engine's own lists. They grow as the add-in
// works and are emptied by clearRecords, so copy what must be kept.
const std::vector<int>& Application::executedControls() const { return engine_->executedControls; }
const std::vector<int>& Application::shownDialogs() const { return engine_->shownDialogs; }
const std::vector<std::string>& Application::printedSheets() const {
    return engine_->printedSheets;
}
const std::vector<std::string>& Application::passwordPrompts() const {
    return engine_->passwordPrompts;
}
std::optional<std::array<int, 4>> Application::lastScrollIntoView() const {
    return engine_->lastScrollIntoView;
}
void Application::clearRecords() {
    engine_->executedControls.clear();
    engine_->shownDialogs.clear();
    engine_->printedSheets.clear();
    engine_->passwordPrompts.clear();
    // Resetting brings back "never called", which a caller can tell apart from a rectangle of
    // zeros.
    engine_->lastScrollIntoView.reset();
}

bool Application::saveFromUser(const excel::WorkbookPtr& wb, SaveCommand command) {
    // The cast gives null both for a null handle and for a workbook of another implementation, so
    // either one throws InvalidArgument before anything is saved.
    auto* own = dynamic_cast<Workbook*>(wb.get());
    if (!own)
        throw excel::Error(excel::ErrorCode::InvalidArgument, "not a workbook of this application");
    return engine_->saveBookFromUser(own->lockModel(), command == SaveCommand::saveAs);
}

std::shared_ptr<Workbook> Application::addWorkbook() {
    return engine_->workbookHandle(engine_->addBook());
}

// The model is already in memory, so the file is not read here; fullName is handed to the engine
// along with it.
std::shared_ptr<Workbook> Application::openWorkbook(std::shared_ptr<model::Workbook> book,
                                                    std::string fullName) {
    return engine_->workbookHandle(engine_->openBook(std::move(book), std::move(fullName)));
}

std::shared_ptr<Workbook> Application::workbook(std::string_view name) {
    return engine_->workbookHandle(engine_->findBook(name));
}

// Uses the numbering of Workbooks::item, starting at 1, but answers null instead of throwing when
// the index is out of range.
std::shared_ptr<Workbook> Application::workbook(int index) {
    if (index < 1 || index > int(engine_->books.size())) return nullptr;
    return engine_->workbookHandle(engine_->books[std::size_t(index - 1)]);
}

}  // namespace spreadsheet
