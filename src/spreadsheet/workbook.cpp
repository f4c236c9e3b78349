/*
 * Puts handles over an open workbook's data: the workbook itself, its sheet collections and its
 * defined names. Handles own the engine but hold the model weakly, so a call first locks the
 * model, asks the engine whether the book is still open, and throws ObjectDeleted if not. Reads
 * and edits then go straight to the shared model, so two handles on one object see the same state.
 * The collections keep no lists of their own but walk the model on each call, and adding or
 * removing a name tells the engine that the structure changed.
 */
#include "spreadsheet/workbook.h"

#include <algorithm>
#include <cctype>

#include "platform/excel/error.h"
#include "spreadsheet/detail/adapters.h"
#include "spreadsheet/detail/engine.h"
#include "spreadsheet/detail/name_order.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/password_hash.h"
#include "spreadsheet/worksheet.h"

namespace spreadsheet {

using excel::Error;
using excel::ErrorCode;

Workbook::Workbook(std::shared_ptr<detail::Engine> engine, std::weak_ptr<model::Workbook> book)
    : engine_(std::move(engine)), book_(std::move(book)) {}

// The returned pointer keeps the model alive for the caller's whole operation. An expired pointer
// is not the sole sign of a closed book: another owner may still hold the model, hence the isOpen
// test.
const std::shared_ptr<model::Workbook> Workbook::lockModel() const {
    auto book = book_.lock();
    if (!book || !engine_->isOpen(book.get()))
        throw Error(ErrorCode::ObjectDeleted, "the workbook has been closed");
    return book;
}

// The lock ends on return, so the reference holds only as long as another owner keeps the model;
// do not keep it across a close.
model::Workbook& Workbook::model() const { return *lockModel(); }

std::string Workbook::name() const { return lockModel()->name; }
std::string Workbook::fullName() const { return lockModel()->fullName; }
std::string Workbook::path() const {
    auto book = lockModel();
    // The last separator of either kind counts: "/home/a/b.xls" gives "/home/a", while both
    // "b.xls" and "/b.xls" give "".
    auto slash = book->fullName.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : book->fullName.substr(0, slash);
}
bool Workbook::saved() const { return lockModel()->saved; }
void Workbook::setSaved(bool saved) { lockModel()->saved = saved; }
void Workbook::activate() { engine_->activateBook(lockModel()); }
excel::SheetPtr Workbook::activeSheet() {
    auto book = lockModel();
    return engine_->sheetHandle(book, book->activeSheet);
}
SelectionInfo Workbook::selectionInfo() const {
    using Kind = SelectionInfo::Kind;
    // Needs an active sheet; addWorksheet and addChartSheet set one when the book has none.
    const auto& sheet = *lockModel()->activeSheet;
    if (sheet.kind == model::SheetKind::Chart) return {Kind::chartArea, sheet.name};
    // The weak pointer alone does not prove that the shape is still on the sheet, since another
    // owner can keep a deleted shape alive. It must also be found in the sheet's shapes, or the
    // cells are reported.
    auto shape = sheet.selectedShape.lock();
    if (shape && std::find(sheet.shapes.begin(), sheet.shapes.end(), shape) != sheet.shapes.end()) {
        if (shape->type != excel::shapeType::chart) return {Kind::shape, shape->name};
        return {sheet.chartAreaSelected ? Kind::chartArea : Kind::chart, shape->name};
    }
    // A selected object that was deleted leaves the active cell selected.
    if (sheet.selection.empty())
        return {Kind::range, formatRect(Rect::cell(sheet.activeCell), false, false)};
    return {Kind::range, formatAreas(sheet.selection, false, false)};
}

excel::WindowPtr Workbook::window() { return engine_->windowHandle(lockModel()); }
bool Workbook::protectStructure() const { return lockModel()->protectStructure; }
bool Workbook::protectWindows() const { return lockModel()->protectWindows; }

// Replaces the earlier protection as a whole: a flag or password left out is reset, not kept.
void Workbook::protect(std::optional<std::string> password, std::optional<bool> structure,
                       std::optional<bool> windows) {
    auto book = lockModel();
    // With neither given, the structure is protected.
    book->protectStructure = structure.value_or(!windows.has_value());
    // Giving windows alone turns the structure flag off: windows true yields structure false and
    // windows true, and windows false leaves both off.
    book->protectWindows = windows.value_or(false);
    // Without a password an empty hash is stored, which unprotect reads as needing none.
    book->password = password ? engine_->passwords.hash(*password) : model::PasswordHash{};
    book->saved = false;
}

// The password is checked before a flag is touched, so a wrong or absent one throws and leaves the
// book protected as it was.
void Workbook::unprotect(std::optional<std::string> password) {
    auto book = lockModel();
    if (!book->password.empty()) {
        std::optional<std::string> typed;
        // The user is asked only when the caller gave no password. If nothing comes back, given is
        // empty and counts as wrong.
        if (!password) typed = engine_->askPassword("Unprotect Workbook");
        // Both operands are lvalues of one type, so this binds to the original and makes no
        // further copy of the password.
        const auto& given = password ? password : typed;
        bool right = given && engine_->passwords.matches(book->password, *given);
        // Done before the throw, so the typed password is let go on a wrong answer too. given may
        // refer to this same string and must not be read afterwards.
        if (typed) forgetPassword(*typed);
        if (!right) throw Error(ErrorCode::WrongPassword);
    }
    book->protectStructure = false;
    book->protectWindows = false;
    book->password = {};
    book->saved = false;
}

excel::NamesPtr Workbook::names() { return detail::makeNames(engine_, lockModel()); }
excel::ChartsPtr Workbook::charts() { return detail::makeCharts(engine_, lockModel()); }
excel::SheetsPtr Workbook::sheets() { return detail::makeSheets(engine_, lockModel()); }
excel::WorksheetsPtr Workbook::worksheets() { return detail::makeWorksheets(engine_, lockModel()); }
void Workbook::save() { engine_->saveBook(lockModel(), std::nullopt); }
void Workbook::saveAs(std::string_view fileName) {
    engine_->saveBook(lockModel(), std::string(fileName));
}
// Unsaved changes are dropped unless saveChanges is true. If saving throws, closeBook is not
// reached and the book stays open. The local pointer keeps the model alive while the engine closes
// it.
void Workbook::close(std::optional<bool> saveChanges) {
    auto book = lockModel();
    if (saveChanges.value_or(false) && !book->saved) engine_->saveBook(book, std::nullopt);
    engine_->closeBook(book);
}

std::shared_ptr<Worksheet> Workbook::addWorksheet(std::string_view name) {
    auto book = lockModel();
    auto sheet = engine_->createSheet(*book, model::SheetKind::Worksheet, name);
    book->sheets.push_back(sheet);
    // Just a book without an active sheet gets one here; otherwise the user's active sheet stays.
    if (!book->activeSheet) book->activeSheet = sheet;
    book->saved = false;
    return engine_->worksheetHandle(book, sheet);
}

std::shared_ptr<ChartSheet> Workbook::addChartSheet(std::string_view name, int chartType,
                                                    std::string_view title) {
    auto book = lockModel();
    auto sheet = engine_->createSheet(*book, model::SheetKind::Chart, name);
    sheet->chart.chartType = chartType;
    // An empty title means a chart without one, so the flag and the text are set together.
    sheet->chart.hasTitle = !title.empty();
    sheet->chart.title = std::string(title);
    book->sheets.push_back(sheet);
    if (!book->activeSheet) book->activeSheet = sheet;
    book->saved = false;
    return std::dynamic_pointer_cast<ChartSheet>(engine_->sheetHandle(book, sheet));
}

// add takes no visibility, so it is set afterwards on the stored name. The search compares bare
// names at workbook level (localSheet 0), so name must come without a sheet prefix for visible to
// take effect.
void Workbook::addName(std::string_view name, std::string_view refersTo, bool visible) {
    names()->add(name, refersTo);
    auto book = lockModel();
    for (auto& n : book->names)
        if (n->localSheet == 0 && detail::equalsFolded(n->name, name)) n->visible = visible;
}

std::shared_ptr<Worksheet> Workbook::worksheet(int index) {
    auto book = lockModel();
    // Counts worksheets alone, from 1: for a chart sheet followed by worksheets A and B, n stays 0
    // at the chart and index 2 gives B. The kind is tested before ++n, so swapping the two would
    // count charts. Zero and negative indexes give null.
    int n = 0;
    for (const auto& sheet : book->sheets)
        if (sheet->kind == model::SheetKind::Worksheet && ++n == index)
            return engine_->worksheetHandle(book, sheet);
    return nullptr;
}

std::shared_ptr<Worksheet> Workbook::worksheet(std::string_view name) {
    auto book = lockModel();
    // Looked up among sheets of both kinds, so a chart sheet of this name is found first and then
    // turned into null.
    auto sheet = detail::findSheet(*book, name);
    if (!sheet || sheet->kind != model::SheetKind::Worksheet) return nullptr;
    return engine_->worksheetHandle(book, sheet);
}

std::shared_ptr<ChartSheet> Workbook::chartSheet(std::string_view name) {
    auto book = lockModel();
    auto sheet = detail::findSheet(*book, name);
    if (!sheet || sheet->kind != model::SheetKind::Chart) return nullptr;
    return std::dynamic_pointer_cast<ChartSheet>(engine_->sheetHandle(book, sheet));
}

namespace detail {

namespace {

// The sheets of a workbook of one kind (or all), as a collection of Item.
template <class Interface, class Item>
class SheetCollection : public Interface {
public:
    // Without a kind the collection takes in the whole workbook. The label is kept as a bare
    // pointer and must outlive the collection; the derived classes pass string literals.
    SheetCollection(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book,
                    std::optional<model::SheetKind> kind, const char* label)
        : engine_(std::move(engine)), book_(std::move(book)), kind_(kind), label_(label) {}

