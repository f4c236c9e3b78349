/*
 * Holds the open workbooks and carries out what changes them: creating, opening, saving,
 * activating and closing workbooks, and adding, moving, hiding and deleting sheets. `books` owns
 * the open workbooks, while `windowOrder` lists them with the active one first. Operations
 * generally check their preconditions, change the model, and then tell the connected sinks through
 * handles. Handles are the object-model faces of workbooks, sheets and windows; they are cached by
 * model address and dropped when the model goes.
 */
#include "spreadsheet/detail/engine.h"

#include <algorithm>
#include <filesystem>

#include "platform/excel/error.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"
#include "spreadsheet/application.h"
#include "spreadsheet/detail/adapters.h"
#include "spreadsheet/detail/host_windows.h"
#include "spreadsheet/detail/office_model.h"
#include "spreadsheet/detail/sheet_clone.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace spreadsheet::detail {

using excel::Error;
using excel::ErrorCode;

// Names match under `equalsFolded`, so callers must not expect an exact comparison; null means no
// such sheet.
std::shared_ptr<model::Sheet> findSheet(const model::Workbook& book, std::string_view name) {
    for (const auto& sheet : book.sheets)
        if (equalsFolded(sheet->name, name)) return sheet;
    return nullptr;
}

// The result counts from 1, with 0 for a sheet that is not in the workbook. Callers subtract 1 to
// get a position in `sheets`.
int sheetIndex(const model::Workbook& book, const model::Sheet& sheet) {
    for (std::size_t i = 0; i < book.sheets.size(); ++i)
        if (book.sheets[i].get() == &sheet) return int(i) + 1;
    return 0;
}

int visibleSheetCount(const model::Workbook& book) {
    return int(std::count_if(book.sheets.begin(), book.sheets.end(), [](const auto& s) {
        return s->visible == excel::visibility::visible;
    }));
}

namespace {

// The nearest visible sheet after position `from` (0-based), else before it.
std::shared_ptr<model::Sheet> nearestVisible(const model::Workbook& book, std::size_t from,
                                             const model::Sheet* except) {
    // `from` itself is tried first. After a deletion that position already holds the sheet that
    // followed the deleted one.
    for (std::size_t i = from; i < book.sheets.size(); ++i) {
        const auto& s = book.sheets[i];
        if (s.get() != except && s->visible == excel::visibility::visible) return s;
    }
    // `from` may equal the sheet count, as when the last sheet has gone; the backward search then
    // starts at the last remaining one.
    for (std::size_t i = std::min(from, book.sheets.size()); i-- > 0;) {
        const auto& s = book.sheets[i];
        if (s.get() != except && s->visible == excel::visibility::visible) return s;
    }
    return nullptr;
}

// The name a copy takes where its own is taken: "Data" becomes "Data (2)",
// and a copy of "Data (2)" becomes "Data (3)", within 31 characters.
std::string copyName(const model::Workbook& book, std::string_view name) {
    // The suffix is cut only if there are digits alone between the brackets. For "Data (2)" the
    // bracket starts at 4 and the digits are the one character at 6; "Data ()" is too short to
    // qualify and stays whole.
    std::string_view base = name;
    if (auto open = base.rfind(" (");
        open != std::string_view::npos && base.ends_with(")") && base.size() > open + 3) {
        auto digits = base.substr(open + 2, base.size() - open - 3);
        if (digits.find_first_not_of("0123456789") == std::string_view::npos)
            base = base.substr(0, open);
    }
    // Counting starts at 2 whatever number was cut off, so the lowest free number wins. The suffix
    // " (2)" takes 4 characters and leaves 27 for the base, and a longer number shortens the base
    // further.
    for (int n = 2;; ++n) {
        std::string suffix = " (" + std::to_string(n) + ")";
        std::string candidate = std::string(firstCharacters(base, 31 - suffix.size())) + suffix;
        if (!findSheet(book, candidate)) return candidate;
    }
}

}  // namespace

Engine::Engine() : office_(std::make_unique<OfficeModel>()) {
    office_->onChange = [this] { arrangeWindows(); };
}
Engine::~Engine() = default;

OfficeModel& Engine::office() { return *office_; }

// Without host windows this does nothing. The flag tells them whether command bars are shown:
// false for a version that starts with 12, true for any other.
void Engine::arrangeWindows() {
    // The ribbon of version 12 takes the command bars' place.
    if (hostWindows) hostWindows->arrange(*office_, sys::parseLeadingInt(version) != 12);
}

// The `passwords` span begins when updating goes off and ends when it comes back on. The calls are
// made even if the setting does not change.
void Engine::setScreenUpdating(bool on) {
    screenUpdating = on;
    if (on)
        passwords.end();
    else
        passwords.begin();
}

// Turns a raw pointer, such as one from `windowOrder`, back into an owning one. The pointer is
// only compared, never dereferenced, and null comes back for a workbook no longer open.
std::shared_ptr<model::Workbook> Engine::shared(const model::Workbook* book) const {
    for (const auto& b : books)
        if (b.get() == book) return b;
    return nullptr;
}

// Gives the same handle for a workbook as long as somebody holds it; the cache itself keeps only
// weak references and makes a new handle once the old one has died.
std::shared_ptr<Workbook> Engine::workbookHandle(const std::shared_ptr<model::Workbook>& book) {
    if (!book) return nullptr;
    auto& entry = bookHandles_[book.get()];
    // The key is an address, which a later workbook may get again after the first is freed.
    // Comparing the stored workbook as well keeps an old handle from being given out for a new
    // model.
    if (auto handle = entry.handle.lock(); handle && entry.book.lock() == book) return handle;
    auto handle = std::make_shared<Workbook>(shared_from_this(), book);
    entry = {handle, book};
    return handle;
}

SheetContext Engine::contextOf(const std::shared_ptr<model::Workbook>& book,
                               const std::shared_ptr<model::Sheet>& sheet) {
    return SheetContext{shared_from_this(), book, sheet};
}

// Cached in the same way as workbook handles. The sheet's kind picks the class: Worksheet for a
// worksheet, ChartSheet for anything else.
excel::SheetPtr Engine::sheetHandle(const std::shared_ptr<model::Workbook>& book,
                                    const std::shared_ptr<model::Sheet>& sheet) {
    if (!book || !sheet) return nullptr;
    auto& entry = sheetHandles_[sheet.get()];
    if (auto handle = entry.handle.lock(); handle && entry.sheet.lock() == sheet) return handle;
    excel::SheetPtr handle;
    if (sheet->kind == model::SheetKind::Worksheet)
        handle = std::make_shared<Worksheet>(contextOf(book, sheet));
    else
        handle = std::make_shared<ChartSheet>(contextOf(book, sheet));
    entry = {handle, sheet};
    return handle;
}

// Null for a chart sheet as well as for a missing workbook or sheet, so callers must test the
// result.
std::shared_ptr<Worksheet> Engine::worksheetHandle(const std::shared_ptr<model::Workbook>& book,
                                                   const std::shared_ptr<model::Sheet>& sheet) {
    return std::dynamic_pointer_cast<Worksheet>(sheetHandle(book, sheet));
}

excel::WindowPtr Engine::windowHandle(const std::shared_ptr<model::Workbook>& book) {
    if (!book) return nullptr;
    auto& entry = windowHandles_[book.get()];
    if (auto handle = entry.handle.lock(); handle && entry.book.lock() == book) return handle;
    auto handle = makeWindow(shared_from_this(), book);
    entry = {handle, book};
    return handle;
}

// The front of `windowOrder` is by definition the active workbook, so code that reorders the list
// also changes what is active.
std::shared_ptr<model::Workbook> Engine::activeBook() const {
    return windowOrder.empty() ? nullptr : shared(windowOrder.front());
}

// A workbook being closed has left `books` before its deactivation event, but still counts as open
// while sinks handle that event.
bool Engine::isOpen(const model::Workbook* book) const {
    return book && (book == closing_ || shared(book) != nullptr);
}

std::shared_ptr<model::Workbook> Engine::findBook(std::string_view name) const {
    for (const auto& b : books)
        if (equalsFolded(b->name, name)) return b;
    return nullptr;
}