    int count() const override {
        auto b = book();
        if (!kind_) return int(b->sheets.size());
        return int(std::count_if(b->sheets.begin(), b->sheets.end(),
                                 [&](const auto& s) { return s->kind == *kind_; }));
    }
    // The index is 1-based among the sheets of this kind, not among the whole tab order. Unlike
    // Workbook::worksheet, a miss throws, with a text such as "Charts(4)".
    std::shared_ptr<Item> item(int index) const override {
        auto b = book();
        int n = 0;
        for (const auto& sheet : b->sheets) {
            if (kind_ && sheet->kind != *kind_) continue;
            if (++n == index)
                return std::dynamic_pointer_cast<Item>(engine_->sheetHandle(b, sheet));
        }
        throw Error(ErrorCode::IndexOutOfRange,
                    std::string(label_) + "(" + std::to_string(index) + ")");
    }
    // A sheet that exists but is of another kind is treated as missing.
    std::shared_ptr<Item> item(std::string_view name) const override {
        auto b = book();
        auto sheet = findSheet(*b, name);
        if (!sheet || (kind_ && sheet->kind != *kind_))
            throw Error(ErrorCode::ItemNotFound,
                        std::string(label_) + "(\"" + std::string(name) + "\")");
        return std::dynamic_pointer_cast<Item>(engine_->sheetHandle(b, sheet));
    }

protected:
    // Shared by the three add methods. The engine makes and places the sheets, one when count is
    // left out, and the result is a handle to the sheet it returns.
    std::shared_ptr<Item> addSheet(model::SheetKind kind, std::optional<excel::SheetPtr> before,
                                   std::optional<excel::SheetPtr> after, std::optional<int> count) {
        auto b = book();
        auto sheet =
            engine_->addSheet(b, kind, std::move(before), std::move(after), count.value_or(1));
        engine_->structureChanged(*b);
        // The sheet may have landed in a book other than b, so the handle is made with the book
        // that really holds it; a sheetIndex above 0 marks that book.
        for (const auto& candidate : engine_->books)
            if (sheetIndex(*candidate, *sheet) > 0)
                return std::dynamic_pointer_cast<Item>(engine_->sheetHandle(candidate, sheet));
        return nullptr;
    }