// Accepts only handles of the two classes made by `sheetHandle`; null or another implementation of
// the interface throws.
SheetRef Engine::sheetOf(const excel::SheetPtr& sheet) const {
    if (auto ws = std::dynamic_pointer_cast<Worksheet>(sheet)) return ws->context().lock();
    if (auto cs = std::dynamic_pointer_cast<ChartSheet>(sheet)) return cs->context().lock();
    throw Error(ErrorCode::InvalidArgument, "not a sheet of this application");
}

// A start below 1 counts as 1. With prefix "Sheet" and start 4, a workbook that already uses
// Sheet4 as a code name gets Sheet5. Only sheets already in the workbook's list are compared.
std::string uniqueCodeName(const model::Workbook& book, std::string_view prefix, int start) {
    for (int n = std::max(start, 1);; ++n) {
        std::string candidate = std::string(prefix) + std::to_string(n);
        bool taken = std::any_of(book.sheets.begin(), book.sheets.end(), [&](const auto& s) {
            return equalsFolded(s->codeName, candidate);
        });
        if (!taken) return candidate;
    }
}

// Builds a sheet that shares the workbook's string pool but does not put it into `sheets`; the
// caller inserts it. The caller must do so before creating the next one, or the checks for taken
// names will miss it.
std::shared_ptr<model::Sheet> Engine::createSheet(model::Workbook& book, model::SheetKind kind,
                                                  std::string_view name) {
    auto sheet = std::make_shared<model::Sheet>(book.strings);
    sheet->id = book.nextSheetId++;
    sheet->kind = kind;
    const bool chart = kind == model::SheetKind::Chart;
    const std::string prefix = chart ? "Chart" : "Sheet";
    int& counter = chart ? book.nextChartNumber : book.nextSheetNumber;
    int number = counter;
    if (name.empty()) {
        for (;; ++number) {
            std::string candidate = prefix + std::to_string(number);
            if (!findSheet(book, candidate)) {
                sheet->name = candidate;
                break;
            }
        }
        // The counter moves past the number used, so a deleted sheet's number is not handed out
        // again. With the counter at 4 and a sheet already called Sheet4, the new one is Sheet5
        // and the counter becomes 6.
        counter = number + 1;
    } else {
        checkSheetName(book, name, nullptr);
        sheet->name = std::string(name);
    }
    // A sheet with a given name leaves the counter alone, yet its code name is still numbered from
    // there.
    sheet->codeName = uniqueCodeName(book, prefix, number);
    return sheet;
}

// Throws if the name breaks the naming rules, is reserved or is taken. `except` is the sheet being
// renamed, so that "data" can become "Data" without clashing with itself.
void Engine::checkSheetName(const model::Workbook& book, std::string_view name,
                            const model::Sheet* except) const {
    std::string problem = sheetNameProblem(name);
    if (problem.empty() && equalsFolded(name, "History")) problem = "History is a reserved name";
    if (!problem.empty())
        throw Error(ErrorCode::InvalidSheetName, problem + ": \"" + std::string(name) + "\"");
    for (const auto& sheet : book.sheets) {
        if (sheet.get() != except && equalsFolded(sheet->name, name))
            throw Error(ErrorCode::DuplicateSheetName, std::string(name));
    }
}

// The new workbook is not yet open: `admitBook` has to register it.
std::shared_ptr<model::Workbook> Engine::createBook() {
    auto book = std::make_shared<model::Workbook>();
    book->name = "Book" + std::to_string(nextBookNumber++);
    // A full name equal to the plain name marks a workbook that has no file yet; both save methods
    // test for this.
    book->fullName = book->name;
    if (sys::parseLeadingInt(version) < 12) book->rowCount = 65536;
    for (int i = 0; i < 3; ++i)
        book->sheets.push_back(createSheet(*book, model::SheetKind::Worksheet));
    book->activeSheet = book->sheets.front();
    book->saved = true;
    return book;
}

// Either workbook may be null, which leaves out its half. `admitBook` and `closeBook` use that to
// raise the deactivation themselves.
void Engine::raiseActivation(const std::shared_ptr<model::Workbook>& old,
                             const std::shared_ptr<model::Workbook>& book) {
    if (old) {
        auto oldHandle = workbookHandle(old);
        raise([&](excel::AppEvents& sink) { sink.workbookDeactivate(oldHandle); });
    }
    if (book) {
        auto handle = workbookHandle(book);
        auto window = windowHandle(book);
        raise([&](excel::AppEvents& sink) { sink.windowActivate(handle, window); });
    }
}

// Called before a workbook is built or read, so that a full list fails without wasted work.
void Engine::checkRoomForBook() const {
    if (books.size() >= Application::maxOpenWorkbooks)
        throw Error(ErrorCode::OutOfResources,
                    std::to_string(books.size()) + " workbooks are open already");
}

std::shared_ptr<model::Workbook> Engine::addBook() {
    checkRoomForBook();
    auto book = createBook();
    admitBook(book, &excel::AppEvents::newWorkbook);
    return book;
}

// If a workbook with this full name is open, that one is activated and returned and the one passed
// in is ignored. All checks come before `admitBook`, so a failure leaves the list of open
// workbooks as it was.
std::shared_ptr<model::Workbook> Engine::openBook(std::shared_ptr<model::Workbook> book,
                                                  std::string fullName) {
    for (const auto& open : books) {
        if (open->fullName == fullName) {
            activateBook(open);
            return open;
        }
    }
    checkRoomForBook();
    book->fullName = std::move(fullName);
    book->name = sys::fileNamePart(book->fullName);
    // Workbooks are also found by file name alone, so two files of the same name from different
    // folders cannot be open together.
    if (findBook(book->name)) throw Error(ErrorCode::NameConflict, book->name);
    if (book->sheets.empty()) throw Error(ErrorCode::CannotOpen, "the workbook has no sheets");
    // The active sheet must be in the list and visible. If it is missing, foreign or hidden, the
    // first visible sheet takes its place.
    if (!book->activeSheet || sheetIndex(*book, *book->activeSheet) == 0 ||
        book->activeSheet->visible != excel::visibility::visible)
        book->activeSheet = nearestVisible(*book, 0, nullptr);
    if (!book->activeSheet) throw Error(ErrorCode::CannotOpen, "the workbook has no visible sheet");
    book->saved = true;
    admitBook(book, &excel::AppEvents::workbookOpen);
    return book;
}

// Sinks see a fixed order: the old workbook is deactivated, the new one is announced by `event`,
// then its window is activated. The old workbook has to be read before the insertion, which makes
// the new one active.
void Engine::admitBook(const std::shared_ptr<model::Workbook>& book,
                       void (excel::AppEvents::*event)(excel::WorkbookPtr)) {
    auto old = activeBook();
    books.push_back(book);
    windowOrder.insert(windowOrder.begin(), book.get());
    if (old) {
        auto oldHandle = workbookHandle(old);
        raise([&](excel::AppEvents& sink) { sink.workbookDeactivate(oldHandle); });
    }
    auto handle = workbookHandle(book);
    raise([&](excel::AppEvents& sink) { (sink.*event)(handle); });
    raiseActivation(nullptr, book);
}

// The path is compared before reading, so a file already open is not read again. `openBook`
// repeats the checks because it can also be called with a workbook from elsewhere.
std::shared_ptr<model::Workbook> Engine::openFile(std::string_view path) {
    for (const auto& open : books) {
        if (open->fullName == path) {
            activateBook(open);
            return open;
        }
    }
    if (!reader)
        throw Error(ErrorCode::CannotOpen,
                    "reading workbook files is not available: " + std::string(path));
    checkRoomForBook();
    auto book = reader(path);
    if (!book) throw Error(ErrorCode::CannotOpen, std::string(path));
    return openBook(std::move(book), std::string(path));
}