    // Called at the start of each lookup, so a collection kept past the closing of its book throws
    // instead of showing old sheets.
    std::shared_ptr<model::Workbook> book() const {
        auto b = book_.lock();
        if (!b || !engine_->isOpen(b.get()))
            throw Error(ErrorCode::ObjectDeleted, "the workbook has been closed");
        return b;
    }

    std::shared_ptr<Engine> engine_;
    std::weak_ptr<model::Workbook> book_;
    std::optional<model::SheetKind> kind_;
    const char* label_;
};

// Counts and finds chart sheets as well, yet add makes worksheets.
class SheetsImpl final : public SheetCollection<excel::Sheets, excel::Sheet> {
public:
    SheetsImpl(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book)
        : SheetCollection(std::move(engine), std::move(book), std::nullopt, "Sheets") {}
    excel::SheetPtr add(std::optional<excel::SheetPtr> before, std::optional<excel::SheetPtr> after,
                        std::optional<int> count) override {
        return addSheet(model::SheetKind::Worksheet, std::move(before), std::move(after), count);
    }
};

// Adds the same way as SheetsImpl but filters by kind, so one worksheet can have a different index
// in the two collections.
class WorksheetsImpl final : public SheetCollection<excel::Worksheets, excel::Worksheet> {
public:
    WorksheetsImpl(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book)
        : SheetCollection(std::move(engine), std::move(book), model::SheetKind::Worksheet,
                          "Worksheets") {}
    excel::WorksheetPtr add(std::optional<excel::SheetPtr> before,
                            std::optional<excel::SheetPtr> after,
                            std::optional<int> count) override {
        return addSheet(model::SheetKind::Worksheet, std::move(before), std::move(after), count);
    }
};

class ChartsImpl final : public SheetCollection<excel::Charts, excel::Chart> {
public:
    ChartsImpl(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book)
        : SheetCollection(std::move(engine), std::move(book), model::SheetKind::Chart, "Charts") {}
    excel::ChartPtr add(std::optional<excel::SheetPtr> before, std::optional<excel::SheetPtr> after,
                        std::optional<int> count) override {
        return addSheet(model::SheetKind::Chart, std::move(before), std::move(after), count);
    }
};

// Valid defined names: a letter, "_" or "\" first, then letters, digits, "_"
// and "."; never a cell reference.
bool isValidName(std::string_view name) {
    // The limit applies to what characterCount gives, not to the byte length of the string.
    if (name.empty() || characterCount(name) > 255) return false;
    // The cast matters: isalpha and isalnum are undefined for negative values, which a plain char
    // can hold.
    auto c0 = static_cast<unsigned char>(name.front());
    // Bytes from 0x80 up are let through here and in the loop, so names can use letters outside
    // ASCII.
    if (!(std::isalpha(c0) || c0 == '_' || c0 == '\\' || c0 >= 0x80)) return false;
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (!(std::isalnum(c) || c == '_' || c == '.' || c == '\\' || c >= 0x80)) return false;
    }
    // Text such as "A1" would be ambiguous. Worksheet::range tries a reference before a name, so a
    // name like that could never be reached through it.
    if (parseReference(name)) return false;
    // In R1C1 notation these letters alone stand for a row and a column.
    if (equalsFolded(name, "R") || equalsFolded(name, "C")) return false;
    return true;
}

// A handle to one defined name. It copies nothing from the model, and its methods reach the name
// through lock(), so a removed name throws instead of giving old data.
class NameImpl final : public excel::Name {
public:
    NameImpl(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book,
             std::weak_ptr<model::Name> name)
        : engine_(std::move(engine)), book_(std::move(book)), name_(std::move(name)) {}