// The workbook leaves both lists before any event, so a sink that asks for the active workbook
// already gets the next one. Closing a workbook that is not active raises no events here.
void Engine::closeBook(const std::shared_ptr<model::Workbook>& book) {
    auto keep = book;  // the handle stays readable during the events
    const bool wasActive = activeBook() == book;
    books.erase(std::remove(books.begin(), books.end(), book), books.end());
    windowOrder.erase(std::remove(windowOrder.begin(), windowOrder.end(), book.get()),
                      windowOrder.end());
    if (clipboard.book.lock() == book) clipboard = {};
    if (!wasActive) {
        forget(*book);
        return;
    }
    auto handle = workbookHandle(book);
    // Lets `isOpen` answer true during the event. It is reset on the throwing path too, or the
    // closed workbook would go on counting as open.
    closing_ = book.get();
    try {
        raise([&](excel::AppEvents& sink) { sink.workbookDeactivate(handle); });
    } catch (...) {
        closing_ = nullptr;
        throw;
    }
    closing_ = nullptr;
    if (auto next = activeBook()) raiseActivation(nullptr, next);
    // This comes after the events, because looking up a handle for them puts an entry into the
    // cache again.
    forget(*book);
}

// Only the cache entries go; handles that callers still hold live on. The sheets must still be in
// the workbook's list, as their addresses are the keys.
void Engine::forget(const model::Workbook& book) {
    bookHandles_.erase(&book);
    windowHandles_.erase(&book);
    for (const auto& sheet : book.sheets) sheetHandles_.erase(sheet.get());
}

// Moves the workbook to the front and keeps the others in order: from A, B, C, activating C gives
// C, A, B, and closing C then brings back A. Activating the active workbook raises nothing.
void Engine::activateBook(const std::shared_ptr<model::Workbook>& book) {
    if (!shared(book.get())) throw Error(ErrorCode::ObjectDeleted, "the workbook is closed");
    auto old = activeBook();
    if (old == book) return;
    windowOrder.erase(std::remove(windowOrder.begin(), windowOrder.end(), book.get()),
                      windowOrder.end());
    windowOrder.insert(windowOrder.begin(), book.get());
    raiseActivation(old, book);
}

// The save a program asks for. With a path, or for a workbook that already has a file, sinks are
// told that no dialog is involved, and they may still cancel.
void Engine::saveBook(const std::shared_ptr<model::Workbook>& book,
                      std::optional<std::string> path) {
    const bool neverSaved = book->fullName == book->name && !path;
    if (!raiseBeforeSave(book, neverSaved)) return;
    // The Save As dialog belongs to the user's commands; a program's save writes nothing here.
    if (neverSaved) return;
    writeBook(*book, path);
}

// Sinks are asked before the user is prompted for a path. False means that nothing was written: a
// sink cancelled, there is no prompt, or the prompt gave no path.
bool Engine::saveBookFromUser(const std::shared_ptr<model::Workbook>& book, bool saveAs) {
    const bool askForPath = saveAs || book->fullName == book->name;
    if (!raiseBeforeSave(book, askForPath)) return false;
    std::optional<std::string> path;
    if (askForPath) {
        if (saveAsPrompt) path = saveAsPrompt(book->fullName);
        if (!path) return false;
    }
    writeBook(*book, path);
    return true;
}

// One flag is handed to the sinks in turn, and its final value decides, so true means the save may
// go on.
bool Engine::raiseBeforeSave(const std::shared_ptr<model::Workbook>& book, bool saveAsUI) {
    bool cancel = false;
    auto handle = workbookHandle(book);
    raise([&](excel::AppEvents& sink) { sink.workbookBeforeSave(handle, saveAsUI, cancel); });
    return !cancel;
}

void Engine::writeBook(model::Workbook& book, const std::optional<std::string>& path) {
    // A workbook that cannot be written is not marked saved.
    if (!writer) throw Error(ErrorCode::CannotSave, "writing workbook files is not available");
    // A relative path is resolved against the current directory and its dots are removed:
    // "reports/../a.xls" in /home becomes /home/a.xls. Without a path the workbook goes back to
    // its own file.
    std::string target =
        path ? std::filesystem::absolute(*path).lexically_normal().string() : book.fullName;
    std::string newName = sys::fileNamePart(target);
    // A new name must not clash with another open workbook, and this is tested before the file is
    // touched. Saving over its own name is allowed.
    if (path) {
        for (const auto& other : books)
            if (other.get() != &book && equalsFolded(other->name, newName))
                throw Error(ErrorCode::NameConflict, newName);
    }
    writer(book, target);
    // The names change only once the writer has returned; if it throws, the workbook keeps its old
    // name and its unsaved state.
    if (path) {
        book.fullName = target;
        book.name = newName;
    }
    book.saved = true;
}

// `before` wins over `after`, and either may lie in another workbook, which then receives the
// sheets instead of `book`. With neither, they go in front of the active sheet.
std::shared_ptr<model::Sheet> Engine::addSheet(const std::shared_ptr<model::Workbook>& book,
                                               model::SheetKind kind,
                                               std::optional<excel::SheetPtr> before,
                                               std::optional<excel::SheetPtr> after, int count) {
    if (count < 1) throw Error(ErrorCode::InvalidArgument, "Count must be at least 1");
    auto target = book;
    std::size_t position = 0;
    if (before && *before) {
        SheetRef ref = sheetOf(*before);
        target = ref.book;
        position = std::size_t(sheetIndex(*target, *ref.sheet) - 1);
    } else if (after && *after) {
        SheetRef ref = sheetOf(*after);
        target = ref.book;
        // The index counts from 1, so used unchanged as a position it already means the place
        // behind the sheet.
        position = std::size_t(sheetIndex(*target, *ref.sheet));
    } else {
        int active = target->activeSheet ? sheetIndex(*target, *target->activeSheet) : 1;
        position = std::size_t(std::max(active, 1) - 1);
    }
    if (target->protectStructure) throw Error(ErrorCode::StructureProtected);
    std::shared_ptr<model::Sheet> sheet;
    for (int i = 0; i < count; ++i) {
        sheet = createSheet(*target, kind);
        // Each sheet goes in at the same position, so later ones stand to the left: adding two
        // before Sheet1 may give Sheet5, Sheet4, Sheet1. The last one created becomes active and
        // is returned.
        target->sheets.insert(target->sheets.begin() + long(position), sheet);
    }
    target->saved = false;
    activateSheet(target, sheet);
    return sheet;
}

// The visibility test comes first, so a refused call does not switch workbooks. The workbook's own
// activation events precede the sheet's, and sheetActivate is left out if the sheet was already
// the active one there.
void Engine::activateSheet(const std::shared_ptr<model::Workbook>& book,
                           const std::shared_ptr<model::Sheet>& sheet) {
    if (sheet->visible != excel::visibility::visible)
        throw Error(ErrorCode::NotAvailable, "a hidden sheet cannot be activated");
    activateBook(book);
    if (book->activeSheet == sheet) return;
    book->activeSheet = sheet;
    auto handle = sheetHandle(book, sheet);
    raise([&](excel::AppEvents& sink) { sink.sheetActivate(handle); });
}

// The only sheet cannot go even if it is hidden. With more sheets, a hidden one may be deleted
// freely, but a visible one only while another visible sheet remains.
void Engine::checkDeletable(const model::Workbook& book, const model::Sheet& sheet) const {
    if (book.protectStructure) throw Error(ErrorCode::StructureProtected);
    if (book.sheets.size() <= 1 ||
        (sheet.visible == excel::visibility::visible && visibleSheetCount(book) <= 1))
        throw Error(ErrorCode::LastVisibleSheet);
}

void Engine::deleteSheet(const std::shared_ptr<model::Workbook>& book,
                         const std::shared_ptr<model::Sheet>& sheet) {
    checkDeletable(*book, *sheet);
    auto keep = sheet;
    std::size_t position = std::size_t(sheetIndex(*book, *sheet) - 1);
    book->sheets.erase(book->sheets.begin() + long(position));
    // Names local to the sheet are removed with it; they are matched by sheet id, not by position.
    std::erase_if(book->names, [&](const auto& n) { return n->localSheet == sheet->id; });
    if (clipboard.sheet.lock() == sheet) clipboard = {};
    sheetHandles_.erase(sheet.get());
    book->saved = false;
    if (book->activeSheet == sheet) {
        // The position now belongs to the following sheet: deleting the second of three activates
        // the former third, and deleting the third falls back to the second. The event is raised
        // only if this is the active workbook.
        book->activeSheet = nearestVisible(*book, position, nullptr);
        if (activeBook() == book) {
            auto handle = sheetHandle(book, book->activeSheet);
            raise([&](excel::AppEvents& sink) { sink.sheetActivate(handle); });
        }
    }
}