    std::string name() const override {
        auto [b, n] = lock();
        if (n->localSheet == 0) return n->name;
        // localSheet holds a sheet's id, not its position or name, so the prefix follows the sheet
        // when it is moved or renamed. If no sheet has the id, the bare name is returned.
        for (const auto& sheet : b->sheets)
            if (sheet->id == n->localSheet) return sheetPrefix(sheet->name) + n->name;
        return n->name;
    }
    void setName(std::string_view name) override {
        auto [b, n] = lock();
        // A sheet prefix is refused too, as "!" is not an allowed character; the scope of a name
        // cannot be changed here.
        if (!isValidName(name)) throw Error(ErrorCode::InvalidArgument, "not a valid name");
        n->name = std::string(name);
        b->saved = false;
    }
    std::string refersTo() const override { return lock().second->refersTo; }
    void setRefersTo(std::string_view refersTo) override {
        auto [b, n] = lock();
        // The stored formula begins with "=": "Sheet1!$A$1" is kept as "=Sheet1!$A$1".
        // NamesImpl::add keeps the same rule.
        n->refersTo =
            refersTo.starts_with("=") ? std::string(refersTo) : "=" + std::string(refersTo);
        b->saved = false;
    }
    // Gives null for a formula that is not a plain reference, such as a constant. The sheet comes
    // from the reference itself, or else from the sheet the name is local to; a workbook-level
    // name without a sheet in its reference finds none and gives null.
    excel::RangePtr refersToRange() override {
        auto [b, n] = lock();
        auto ref = parseReference(n->refersTo);
        if (!ref) return nullptr;
        std::shared_ptr<model::Sheet> sheet;
        if (!ref->sheet.empty()) {
            sheet = findSheet(*b, ref->sheet);
        } else {
            for (const auto& s : b->sheets)
                if (s->id == n->localSheet) sheet = s;
        }
        if (!sheet || sheet->kind != model::SheetKind::Worksheet) return nullptr;
        return makeRange(engine_->contextOf(b, sheet), ref->areas);
    }
    bool visible() const override { return lock().second->visible; }
    void remove() override {
        auto [b, n] = lock();
        // n is this call's own copy of the pointer, so the name outlives the erase. Other handles
        // to it then throw, as lock() no longer finds it in the list.
        std::erase(b->names, n);
        b->saved = false;
        engine_->structureChanged(*b);
    }

private:
    std::pair<std::shared_ptr<model::Workbook>, std::shared_ptr<model::Name>> lock() const {
        auto b = book_.lock();
        auto n = name_.lock();
        // The search in the book's names is needed beside the weak pointer, because another owner
        // can keep a removed name alive.
        if (!b || !n || !engine_->isOpen(b.get()) ||
            std::find(b->names.begin(), b->names.end(), n) == b->names.end())
            throw Error(ErrorCode::ObjectDeleted, "the name has been deleted");
        return {b, n};
    }