void Engine::setSheetVisible(const std::shared_ptr<model::Workbook>& book,
                             const std::shared_ptr<model::Sheet>& sheet, int visible) {
    using namespace excel::visibility;
    // The parameter hides the constant `visible`, which is why that one is written with its
    // namespace while the other two are not.
    if (visible != excel::visibility::visible && visible != hidden && visible != veryHidden)
        throw Error(ErrorCode::InvalidArgument, "Visible must be -1, 0 or 2");
    // Setting the present state again is accepted even in a protected workbook, because nothing
    // changes.
    if (sheet->visible == visible) return;
    if (book->protectStructure) throw Error(ErrorCode::StructureProtected);
    if (visible != excel::visibility::visible && sheet->visible == excel::visibility::visible &&
        visibleSheetCount(*book) <= 1)
        throw Error(ErrorCode::LastVisibleSheet);
    sheet->visible = visible;
    book->saved = false;
    if (visible != excel::visibility::visible && book->activeSheet == sheet) {
        // The 1-based index serves as the 0-based position after the hidden sheet. Hiding the
        // second of three starts the search at position 2, the third sheet.
        std::size_t position = std::size_t(sheetIndex(*book, *sheet));
        book->activeSheet = nearestVisible(*book, position, sheet.get());
        if (activeBook() == book) {
            auto handle = sheetHandle(book, book->activeSheet);
            raise([&](excel::AppEvents& sink) { sink.sheetActivate(handle); });
        }
    }
}

// An identical name returns before the protection check; a change of case alone counts as a real
// rename.
void Engine::renameSheet(model::Workbook& book, model::Sheet& sheet, std::string_view name) {
    if (sheet.name == name) return;
    if (book.protectStructure) throw Error(ErrorCode::StructureProtected);
    checkSheetName(book, name, &sheet);
    sheet.name = std::string(name);
    book.saved = false;
}