    std::shared_ptr<Engine> engine_;
    std::weak_ptr<model::Workbook> book_;
    std::weak_ptr<model::Name> name_;
};

// The names of a workbook, or of one sheet when a sheet is given. Handles and positions are worked
// out from the model on each call, so an index can shift after an add or a remove.
class NamesImpl final : public excel::Names {
public:
    // Whether the collection is local is fixed here, so once its sheet is gone sheet() throws and
    // the list does not widen to the whole book. local_ reads the member sheet_, not the
    // moved-from parameter, so it must stay declared after it.
    NamesImpl(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book,
              std::weak_ptr<model::Sheet> sheet)
        : engine_(std::move(engine)),
          book_(std::move(book)),
          sheet_(std::move(sheet)),
          local_(!sheet_.expired()) {}

    int count() const override { return int(list().size()); }
    excel::NamePtr item(int index) const override {
        auto names = list();
        if (index < 1 || index > int(names.size()))
            throw Error(ErrorCode::IndexOutOfRange, "Names(" + std::to_string(index) + ")");
        return std::make_shared<NameImpl>(engine_, book_, names[std::size_t(index - 1)]);
    }
    // Compares with the full name, sheet prefix included. A bare "Total" in the workbook's
    // collection therefore finds the workbook-level name, while a sheet's collection also accepts
    // its own names bare.
    excel::NamePtr item(std::string_view name) const override {
        auto b = book();
        for (const auto& n : list()) {
            NameImpl handle(engine_, b, n);
            if (equalsFolded(handle.name(), name) || (local_ && equalsFolded(n->name, name)))
                return std::make_shared<NameImpl>(engine_, b, n);
        }
        throw Error(ErrorCode::ItemNotFound, "Names(\"" + std::string(name) + "\")");
    }
    // Works out scope and bare name, checks both, then redefines a name that matches or inserts a
    // new one. The checks come before the first change, so a refused name leaves the book
    // untouched.
    excel::NamePtr add(std::string_view name, std::string_view refersTo) override {
        auto b = book();
        std::uint32_t localSheet = 0;
        std::string bare(name);
        if (local_) localSheet = sheet()->id;
        // A prefix overrides the collection's own scope: "Sheet1!Total" makes "Total" local to
        // Sheet1. The last "!" splits, as a quoted sheet name may hold one itself.
        if (auto bang = name.rfind('!'); bang != std::string_view::npos) {
            // Adding "!A1" turns the prefix into a complete reference, "Sheet1!A1", so
            // parseReference can read the sheet name by its own rules.
            auto ref = parseReference(std::string(name.substr(0, bang)) + "!A1");
            auto scope = ref ? findSheet(*b, ref->sheet) : nullptr;
            if (!scope) throw Error(ErrorCode::InvalidArgument, "no sheet " + std::string(name));
            localSheet = scope->id;
            bare = std::string(name.substr(bang + 1));
        }
        if (!isValidName(bare))
            throw Error(ErrorCode::InvalidArgument, "not a valid name: " + std::string(name));
        std::string formula =
            refersTo.starts_with("=") ? std::string(refersTo) : "=" + std::string(refersTo);
        b->saved = false;
        for (const auto& n : b->names) {
            // Scope is part of a name's identity, so "Total" of the workbook and "Total" of a
            // sheet can stand side by side. A match is changed in place, which keeps its
            // visibility and existing handles to it.
            if (n->localSheet == localSheet && equalsFolded(n->name, bare)) {
                n->refersTo = formula;
                engine_->structureChanged(*b);
                return std::make_shared<NameImpl>(engine_, b, n);
            }
        }
        auto n = std::make_shared<model::Name>();
        n->name = bare;
        n->localSheet = localSheet;
        n->refersTo = formula;
        insertName(b->names, n);
        engine_->structureChanged(*b);
        return std::make_shared<NameImpl>(engine_, b, n);
    }

private:
    std::shared_ptr<model::Workbook> book() const {
        auto b = book_.lock();
        if (!b || !engine_->isOpen(b.get()))
            throw Error(ErrorCode::ObjectDeleted, "the workbook has been closed");
        return b;
    }
    std::shared_ptr<model::Sheet> sheet() const {
        auto s = sheet_.lock();
        if (!s) throw Error(ErrorCode::ObjectDeleted, "the sheet has been deleted");
        return s;
    }
    // In the workbook's collection order (the file's, with added names placed by collation).
    std::vector<std::shared_ptr<model::Name>> list() const {
        auto b = book();
        std::uint32_t only = local_ ? sheet()->id : 0;
        std::vector<std::shared_ptr<model::Name>> names;
        // The workbook's collection takes in sheet-local names too; a sheet's collection holds
        // just those with its id.
        for (const auto& n : b->names)
            if (!local_ || n->localSheet == only) names.push_back(n);
        return names;
    }

    std::shared_ptr<Engine> engine_;
    std::weak_ptr<model::Workbook> book_;
    std::weak_ptr<model::Sheet> sheet_;
    bool local_;
};

}  // namespace

excel::SheetsPtr makeSheets(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book) {
    return std::make_shared<SheetsImpl>(std::move(engine), std::move(book));
}
excel::WorksheetsPtr makeWorksheets(std::shared_ptr<Engine> engine,
                                    std::weak_ptr<model::Workbook> book) {
    return std::make_shared<WorksheetsImpl>(std::move(engine), std::move(book));
}
excel::ChartsPtr makeCharts(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book) {
    return std::make_shared<ChartsImpl>(std::move(engine), std::move(book));
}
// An empty sheet pointer gives the workbook's collection, and a live one the names local to that
// sheet.
excel::NamesPtr makeNames(std::shared_ptr<Engine> engine, std::weak_ptr<model::Workbook> book,
                          std::weak_ptr<model::Sheet> sheet) {
    return std::make_shared<NamesImpl>(std::move(engine), std::move(book), std::move(sheet));
}

}  // namespace detail

}  // namespace spreadsheet