// There are three ways through: a move within one workbook shifts the same sheet object, no anchor
// puts a clone into a new workbook, and an anchor elsewhere, or a copy, inserts a clone beside it.
// A move between workbooks is therefore a clone followed by deleting the original.
void Engine::moveOrCopySheet(const std::shared_ptr<model::Workbook>& book,
                             const std::shared_ptr<model::Sheet>& sheet, bool copy,
                             std::optional<excel::SheetPtr> before,
                             std::optional<excel::SheetPtr> after) {
    std::shared_ptr<model::Workbook> target;
    std::shared_ptr<model::Sheet> anchor;
    bool placeAfter = false;
    if (before && *before) {
        SheetRef ref = sheetOf(*before);
        target = ref.book;
        anchor = ref.sheet;
    } else if (after && *after) {
        SheetRef ref = sheetOf(*after);
        target = ref.book;
        anchor = ref.sheet;
        placeAfter = true;
    }
    // A copy leaves the source untouched, so only a move needs its structure unlocked. The
    // receiving workbook must be unlocked in both cases.
    if (!copy && book->protectStructure) throw Error(ErrorCode::StructureProtected);
    if (target && target->protectStructure) throw Error(ErrorCode::StructureProtected);

    if (target == book && !copy) {
        if (anchor == sheet) return;
        book->sheets.erase(book->sheets.begin() + long(sheetIndex(*book, *sheet) - 1));
        // The anchor is looked up after the removal, which may have shifted it. Moving A behind C
        // in A, B, C leaves B, C, where C has index 2, so A goes in at position 2, the end.
        std::size_t position = std::size_t(sheetIndex(*book, *anchor) - 1 + (placeAfter ? 1 : 0));
        book->sheets.insert(book->sheets.begin() + long(position), sheet);
        book->saved = false;
        if (sheet->visible == excel::visibility::visible) activateSheet(book, sheet);
        return;
    }

    // Tested before anything is cloned or a book number is used, so a refused move leaves both
    // workbooks unchanged.
    if (!copy && sheet->visible == excel::visibility::visible && visibleSheetCount(*book) <= 1)
        throw Error(ErrorCode::LastVisibleSheet);
    if (!target) {
        // Neither before nor after: the sheet goes into a new workbook of its own.
        checkRoomForBook();
        auto old = activeBook();
        target = std::make_shared<model::Workbook>();
        target->name = "Book" + std::to_string(nextBookNumber++);
        target->fullName = target->name;
        auto clone = cloneSheet(*sheet, *book, *target, sheet->name);
        target->sheets.push_back(clone);
        // A hidden sheet is shown here, since it is the only sheet of its new workbook and has to
        // be the active one.
        if (clone->visible != excel::visibility::visible)
            clone->visible = excel::visibility::visible;
        target->activeSheet = clone;
        target->saved = true;
        // The original is deleted before the new workbook is registered, so if this throws, no new
        // workbook has been opened. The events that follow keep the order of `admitBook`.
        if (!copy) deleteSheet(book, sheet);
        books.push_back(target);
        windowOrder.insert(windowOrder.begin(), target.get());
        if (old) {
            auto oldHandle = workbookHandle(old);
            raise([&](excel::AppEvents& sink) { sink.workbookDeactivate(oldHandle); });
        }
        auto handle = workbookHandle(target);
        raise([&](excel::AppEvents& sink) { sink.newWorkbook(handle); });
        raiseActivation(nullptr, target);
        return;
    }

    std::string name = sheet->name;
    // A copy within one workbook clashes with its own original and so is always renamed. Moves
    // within a workbook have returned above.
    if (findSheet(*target, name) && !(target == book && !copy)) name = copyName(*target, name);
    auto clone = cloneSheet(*sheet, *book, *target, name);
    // With `placeAfter` the slot behind the anchor is used, otherwise the anchor's own slot, which
    // pushes it to the right.
    std::size_t position = std::size_t(sheetIndex(*target, *anchor) - 1 + (placeAfter ? 1 : 0));
    target->sheets.insert(target->sheets.begin() + long(position), clone);
    target->saved = false;
    if (!copy) deleteSheet(book, sheet);
    // A hidden clone stays hidden and does not become active; activating it would throw.
    if (clone->visible == excel::visibility::visible) activateSheet(target, clone);
}

// The title is recorded even when no prompt is installed. Without one the answer is nullopt, the
// same type of result a prompt can give.
std::optional<std::string> Engine::askPassword(std::string_view title) {
    passwordPrompts.emplace_back(title);
    if (!passwordPrompt) return std::nullopt;
    return passwordPrompt(title);
}

// With alerts off or no prompt installed the answer is yes without asking, so callers proceed in
// unattended use.
bool Engine::confirm(std::string_view text) {
    return !displayAlerts || !alertPrompt || alertPrompt(text);
}

// The id is recorded before the listener runs, so the listener finds it in the list already.
void Engine::recordBuiltin(BuiltinRecord kind, int id) {
    (kind == BuiltinRecord::control ? executedControls : shownDialogs).push_back(id);
    if (builtinListener) builtinListener(kind, id);
}

// The entry joins the names with an exclamation mark, as in "Book1!Sheet2"; the listener gets them
// separately.
void Engine::printSheet(const model::Workbook& book, std::string_view sheetName) {
    printedSheets.push_back(book.name + "!" + std::string(sheetName));
    if (printListener) printListener(book.name, sheetName);
}

// Null and sinks already connected are ignored, so a sink is listed once. The engine does not own
// it: whoever connects a sink must disconnect it before destroying it.
void Engine::connect(excel::AppEvents* sink) {
    if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
        sinks_.push_back(sink);
}

// A sink that was not connected is no error; the list simply stays the same.
void Engine::disconnect(excel::AppEvents* sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

}  // namespace spreadsheet::detail
